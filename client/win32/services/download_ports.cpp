/*
 * Implements the download flow's ports on Windows. RadaDownloader loads the downloader control,
 * starts and stops transfers and forwards the control's events to its callbacks. WindowTimer,
 * WinFileOps and CatalogGameStore wrap the timer, file system and catalogue. PageDownload owns one
 * of each; Start builds the DownloadFlow over them. From then on, each downloader event is passed
 * to the flow, and the commands it returns are handed to the page's callback.
 */
#include "client/win32/services/download_ports.h"

#include <map>

#include "client/core/settings.h"
#include "client/core/url_builders.h"
#include "client/win32/services/msqlite.h"
#include "client/win32/services/test_hooks.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {

RadaDownloader::RadaDownloader(Events events) : events_(std::move(events)) {}

// Events are detached before the release, so the control calls nothing on this object afterwards.
RadaDownloader::~RadaDownloader() {
  if (control_) {
    control_->SetEvents(nullptr);
    control_->Release();
  }
  // The module stays loaded: another page's control may live in it.
}

bool RadaDownloader::Load() {
  // Once a control exists, later calls do nothing and succeed, so Start can call this every time.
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
  // The stall timeout is changed only when the test hook gives a positive value.
  if (const int stall = TestStallTimeoutMs(); stall > 0) control_->SetStallTimeoutMs(stall);
  return true;
}

bool RadaDownloader::Start(const std::u16string& sourceUrl, const std::u16string& targetFolder) {
  // Start returns false only when the control cannot be loaded; the result of StartDownload itself
  // is not checked.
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

// Each event goes to its callback only if one is set; PageDownload clears the callbacks in its
// destructor.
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

// SetTimer with an id already in use on this window restarts that timer instead of adding a second
// one.
void WindowTimer::Arm(int milliseconds) { ::SetTimer(window_, id_, static_cast<UINT>(milliseconds), nullptr); }
void WindowTimer::Disarm() { ::KillTimer(window_, id_); }

bool WinFileOps::Move(const std::u16string& from, const std::u16string& to) {
  // COPY_ALLOWED lets the move cross volumes by copying and then deleting; REPLACE_EXISTING
  // overwrites the target.
  return ::MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) !=
         FALSE;
}

void WinFileOps::Remove(const std::u16string& path) { (void)::DeleteFileW(ToWide(path).c_str()); }

// Also false when the folder already exists.
bool WinFileOps::MakeFolder(const std::u16string& path) { return ::CreateDirectoryW(ToWide(path).c_str(), nullptr) != FALSE; }

namespace {

// Deletes the files directly in the folder, then the folder; true when it is gone.
bool DeleteFolderAndFiles(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  // The folder must end with a separator, because "*" and the file names are appended to it
  // directly.
  HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      // Subfolders are skipped, so a folder that contains one is never removed.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::wstring file = folder + found.cFileName;
      // The downloader's part files are hidden; a read-only one would refuse.
      ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      (void)::DeleteFileW(file.c_str());
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
  }
  // Also true when the folder did not exist in the first place.
  return ::RemoveDirectoryW(folder.c_str()) != FALSE || ::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// A stopped transfer's worker lets go of its part file a moment after the
// stop; a folder it still held is tried again for a few seconds (and else
// removed as stale when the client next starts).
constexpr UINT kFolderRetryMs = 300;
// 30 tries at 300 ms apiece give up after about 9 seconds.
constexpr int kFolderRetries = 30;
// Maps each pending folder to the number of retries it has had so far.
std::map<std::wstring, int>& PendingFolders() {
  static std::map<std::wstring, int> folders;
  return folders;
}
// 0 means no retry timer is running.
UINT_PTR gFolderRetryTimer = 0;

// A thread timer with no window; it runs from the message loop of the thread that set it. Each
// pass drops a folder once it is deleted or has had its 30th try.
void CALLBACK RetryFolders(HWND, UINT, UINT_PTR, DWORD) {
  for (auto it = PendingFolders().begin(); it != PendingFolders().end();) {
    if (DeleteFolderAndFiles(it->first) || ++it->second >= kFolderRetries) it = PendingFolders().erase(it);
    else ++it;
  }
  // The timer is stopped once no folder is left, so the next RemoveFolder arms a new one.
  if (PendingFolders().empty() && gFolderRetryTimer) {
    ::KillTimer(nullptr, gFolderRetryTimer);
    gFolderRetryTimer = 0;
  }
}

}  // namespace

