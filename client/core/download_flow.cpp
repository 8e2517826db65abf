/*
 * Drives the download state machine. OnLink checks a link and the store and starts the thumbnail;
 * OnComplete either finishes or arms the pause, whose OnTimer starts the movie; Finish moves
 * received files onto the game's names, inserts the row and builds the page commands. Each
 * transfer receives into a fresh folder, registered in a process-wide set so other flows' sweeps
 * spare it. Reset, reached from Fail, Finish and Cancel, removes this flow's folders and placed
 * files. A second process-wide map ties unrecorded movies to the page that plays them.
 */
#include "client/core/download_flow.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "client/core/download_text.h"
#include "client/core/game_name_check.h"
#include "components/tarnelrada/core/rada_naming.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

constexpr std::u16string_view kFlashTable = u"FlashTable";
constexpr std::u16string_view kWebTable = u"WebTable";

FlowCommand Command(FlowCommand::Kind kind, std::u16string name = {}, std::u16string text = {}) {
  FlowCommand c{kind};
  c.name = std::move(name);
  c.text = std::move(text);
  return c;
}

std::u16string Quoted(const std::u16string& name) { return u"“" + name + u"”"; }

// The receive folders that downloads of this process hold; a folder of that
// name not among them was left by a client that ended during a download.
std::set<std::u16string>& LiveReceiveFolders() {
  // Keys are AsciiLowered paths, so folders differing only in letter case count as one; the set is
  // shared by every DownloadFlow in the process.
  static std::set<std::u16string> folders;
  return folders;
}
// Only grows, so a number is never reused within the process; a stale folder from an earlier
// process with the same number is swept or skipped.
unsigned gNextReceiveFolder = 1;

// Files of games the catalogue did not record, still played by a Flash page,
// with the mark of the page they belong to.
std::map<std::u16string, unsigned>& UnrecordedFiles() {
  // Key is the lowered path; the value is the mark given to one OpenFlashPage command, so only
  // that page's close removes the file.
  static std::map<std::u16string, unsigned> files;
  return files;
}
// Marks start at 1, so a command's default mark 0 matches no entry made here.
unsigned gNextUnrecordedMark = 1;

constexpr std::u16string_view kJpgs = u"Jpgs\\";
constexpr std::u16string_view kGames = u"Games\\";

// A downloaded Flash game's movie would take the loader movies' place.
bool IsLoaderMovieName(const std::u16string& name) { return name == u"1" || name == u"2"; }

}  // namespace

DownloadFlow::DownloadFlow(FlowConfig config, DownloaderPort& downloader, TimerPort& timer, FileOpsPort& files,
                           GameStorePort& store)
    : config_(std::move(config)), downloader_(downloader), timer_(timer), files_(files), store_(store) {
  SweepLeftovers(config_.appDir + std::u16string(kJpgs));
  SweepLeftovers(config_.appDir + std::u16string(kGames));
}

DownloadFlow::~DownloadFlow() {
  // Only unregisters; the folders stay on disk until the next sweep of any flow finds them
  // unregistered and removes them.
  for (const std::u16string& folder : folders_) LiveReceiveFolders().erase(AsciiLowered(folder));
}

void DownloadFlow::SweepLeftovers(const std::u16string& parent) {
  // Clients that received in place left the downloader's hidden part files
  // directly in Jpgs\ and Games\ when they ended mid-download; no transfer
  // of this client writes there, so every one of them is a leftover.
  for (const std::u16string& name : files_.HiddenFiles(parent))
    if (tarnelrada::IsTemporaryFileName(name)) files_.Remove(parent + name);
  for (const std::u16string& name : files_.Folders(parent)) {
    if (!name.starts_with(kReceiveFolderPrefix)) continue;
    const std::u16string folder = parent + name + u"\\";
    // A folder registered by a live flow of this process is kept, even when it belongs to another
    // page.
    if (LiveReceiveFolders().count(AsciiLowered(folder)) == 0) files_.RemoveFolder(folder);
  }
}

std::optional<std::u16string> DownloadFlow::MakeReceiveFolder(const std::u16string& parent) {
  SweepLeftovers(parent);
  // A name still taken (a stale folder that could not go) is skipped.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::u16string folder =
        parent + std::u16string(kReceiveFolderPrefix) + Utf8ToUtf16(std::to_string(gNextReceiveFolder++)) + u"\\";
    if (LiveReceiveFolders().count(AsciiLowered(folder)) != 0) continue;
    if (!files_.MakeFolder(folder)) continue;
    // Registered before anything is written into it, so sweeps by other flows leave it alone.
    LiveReceiveFolders().insert(AsciiLowered(folder));
    folders_.push_back(folder);
    return folder;
  }
  return std::nullopt;
}

