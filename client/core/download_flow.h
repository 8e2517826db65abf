#pragma once
// What happens after a game link is clicked on the download tab or on the
// find-games page: look the game up, fetch its thumbnail (and for a Flash
// game, after a one-second pause, its movie), move the received files onto
// the game's name, record the game and hand it to the library or a Flash
// page. The flow talks to the downloader, a timer, the file system and the
// catalogue through small ports and answers with UI commands, so the pages
// only draw and tests drive it with fakes.
//
// One download per page at a time: a game link while one runs is refused and
// changes nothing. Every accepted link starts from a clean state. Errors are
// shown and leave neither files nor a row behind.
//
// A game the catalogue does not record (another program holds it locked, or
// it is unreadable) keeps no file that no row names: its thumbnail goes at
// once, and a downloaded Flash game plays its movie from where it lies; the
// Flash page removes it when it closes (DropUnrecorded), unless a later
// download of the game has placed its own copy there meanwhile.
//
// The downloader names a file after its address, and a portal may give any
// address ("…/1.swf", "…/Other.jpg", one thumbnail for several games), so
// nothing is received where another game, the loader movies or another
// download keep files: each transfer lands in a folder of its own (made new
// for it beside the game's final folder), and only the finished game's files
// are moved onto its own names. A failure removes that folder and the files
// the download itself moved into place, nothing else.
//
// Two pages downloading one game at once both go on, each in its own folder;
// the first to finish records the game and keeps its files, the later one
// finds the game recorded, drops what it received and opens the recorded
// game. A name that the file system takes for a recorded game's name (equal
// but for letter case) is refused as taken, as are a downloaded Flash game's
// names "1" and "2" (the loader movies Games\1.swf and Games\2.swf).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/game_link.h"

namespace zuvo::client {

// The downloader control: one transfer at a time; the file lands in the
// folder under the name tarnelrada::FileNameFromSourceUrl gives. Events come
// back later through OnComplete / OnError / OnProgress.
class DownloaderPort {
 public:
  virtual ~DownloaderPort() = default;
  // false when no downloader is available (the control failed to load).
  [[nodiscard]] virtual bool Start(const std::u16string& sourceUrl, const std::u16string& targetFolder) = 0;
  virtual void Stop() = 0;
};

// A one-shot timer that calls OnTimer once when it fires.
class TimerPort {
 public:
  virtual ~TimerPort() = default;
  virtual void Arm(int milliseconds) = 0;
  virtual void Disarm() = 0;
};

class FileOpsPort {
 public:
  virtual ~FileOpsPort() = default;
  // Moves a file onto `to`, replacing an older file there.
  [[nodiscard]] virtual bool Move(const std::u16string& from, const std::u16string& to) = 0;
  // A missing file is no error.
  virtual void Remove(const std::u16string& path) = 0;
  // Makes a new folder (path ends in "\"); false when it exists already or
  // cannot be made, so a folder made here belongs to the caller alone.
  [[nodiscard]] virtual bool MakeFolder(const std::u16string& path) = 0;
  // Removes a folder (path ends in "\") with the files directly inside it.
  virtual void RemoveFolder(const std::u16string& path) = 0;
  // The names of the folders directly inside `parent` (ending in "\").
  virtual std::vector<std::u16string> Folders(const std::u16string& parent) = 0;
  // The names of the hidden files directly inside `parent`.
  virtual std::vector<std::u16string> HiddenFiles(const std::u16string& parent) = 0;
};

// The catalogue, as the flow needs it.
class GameStorePort {
 public:
  struct Found {
    bool ok = false;     // false: the catalogue could not be read
    bool found = false;  // a row of that name exists
    std::u16string wUrl;  // its W_Url as stored
  };
  virtual ~GameStorePort() = default;
  virtual Found Find(const std::u16string& name) = 0;
  // A recorded name other than `name` that the file system takes for the
  // same name (equal but for letter case), so its files would be `name`'s;
  // empty when there is none or the catalogue cannot be read.
  virtual std::u16string SameFilesAs(const std::u16string& name) = 0;
  [[nodiscard]] virtual bool InsertFlashLocal(const std::u16string& name, const std::u16string& introduction,
                                              const std::u16string& pageUrl) = 0;
  [[nodiscard]] virtual bool InsertFlashOnline(const std::u16string& name, const std::u16string& movieUrl,
                                               const std::u16string& introduction, const std::u16string& pageUrl) = 0;
  [[nodiscard]] virtual bool InsertWeb(const std::u16string& name, const std::u16string& gameUrl,
                                       const std::u16string& pageUrl) = 0;
};

struct FlowCommand {
  enum class Kind {
    ShowPanel,      // text: the panel's game line; progress reset to 0 and "0%"
    Progress,       // value, text (e.g. "38%"), speed, size
    PanelError,     // text: shown in the panel, the animation stops
    Message,        // text: a message box
    RefreshAnimation,
    OpenFlashPage,  // name, introduction, swfUrl: this tab now holds the game
    ImageFlashAdd,  // name, flag ("1" also runs the game)
    ImageFlashRun,  // name
  };
  Kind kind;
  std::u16string name;
  std::u16string text;  // panel/message text, progress text, Image_Flash_Add flag
  std::u16string introduction;
  std::u16string swfUrl;
  std::int32_t value = 0;
  std::u16string speed;
  std::u16string size;
  // OpenFlashPage of a game no row names: the files the page removes when it
  // closes, and the mark that makes them this page's (DropUnrecorded).
  std::vector<std::u16string> unrecordedFiles;
  unsigned unrecordedMark = 0;
};
using FlowCommands = std::vector<FlowCommand>;

enum class FlowHost {
  DownloadTab,  // FlashTable and WebTable; errors in the panel; unknown kind "内有"
  FindGames,    // WebTable only; errors in a message box
};

struct FlowConfig {
  FlowHost host = FlowHost::DownloadTab;
  std::u16string appDir;    // the program folder, ending in "\"
  std::u16string siteBase;  // the portal base put before relative addresses
};

inline constexpr int kMoviePauseMs = 1000;
// Folders a download receives into start with this ("Jpgs\~zuvo-dl-3\").
inline constexpr std::u16string_view kReceiveFolderPrefix = u"~zuvo-dl-";

class DownloadFlow {
 public:
  enum class Stage { Idle, Thumbnail, Pause, Movie };