void WinFileOps::RemoveFolder(const std::u16string& path) {
  const std::wstring folder = ToWide(path);
  // The first try is made at once; only a failure queues the folder.
  if (DeleteFolderAndFiles(folder)) return;
  // emplace keeps the existing count when the folder is already queued.
  PendingFolders().emplace(folder, 0);
  if (!gFolderRetryTimer) gFolderRetryTimer = ::SetTimer(nullptr, 0, kFolderRetryMs, RetryFolders);
}

std::vector<std::u16string> WinFileOps::Folders(const std::u16string& parent) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found{};
  // Returns an empty list when the parent cannot be searched; "." and ".." are left out.
  HANDLE find = ::FindFirstFileW((ToWide(parent) + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
      names.push_back(FromWide(name));
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

std::vector<std::u16string> WinFileOps::HiddenFiles(const std::u16string& parent) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found{};
  HANDLE find = ::FindFirstFileW((ToWide(parent) + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // Only hidden files are listed, not hidden folders.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(FromWide(found.cFileName));
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

GameStorePort::Found CatalogGameStore::Find(const std::u16string& name) {
  auto rows = AppCatalog().findByName(name);
  LogTiming(L"catalog-find");
  // A failed query gives a default Found; no match gives {true, false, empty}; otherwise the first
  // row's wUrl is returned.
  if (!rows.ok()) return {};
  if (rows.rows.empty()) return {true, false, {}};
  return {true, true, rows.rows.front().wUrl};
}

std::u16string CatalogGameStore::SameFilesAs(const std::u16string& name) {
  const std::wstring wanted = ToWide(name);
  auto rows = AppCatalog().listEveryGame();
  for (const auto& row : rows.rows) {
    const std::wstring recorded = ToWide(row.Name());
    // The exact name is skipped, so only a different spelling is returned. For example, asking for
    // "Tetris" with "TETRIS" recorded returns "TETRIS"; if there is none, the result is empty.
    if (recorded == wanted) continue;
    if (::CompareStringOrdinal(recorded.c_str(), static_cast<int>(recorded.size()), wanted.c_str(),
                               static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL)
      return FromWide(recorded);
  }
  return {};
}

bool CatalogGameStore::InsertFlashLocal(const std::u16string& name, const std::u16string& introduction,
                                        const std::u16string& pageUrl) {
  const bool ok = AppCatalog().insertFlashLocal(name, introduction, pageUrl) == OpStatus::kOk;
  // The timing line is written after the insert, whether or not it succeeded.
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
  // The callbacks capture this and do nothing until Start has created the flow. Without
  // withProgress, progress events are dropped.
  if (withProgress)
    events.progress = [this](float f, std::int32_t s, std::int32_t b) { if (flow_) run_(flow_->OnProgress(f, s, b)); };
  events.error = [this](std::int32_t code) { if (flow_) run_(flow_->OnError(code)); };
  events.complete = [this](std::int32_t count) { if (flow_) run_(flow_->OnComplete(count)); };
  downloader_.SetEvents(std::move(events));
}

void PageDownload::Start(HWND page, UINT_PTR timerId, FlowHost host) {
  // The timer is created first, because the flow keeps references to it and to the downloader, the
  // file operations and the store. flow_ is declared last, so it is destroyed before them.
  timer_ = std::make_unique<WindowTimer>(page, timerId);
  flow_ = std::make_unique<DownloadFlow>(FlowConfig{host, gSettings.appDir, SubMain::GetSiteUrl()}, downloader_,
                                         *timer_, files_, store_);
}

void LogFlowCommand(const std::wstring& page, const FlowCommand& c) {
  using Kind = FlowCommand::Kind;
  // Each command becomes one line starting with the page name. For example, ShowPanel with text
  // "x" on page "game" logs "game panel x".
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