void DownloadFlow::RemoveOwnFiles() {
  for (const std::u16string& path : placed_) files_.Remove(path);
  for (const std::u16string& folder : folders_) {
    files_.RemoveFolder(folder);
    LiveReceiveFolders().erase(AsciiLowered(folder));
  }
  placed_.clear();
  folders_.clear();
}

std::u16string DownloadFlow::BusyText(const std::u16string& name) {
  return u"正在下载" + Quoted(name) + u"，请稍候";
}

std::u16string DownloadFlow::PanelText(const std::u16string& name) {
  return u"您正在下载" + Quoted(name) + u"游戏，请耐心等待...";
}

std::u16string DownloadFlow::UnknownKindText(FlowHost host) {
  return host == FlowHost::DownloadTab ? u"内有" : u"函数错误，请联系系统管理员";
}

std::u16string DownloadFlow::InvalidNameText(const std::u16string& name) { return u"游戏名称" + Quoted(name) + u"无效"; }

std::u16string DownloadFlow::TakenNameText(const std::u16string& name, const std::u16string& holder) {
  if (holder.empty()) return u"游戏名称" + Quoted(name) + u"已被占用";
  return u"游戏名称" + Quoted(name) + u"已被游戏" + Quoted(holder) + u"占用";
}

void DownloadFlow::Reset() {
  stage_ = Stage::Idle;
  // linkUsed_ is deliberately not cleared; once set, it stays for the page's lifetime.
  lastStage_ = flash_ = online_ = false;
  name_.clear();
  thumbUrl_.clear();
  movieUrl_.clear();
  introduction_.clear();
  gameUrl_.clear();
  pageUrl_.clear();
  thumbFile_.clear();
  movieFile_.clear();
  // Reset always deletes placed files; Finish keeps a recorded game's files only by emptying
  // placed_ before calling it.
  RemoveOwnFiles();
}

std::optional<std::u16string> DownloadFlow::ReceivedPath(const std::u16string& address,
                                                         const std::u16string& folder) const {
  const std::optional<std::u16string> file = tarnelrada::FileNameFromSourceUrl(address);
  if (!file) return std::nullopt;
  std::u16string path = folder + *file;
  // Ensures the received file lies inside the receive folder that Reset later removes.
  if (!IsDirectlyInside(folder, path)) return std::nullopt;
  return path;
}

FlowCommands DownloadFlow::OnLink(const GameLink& link, const std::u16string& pageUrl) {
  if (link.status == GameLinkStatus::NotGameLink) return {};
  // FlashTable links are handled only on the download tab; the find-games page answers them like
  // an unknown kind.
  const bool handled = link.kind == kWebTable || (link.kind == kFlashTable && config_.host == FlowHost::DownloadTab);
  if (link.status != GameLinkStatus::Ok || !handled)
    return {Command(FlowCommand::Kind::Message, {}, UnknownKindText(config_.host))};
  // The running download keeps its fields; the new link touches nothing.
  if (busy()) return {Command(FlowCommand::Kind::Message, name_, BusyText(name_))};
  const std::u16string& name = link.fields[0];
  if (!IsValidGameName(name)) return {Command(FlowCommand::Kind::Message, name, InvalidNameText(name))};

  // Clears any earlier download's fields and files before the new link fills them.
  Reset();
  linkUsed_ = true;
  name_ = name;
  pageUrl_ = pageUrl;
  flash_ = link.kind == kFlashTable;
  // fields[1] is the thumbnail; fields[2] is the movie for Flash or the game address for web;
  // fields[3] is the Flash introduction.
  thumbUrl_ = link.fields[1];
  if (flash_) {
    movieUrl_ = link.fields[2];
    introduction_ = link.fields[3];
  } else {
    gameUrl_ = link.fields[2];
  }

  const GameStorePort::Found found = store_.Find(name_);
  // An unreadable catalogue (ok false) falls through, and the game is downloaded as if new.
  if (found.ok && found.found) {
    FlowCommands out;
    if (flash_) {
      FlowCommand open = Command(FlowCommand::Kind::OpenFlashPage, name_);
      open.introduction = introduction_;
      open.swfUrl = found.wUrl;
      out.push_back(std::move(open));
    } else {
      out.push_back(Command(FlowCommand::Kind::ImageFlashRun, name_));
    }
    Reset();
    return out;
  }

  // Only a local Flash game is refused the names "1" and "2"; an online one writes no movie to
  // Games\, so those names pass.
  if (flash_ && !HasOnlineMarker(movieUrl_) && IsLoaderMovieName(name_)) {
    const std::u16string refused = name_;
    Reset();
    // The name is copied first because Reset clears name_.
    return {Command(FlowCommand::Kind::Message, refused, TakenNameText(refused, {}))};
  }
  if (const std::u16string holder = store_.SameFilesAs(name_); !holder.empty()) {
    const std::u16string refused = name_;
    Reset();
    return {Command(FlowCommand::Kind::Message, refused, TakenNameText(refused, holder))};
  }

  FlowCommands out;
  if (flash_) {
    online_ = HasOnlineMarker(movieUrl_);
    // A local Flash game starts with lastStage_ false, so its thumbnail's completion leads to the
    // pause and then the movie.
    lastStage_ = online_;  // an online game needs only its thumbnail
    if (config_.host == FlowHost::DownloadTab) out.push_back(Command(FlowCommand::Kind::ShowPanel, name_, PanelText(name_)));
  } else {
    lastStage_ = true;
  }
  FlowCommands started = StartThumbnail();
  out.insert(out.end(), started.begin(), started.end());
  return out;
}