  // Removes receive folders that no download of this process holds (left
  // by a client that was killed during a download).
  DownloadFlow(FlowConfig config, DownloaderPort& downloader, TimerPort& timer, FileOpsPort& files,
               GameStorePort& store);
  ~DownloadFlow();
  DownloadFlow(const DownloadFlow&) = delete;
  DownloadFlow& operator=(const DownloadFlow&) = delete;

  // A parsed game link of kind FlashTable or WebTable (or a malformed or
  // unknown one, answered with the host's message). pageUrl is recorded as
  // G_WebUrl: the tab's page address, or the find-games page's last page.
  FlowCommands OnLink(const GameLink& link, const std::u16string& pageUrl);
  FlowCommands OnComplete(std::int32_t count);
  FlowCommands OnError(std::int32_t code);
  FlowCommands OnProgress(float fraction, std::int32_t speed, std::int32_t bytes);
  FlowCommands OnTimer();
  // The find-games page records the page last shown when the game is recorded.
  void UpdatePageUrl(const std::u16string& pageUrl) {
    if (busy()) pageUrl_ = pageUrl;
  }
  // The page goes (LBDel, tab closed): stop, and remove what was received.
  void Cancel();
  // A Flash page given unrecordedFiles closes: those no later download took over go.
  static void DropUnrecorded(const std::vector<std::u16string>& files, unsigned mark, FileOpsPort& fileOps);

  Stage stage() const { return stage_; }
  bool busy() const { return stage_ != Stage::Idle; }
  // A game link was used on this page (the tab then keeps the selection when it closes).
  bool linkUsed() const { return linkUsed_; }
  const std::u16string& name() const { return name_; }

  // The messages, for pages and tests.
  static std::u16string BusyText(const std::u16string& name);
  static std::u16string PanelText(const std::u16string& name);
  static std::u16string UnknownKindText(FlowHost host);
  static std::u16string InvalidNameText(const std::u16string& name);
  // `holder`: the recorded game that already has the name, or empty for the
  // loader movies' names.
  static std::u16string TakenNameText(const std::u16string& name, const std::u16string& holder);

 private:
  FlowCommands StartThumbnail();
  FlowCommands StartMovie();
  FlowCommands StartTransfer(const std::u16string& address, std::u16string_view subfolder,
                             std::u16string& receivedFile, Stage stage);
  FlowCommands Finish();
  FlowCommands Fail(const std::u16string& text);
  void Reset();
  // Removes what this download made: its receive folders and the files it moved into place.
  void RemoveOwnFiles();
  std::optional<std::u16string> MakeReceiveFolder(const std::u16string& parent);
  void SweepLeftovers(const std::u16string& parent);
  std::optional<std::u16string> ReceivedPath(const std::u16string& address, const std::u16string& folder) const;

  FlowConfig config_;
  DownloaderPort& downloader_;
  TimerPort& timer_;
  FileOpsPort& files_;
  GameStorePort& store_;

  Stage stage_ = Stage::Idle;
  bool linkUsed_ = false;
  bool lastStage_ = false;  // progress shows only in the last download
  bool flash_ = false;
  bool online_ = false;
  std::u16string name_, thumbUrl_, movieUrl_, introduction_, gameUrl_, pageUrl_;
  std::u16string thumbFile_, movieFile_;   // where the downloader writes
  std::vector<std::u16string> folders_;   // receive folders this download made
  std::vector<std::u16string> placed_;    // files it moved onto the game's names
};

}  // namespace zuvo::client
