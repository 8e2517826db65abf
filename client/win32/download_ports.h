#pragma once
// The download flow's ports on Windows: "TarnelRada.ocx" loaded from the
// program folder, a one-shot window timer, MoveFileExW and the catalogue.
#include <windows.h>

#include <functional>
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
  explicit RadaDownloader(Events events);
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
};

// The application's catalogue (a fresh connection per operation).
class CatalogGameStore final : public GameStorePort {
 public:
  Found Find(const std::u16string& name) override;
  bool InsertFlashLocal(const std::u16string& name, const std::u16string& introduction,
                        const std::u16string& pageUrl) override;
  bool InsertFlashOnline(const std::u16string& name, const std::u16string& movieUrl, const std::u16string& introduction,
                         const std::u16string& pageUrl) override;
  bool InsertWeb(const std::u16string& name, const std::u16string& gameUrl, const std::u16string& pageUrl) override;
};

// Event-log lines for the flow's commands (test hook; off without ZUVO_EVENT_LOG).
void LogFlowCommand(const std::wstring& page, const FlowCommand& command);

}  // namespace zuvo::client