FlowCommands DownloadFlow::StartThumbnail() { return StartTransfer(thumbUrl_, kJpgs, thumbFile_, Stage::Thumbnail); }

FlowCommands DownloadFlow::StartMovie() { return StartTransfer(movieUrl_, kGames, movieFile_, Stage::Movie); }

FlowCommands DownloadFlow::StartTransfer(const std::u16string& address, std::u16string_view subfolder,
                                         std::u16string& receivedFile, Stage stage) {
  // Relative portal addresses are put after siteBase, so both forms give a full source address.
  const std::u16string source = ResolveGameAddress(address, config_.siteBase);
  if (!tarnelrada::FileNameFromSourceUrl(source)) return Fail(DownloadErrorText(1));
  const std::optional<std::u16string> folder = MakeReceiveFolder(config_.appDir + std::u16string(subfolder));
  if (!folder) return Fail(DownloadErrorText(4));
  const std::optional<std::u16string> path = ReceivedPath(source, *folder);
  if (!path) return Fail(DownloadErrorText(1));
  // receivedFile refers to thumbFile_ or movieFile_; it is set before Start so Finish knows where
  // the file lands.
  receivedFile = *path;
  stage_ = stage;
  // stage_ is already set, so a failed Start goes through Fail and Reset back to Idle.
  if (!downloader_.Start(source, *folder)) return Fail(u"下载组件“TarnelRada.ocx”不可用");
  return {};
}

FlowCommands DownloadFlow::OnComplete(std::int32_t count) {
  // A count of zero or less leaves the stage unchanged.
  if (count <= 0) return {};
  if (stage_ == Stage::Thumbnail) {
    // Web and online Flash games finish after the thumbnail; a local Flash game waits
    // kMoviePauseMs before its movie.
    if (lastStage_) return Finish();
    stage_ = Stage::Pause;
    timer_.Arm(kMoviePauseMs);
    return {};
  }
  if (stage_ == Stage::Movie) return Finish();
  return {};
}

FlowCommands DownloadFlow::OnTimer() {
  // A timer firing in any other stage, for example after Cancel, does nothing.
  if (stage_ != Stage::Pause) return {};
  timer_.Disarm();
  // Setting this lets the movie's progress show, while the thumbnail's progress was hidden.
  lastStage_ = true;
  // If StartMovie fails, the list holds RefreshAnimation followed by the Fail command.
  FlowCommands out{Command(FlowCommand::Kind::RefreshAnimation)};
  FlowCommands started = StartMovie();
  out.insert(out.end(), started.begin(), started.end());
  return out;
}

FlowCommands DownloadFlow::OnError(std::int32_t code) {
  // Late errors arriving after Finish or Cancel are dropped.
  if (stage_ == Stage::Idle) return {};
  std::u16string text = DownloadErrorText(code);
  // A code with no text of its own falls back to text 99.
  if (text.empty()) text = DownloadErrorText(99);
  return Fail(text);
}

FlowCommands DownloadFlow::OnProgress(float fraction, std::int32_t speed, std::int32_t bytes) {
  // Progress shows only during the final transfer: the movie for a local Flash game, the thumbnail
  // otherwise.
  if (!lastStage_ || (stage_ != Stage::Thumbnail && stage_ != Stage::Movie)) return {};
  FlowCommand c = Command(FlowCommand::Kind::Progress, name_, ProgressText(fraction));
  c.value = ProgressPercent(fraction);
  c.speed = FormatSize(speed);
  c.size = FormatSize(bytes);
  return {std::move(c)};
}

void DownloadFlow::DropUnrecorded(const std::vector<std::u16string>& files, unsigned mark, FileOpsPort& fileOps) {
  for (const std::u16string& path : files) {
    const auto it = UnrecordedFiles().find(AsciiLowered(path));
    // Skipped when a later download has erased the entry by placing its own copy, or when another
    // page's mark now owns it.
    if (it == UnrecordedFiles().end() || it->second != mark) continue;
    UnrecordedFiles().erase(it);
    fileOps.Remove(path);
  }
}

