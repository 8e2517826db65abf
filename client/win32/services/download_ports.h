#pragma once
// The download flow's ports on Windows: "TarnelRada.ocx" loaded from the
// program folder, a one-shot window timer, MoveFileExW and the catalogue.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "client/core/download_flow.h"
#include "components/tarnelrada/tarnelrada_api.h"

namespace zuvo::client {

// One downloader control per page. The control comes from "TarnelRada.ocx"
// through its factory export; without it Start answers false.
class RadaDownloader final : public DownloaderPort, private tarnelrada::IRadaEvents {
 public:
  struct Events {
    std::function<void(float, std::int32_t, std::int32_t)> progress;
    std::function<void(std::int32_t)> error;
    std::function<void(std::int32_t)> complete;
  };
  explicit RadaDownloader(Events events = {});
  void SetEvents(Events events) { events_ = std::move(events); }
  ~RadaDownloader();
  RadaDownloader(const RadaDownloader&) = delete;
  RadaDownloader& operator=(const RadaDownloader&) = delete;

  [[nodiscard]] bool Start(const std::u16string& sourceUrl, const std::u16string& targetFolder) override;
  void Stop() override;

 private:
  void RadaProgress(float fraction, std::int32_t speed, std::int32_t bytes) override;
  void RadaError(std::int32_t code) override;
  void RadaComplete(std::int32_t count) override;
  bool Load();

  Events events_;
  HMODULE module_ = nullptr;
  tarnelrada::IRadaControl* control_ = nullptr;
};

// SetTimer on the page's window with a fixed id; the page calls Fired().
class WindowTimer final : public TimerPort {
 public:
  WindowTimer(HWND window, UINT_PTR id) : window_(window), id_(id) {}
  void Arm(int milliseconds) override;
  void Disarm() override;

 private:
  HWND window_;
  UINT_PTR id_;
};

class WinFileOps final : public FileOpsPort {
 public:
  bool Move(const std::u16string& from, const std::u16string& to) override;
  void Remove(const std::u16string& path) override;
  bool MakeFolder(const std::u16string& path) override;
  void RemoveFolder(const std::u16string& path) override;
  std::vector<std::u16string> Folders(const std::u16string& parent) override;
  std::vector<std::u16string> HiddenFiles(const std::u16string& parent) override;
};

// The application's catalogue (a fresh connection per operation).
class CatalogGameStore final : public GameStorePort {
 public:
  Found Find(const std::u16string& name) override;
  // Compared as the file system compares names (ordinal, letter case ignored).
  std::u16string SameFilesAs(const std::u16string& name) override;
  bool InsertFlashLocal(const std::u16string& name, const std::u16string& introduction,
                        const std::u16string& pageUrl) override;
  bool InsertFlashOnline(const std::u16string& name, const std::u16string& movieUrl, const std::u16string& introduction,
                         const std::u16string& pageUrl) override;
  bool InsertWeb(const std::u16string& name, const std::u16string& gameUrl, const std::u16string& pageUrl) override;
};

// One page's download: its own downloader control (DL_Winsock), a one-shot
// timer on the page's window (Swf_Timer), file moves and the catalogue,
// driven by one flow whose commands go back to the page.
class PageDownload {
 public:
  using Commands = std::function<void(FlowCommands)>;
  // `withProgress`: the page shows the downloader's progress events.
  PageDownload(Commands run, bool withProgress);
  ~PageDownload() { downloader_.SetEvents({}); }  // no event reaches a flow being destroyed
  PageDownload(const PageDownload&) = delete;
  PageDownload& operator=(const PageDownload&) = delete;

  // Once the page's window exists.
  void Start(HWND page, UINT_PTR timerId, FlowHost host);
  explicit operator bool() const { return flow_ != nullptr; }
  DownloadFlow* operator->() const { return flow_.get(); }
  void DisarmTimer() {
    if (timer_) timer_->Disarm();
  }

 private:
  Commands run_;
  RadaDownloader downloader_;
  std::unique_ptr<WindowTimer> timer_;
  WinFileOps files_;
  CatalogGameStore store_;
  std::unique_ptr<DownloadFlow> flow_;
};

// Event-log lines for the flow's commands (test hook; off without ZUVO_EVENT_LOG).
void LogFlowCommand(const std::wstring& page, const FlowCommand& command);

}  // namespace zuvo::client
