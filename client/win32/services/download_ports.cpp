#include "client/win32/services/download_ports.h"

#include "client/core/settings.h"
#include "client/core/url_builders.h"
#include "client/win32/services/msqlite.h"
#include "client/win32/services/test_hooks.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {

RadaDownloader::RadaDownloader(Events events) : events_(std::move(events)) {}

RadaDownloader::~RadaDownloader() {
  if (control_) {
    control_->SetEvents(nullptr);
    control_->Release();
  }
  // The module stays loaded: another page's control may live in it.
}

bool RadaDownloader::Load() {
  if (control_) return true;
  const std::wstring path = ToWide(gSettings.appDir) + tarnelrada::kFileName;
  module_ = ::LoadLibraryW(path.c_str());
  if (!module_) return false;
  auto create = reinterpret_cast<tarnelrada::CreateControlFn>(
      reinterpret_cast<void*>(::GetProcAddress(module_, tarnelrada::kCreateControlExport)));
  if (!create) return false;
  control_ = create();
  if (!control_) return false;
  control_->SetEvents(this);
  if (const int stall = TestStallTimeoutMs(); stall > 0) control_->SetStallTimeoutMs(stall);
  return true;
}

bool RadaDownloader::Start(const std::u16string& sourceUrl, const std::u16string& targetFolder) {
  if (!Load()) return false;
  control_->SetSourceUrl(ToWide(sourceUrl).c_str());
  control_->SetTargetFolder(ToWide(targetFolder).c_str());
  LogTiming(L"download-start");
  control_->StartDownload();
  LogEvent(L"download start " + ToWide(sourceUrl));
  return true;
}

void RadaDownloader::Stop() {
  if (control_) control_->StopDownload();
}

void RadaDownloader::RadaProgress(float fraction, std::int32_t speed, std::int32_t bytes) {
  if (events_.progress) events_.progress(fraction, speed, bytes);
}
void RadaDownloader::RadaError(std::int32_t code) {
  LogEvent(L"download error " + std::to_wstring(code));
  if (events_.error) events_.error(code);
}
void RadaDownloader::RadaComplete(std::int32_t count) {
  LogTiming(L"download-complete");
  LogEvent(L"download complete " + std::to_wstring(count));
  if (events_.complete) events_.complete(count);
}

void WindowTimer::Arm(int milliseconds) { ::SetTimer(window_, id_, static_cast<UINT>(milliseconds), nullptr); }
void WindowTimer::Disarm() { ::KillTimer(window_, id_); }

bool WinFileOps::Move(const std::u16string& from, const std::u16string& to) {
  return ::MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) !=
         FALSE;
}

void WinFileOps::Remove(const std::u16string& path) { (void)::DeleteFileW(ToWide(path).c_str()); }

GameStorePort::Found CatalogGameStore::Find(const std::u16string& name) {
  auto rows = AppCatalog().findByName(name);
  LogTiming(L"catalog-find");
  if (!rows.ok()) return {};
  if (rows.rows.empty()) return {true, false, {}};
  return {true, true, rows.rows.front().wUrl};
}

bool CatalogGameStore::InsertFlashLocal(const std::u16string& name, const std::u16string& introduction,
                                        const std::u16string& pageUrl) {
  const bool ok = AppCatalog().insertFlashLocal(name, introduction, pageUrl) == OpStatus::kOk;
  LogTiming(L"catalog-insert");
  return ok;
}

bool CatalogGameStore::InsertFlashOnline(const std::u16string& name, const std::u16string& movieUrl,
                                         const std::u16string& introduction, const std::u16string& pageUrl) {
  return AppCatalog().insertFlashOnline(name, movieUrl, introduction, pageUrl) == OpStatus::kOk;
}

bool CatalogGameStore::InsertWeb(const std::u16string& name, const std::u16string& gameUrl,
                                 const std::u16string& pageUrl) {
  return AppCatalog().insertWeb(name, gameUrl, pageUrl) == OpStatus::kOk;
}

PageDownload::PageDownload(Commands run, bool withProgress)
    : run_(std::move(run)) {
  RadaDownloader::Events events;
  if (withProgress)
    events.progress = [this](float f, std::int32_t s, std::int32_t b) { if (flow_) run_(flow_->OnProgress(f, s, b)); };
  events.error = [this](std::int32_t code) { if (flow_) run_(flow_->OnError(code)); };
  events.complete = [this](std::int32_t count) { if (flow_) run_(flow_->OnComplete(count)); };
  downloader_.SetEvents(std::move(events));
}

void PageDownload::Start(HWND page, UINT_PTR timerId, FlowHost host) {
  timer_ = std::make_unique<WindowTimer>(page, timerId);
  flow_ = std::make_unique<DownloadFlow>(FlowConfig{host, gSettings.appDir, SubMain::GetSiteUrl()}, downloader_,
                                         *timer_, files_, store_);
}

void LogFlowCommand(const std::wstring& page, const FlowCommand& c) {
  using Kind = FlowCommand::Kind;
  switch (c.kind) {
    case Kind::ShowPanel: LogEvent(page + L" panel " + ToWide(c.text)); break;
    case Kind::Progress: LogEvent(page + L" progress " + std::to_wstring(c.value) + L" " + ToWide(c.text)); break;
    case Kind::PanelError: LogEvent(page + L" panel-error " + ToWide(c.text)); break;
    case Kind::Message: LogEvent(page + L" message " + ToWide(c.text)); break;
    case Kind::RefreshAnimation: LogEvent(page + L" stage movie"); break;
    case Kind::OpenFlashPage: LogEvent(page + L" open-flash " + ToWide(c.name) + L"|" + ToWide(c.swfUrl)); break;
    case Kind::ImageFlashAdd: LogEvent(page + L" image-flash-add " + ToWide(c.name) + L" " + ToWide(c.text)); break;
    case Kind::ImageFlashRun: LogEvent(page + L" image-flash-run " + ToWide(c.name)); break;
  }
}

}  // namespace zuvo::client