void DownloadFlow::Cancel() {
  if (stage_ == Stage::Idle) return;
  // The transfer and the timer stop before Reset removes the folder being written.
  downloader_.Stop();
  timer_.Disarm();
  Reset();
}

FlowCommands DownloadFlow::Fail(const std::u16string& text) {
  const std::u16string name = name_;
  // Covers a failure that occurs while the pause timer is armed.
  timer_.Disarm();
  Reset();
  if (config_.host == FlowHost::DownloadTab) return {Command(FlowCommand::Kind::PanelError, name, text)};
  return {Command(FlowCommand::Kind::Message, name, Quoted(name) + u"：" + text)};
}

FlowCommands DownloadFlow::Finish() {
  // Looked up again: the same game may have been recorded meanwhile by
  // another page, whose files then stay; this download's copies go.
  const GameStorePort::Found found = store_.Find(name_);
  // A game found recorded skips every move; with placed_ empty, Reset then removes only the
  // receive folders and their files.
  bool recorded = found.ok && found.found;
  const std::u16string games = config_.appDir + std::u16string(kGames);
  const std::u16string moviePath = games + name_ + u".swf";
  if (!recorded) {
    // A game of the same name but for letter case recorded meanwhile.
    if (const std::u16string holder = store_.SameFilesAs(name_); !holder.empty())
      return Fail(TakenNameText(name_, holder));
    // Each received file moves onto the game's name, replacing an old copy
    // that no recorded game holds.
    auto moveOnto = [&](const std::u16string& received, const std::u16string& folder, const std::u16string& finalPath) {
      // A refused or failed move adds nothing to placed_, so Fail removes only what was placed
      // before it.
      if (!IsDirectlyInside(folder, finalPath) || !files_.Move(received, finalPath)) return false;
      placed_.push_back(finalPath);
      UnrecordedFiles().erase(AsciiLowered(finalPath));  // this download's copy now
      return true;
    };
    const std::u16string jpgs = config_.appDir + std::u16string(kJpgs);
    // The movie is moved before the thumbnail, so it is placed_.front(), which the hand-over below
    // depends on.
    if (flash_ && !online_ && !moveOnto(movieFile_, games, moviePath)) return Fail(DownloadErrorText(4));
    if (!moveOnto(thumbFile_, jpgs, jpgs + name_ + u".jpg")) return Fail(DownloadErrorText(4));
    if (!flash_) {
      // A failed insert leaves recorded false, and the placed files then go in Reset, except a
      // movie handed to the page.
      recorded = store_.InsertWeb(name_, gameUrl_, pageUrl_);
    } else if (online_) {
      // The row stores the address without the online marker, while the page's swfUrl below gets
      // movieUrl_ as it came.
      recorded = store_.InsertFlashOnline(name_, WithoutOnlineMarker(movieUrl_), introduction_, pageUrl_);
    } else {
      recorded = store_.InsertFlashLocal(name_, introduction_, pageUrl_);
    }
  }

  FlowCommands out;
  if (!flash_) {
    if (recorded) {
      // The flag "1" adds and runs the web game; an unrecorded web game is only reported.
      out.push_back(Command(FlowCommand::Kind::ImageFlashAdd, name_, u"1"));
    } else {
      out.push_back(Command(FlowCommand::Kind::Message, name_, u"游戏" + Quoted(name_) + u"未能记录，无法运行"));
    }
  } else {
    if (!recorded) out.push_back(Command(FlowCommand::Kind::Message, name_, u"游戏" + Quoted(name_) + u"未能记录"));
    // A Flash game is added with "0" and its page opened even when unrecorded.
    out.push_back(Command(FlowCommand::Kind::ImageFlashAdd, name_, u"0"));
    FlowCommand open = Command(FlowCommand::Kind::OpenFlashPage, name_);
    open.introduction = introduction_;
    open.swfUrl = online_ ? movieUrl_ : std::u16string();
    // Unrecorded, the movie is played from where it is and goes with the page.
    if (!recorded && !placed_.empty() && placed_.front() == moviePath) {
      placed_.erase(placed_.begin());
      open.unrecordedMark = gNextUnrecordedMark++;
      UnrecordedFiles()[AsciiLowered(moviePath)] = open.unrecordedMark;
      open.unrecordedFiles.push_back(moviePath);
    }
    out.push_back(std::move(open));
  }
  // Recorded, the placed files are the game's; unrecorded, nothing shows them and they go.
  if (recorded) placed_.clear();
  // Runs after the commands are built, because they copy name_ and the other fields that Reset
  // clears.
  Reset();
  return out;
}

}  // namespace zuvo::client
