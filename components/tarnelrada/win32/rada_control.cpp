#include "components/tarnelrada/win32/rada_control.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "components/tarnelrada/core/rada_naming.h"
#include "components/tarnelrada/win32/stall_guarded_source.h"
#include "components/tarnelrada/win32/temporary_files.h"
#include "components/tarnelrada/win32/win32_file_store.h"
#include "this_module.h"
#include "wide.h"

namespace tarnelrada {

std::atomic<int> gLiveControls{0};

namespace {

std::atomic<std::uint32_t> gGeneration{0};

constexpr UINT kMsgProgress = WM_APP + 1;  // wParam: generation
constexpr UINT kMsgState = WM_APP + 2;     // wParam: generation, lParam: state
constexpr UINT kMsgDone = WM_APP + 3;      // wParam: generation
constexpr wchar_t kWindowClass[] = L"TarnelRadaEventWindow";

using zuvo::ThisModule;

}  // namespace

// Progress reports not yet raised as events. Every report becomes one event,
// but they travel in batches: a message between threads costs far more
// under Wine than a whole report, so the worker posts at most one message
// per kPostIntervalMs (about a frame of the screen) and never a second one
// while one is in flight; the message raises every report queued by then,
// and the outcome's message raises the rest first. A UI thread that stops
// pumping keeps at most kMaxQueued: the newest figures replace the last.
struct ProgressQueue {
  static constexpr std::size_t kMaxQueued = 256;
  static constexpr std::uint64_t kPostIntervalMs = 15;
  std::vector<ProgressSnapshot> reports;
  bool posted = false;
  std::optional<std::uint64_t> lastPostMs;
};

// What the worker shares with the control. The worker posts; the UI thread
// takes the queued progress and the outcome when the message arrives.
struct RadaControl::Job {
  std::uint32_t generation = 0;
  TransferRequest request;
  HWND window = nullptr;
  CancelFlag cancel;
  std::mutex mutex;
  ProgressQueue progress;
  TransferOutcome outcome;
  std::uint64_t stallTimeoutMs = kDefaultStallTimeoutMs;
  std::unique_ptr<TransferGuard> guard;
  // Set by a stop: the watchdog takes over a worker stuck in a call.
  HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Set once the transfer's files are let go of (its temporary file is gone).
  HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Set when the worker is done: the watchdog ends.
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Job() {
    if (stopped) CloseHandle(stopped);
    if (released) CloseHandle(released);
    if (finished) CloseHandle(finished);
  }
};

namespace {

class PostingObserver final : public ITransferObserver {
 public:
  PostingObserver(HWND window, std::uint32_t generation, std::mutex& mutex, ProgressQueue& queue)
      : window_(window), generation_(generation), mutex_(mutex), queue_(queue) {}
  std::uint64_t NowMs() override { return GetTickCount64(); }
  void OnStateChange(std::int32_t state) override { PostMessageW(window_, kMsgState, generation_, state); }
  void OnProgress(const ProgressSnapshot& progress) override {
    const std::uint64_t now = GetTickCount64();
    std::lock_guard lock(mutex_);
    if (queue_.reports.size() < ProgressQueue::kMaxQueued) {
      queue_.reports.push_back(progress);
    } else {
      queue_.reports.back() = progress;
    }
    if (queue_.posted || (queue_.lastPostMs && now - *queue_.lastPostMs < ProgressQueue::kPostIntervalMs)) return;
    queue_.posted = PostMessageW(window_, kMsgProgress, generation_, 0) != FALSE;
    if (queue_.posted) queue_.lastPostMs = now;
  }

 private:
  HWND window_;
  std::uint32_t generation_;
  std::mutex& mutex_;
  ProgressQueue& queue_;
};

}  // namespace

RadaControl* RadaControl::Create() {
  HINSTANCE module = ThisModule();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &RadaControl::WindowProc;
  wc.hInstance = module;
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
  if (!window) return nullptr;
  auto* control = new (std::nothrow) RadaControl(window);
  if (!control) {
    DestroyWindow(window);
    return nullptr;
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  return control;
}

RadaControl::RadaControl(HWND window) : window_(window) { ++gLiveControls; }

RadaControl::~RadaControl() {
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  --gLiveControls;
}

void RadaControl::SetSourceUrl(const wchar_t* url) { sourceUrl_ = url ? zuvo::FromWide(url) : std::u16string(); }

void RadaControl::SetTargetFolder(const wchar_t* folder) {
  targetFolder_ = folder ? zuvo::FromWide(folder) : std::u16string();
}

void RadaControl::StartDownload() {
  try {
    StopDownload();
    auto job = std::make_shared<Job>();
    // Unique in the process, so a late message can never pass for another transfer's.
    job->generation = ++gGeneration;
    job->window = window_;
    job->request = {sourceUrl_, targetFolder_,
                    job->generation ^ (GetCurrentProcessId() << 12) ^ (GetTickCount() << 20)};
    job->stallTimeoutMs = static_cast<std::uint64_t>(stallTimeoutMs_);
    job->guard = std::make_unique<TransferGuard>(job->stallTimeoutMs);
    current_ = job;
    // The worker and its watchdog each own a reference to the job and one to this module.
    if (!Submit(&RadaControl::WorkerMain, job)) {
      job->outcome.failure = TransferFailure::kInternal;
      if (job->released) SetEvent(job->released);
      PostMessageW(window_, kMsgDone, job->generation, 0);
    }
  } catch (...) {
    // Out of memory: the control stays idle; nothing can be reported reliably.
    current_.reset();
  }
}

bool RadaControl::Submit(PTP_SIMPLE_CALLBACK callback, const std::shared_ptr<Job>& job) {
  auto* ticket = new std::shared_ptr<Job>(job);
  HMODULE pin = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ThisModule), &pin);
  if (TrySubmitThreadpoolCallback(callback, ticket, nullptr)) return true;
  delete ticket;
  if (pin) FreeLibrary(pin);
  return false;
}

void RadaControl::Report(Job& job, TransferOutcome outcome, bool post) {
  {
    std::lock_guard lock(job.mutex);
    job.outcome = std::move(outcome);
  }
  if (job.released) SetEvent(job.released);
  if (post) PostMessageW(job.window, kMsgDone, job.generation, 0);
}

void CALLBACK RadaControl::WorkerMain(PTP_CALLBACK_INSTANCE instance, void* ticket) {
  // A transfer blocks for as long as the connection takes.
  CallbackMayRunLong(instance);
  {
    std::shared_ptr<Job> job = std::move(*static_cast<std::shared_ptr<Job>*>(ticket));
    delete static_cast<std::shared_ptr<Job>*>(ticket);
    TransferOutcome outcome;
    bool givenUp = false;
    try {
      LiveTemporaryFile live(TemporaryFileName(job->request.token));
      // Leftovers of a process that ended mid-transfer go before this one adds its own.
      RemoveStaleTemporaryFiles(job->request.targetFolder);
      TransferGuard& guard = *job->guard;
      std::unique_lock held(guard.Mutex());
      Win32FileStore store;
      TransferGuard::Files files(store);
      guard.Attach(held, files);
      PostingObserver observer(job->window, job->generation, job->mutex, job->progress);
      WinInetSource http;
      http.SetReceiveTimeoutMs(static_cast<std::uint32_t>(job->stallTimeoutMs));
      GuardedSource source(http, guard, job->cancel);
      if (Submit(&RadaControl::WatchdogMain, job)) {
        try {
          outcome = RunTransfer(job->request, source, files, job->cancel, observer);
        } catch (...) {
          outcome.failure = TransferFailure::kInternal;
        }
      } else {
        outcome.failure = TransferFailure::kInternal;
      }
      if (!held.owns_lock()) held.lock();
      givenUp = guard.Finish();
    } catch (...) {
      outcome.failure = TransferFailure::kInternal;
    }
    if (job->finished) SetEvent(job->finished);
    // Given up: the watchdog has reported it.
    if (!givenUp) Report(*job, std::move(outcome), !job->cancel.IsCancelled());
  }
  FreeLibraryWhenCallbackReturns(instance, ThisModule());
}

void CALLBACK RadaControl::WatchdogMain(PTP_CALLBACK_INSTANCE instance, void* ticket) {
  CallbackMayRunLong(instance);
  {
    std::shared_ptr<Job> job = std::move(*static_cast<std::shared_ptr<Job>*>(ticket));
    delete static_cast<std::shared_ptr<Job>*>(ticket);
    const HANDLE handles[] = {job->finished, job->stopped};
    for (;;) {
      const std::uint64_t wait = job->guard->WaitBeforeLook(GetTickCount64());
      if (wait == 0) {
        if (!job->guard->TakeOver(job->cancel)) continue;  // the call has just returned
        TransferOutcome stalled;
        stalled.failure = TransferFailure::kStalled;
        // Reported although the take-over cancelled it; a stop meanwhile
        // made it another generation's message, which is dropped.
        Report(*job, std::move(stalled), true);
        break;
      }
      const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(wait));
      if (woke == WAIT_OBJECT_0 + 1) {  // stopped: a worker inside a call is not waited for
        if (job->guard->TakeOver(job->cancel) && job->released) SetEvent(job->released);
        break;
      }
      if (woke != WAIT_TIMEOUT) break;  // the worker is done
    }
  }
  FreeLibraryWhenCallbackReturns(instance, ThisModule());
}

void RadaControl::StopDownload() {
  if (!current_) return;
  std::shared_ptr<Job> job = std::move(current_);
  current_.reset();
  job->cancel.Cancel();
  if (job->stopped) SetEvent(job->stopped);
  // A process may end right after the stop (the client's quit): the worker
  // gets a moment to remove its temporary file.
  if (job->released) WaitForSingleObject(job->released, kStopWaitMs);
}

void RadaControl::SetStallTimeoutMs(std::int32_t milliseconds) {
  stallTimeoutMs_ = milliseconds > 0 ? milliseconds : kDefaultStallTimeoutMs;
}

void RadaControl::Release() {
  StopDownload();
  if (dispatchDepth_ > 0) {  // inside one of our events: finish once it returns
    releaseRequested_ = true;
    return;
  }
  delete this;
}

LRESULT CALLBACK RadaControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<RadaControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!control || message < kMsgProgress || message > kMsgDone) return DefWindowProcW(window, message, wParam, lParam);
  try {
    ++control->dispatchDepth_;
    control->OnMessage(message, wParam, lParam);
  } catch (...) {
    // A handler's exception must not unwind through the message loop.
  }
  if (--control->dispatchDepth_ == 0 && control->releaseRequested_) {
    control->releaseRequested_ = false;
    control->Release();
  }
  return 0;
}

void RadaControl::OnMessage(UINT message, WPARAM generation, LPARAM lParam) {
  // Messages of a stopped or replaced transfer are dropped here.
  if (!current_ || current_->generation != static_cast<std::uint32_t>(generation)) return;
  std::shared_ptr<Job> job = current_;
  if (message == kMsgState) {
    // Reports made before the state changed come first.
    if (RaiseQueuedProgress(job) && events_) events_->RadaStateChange(static_cast<std::int32_t>(lParam));
    return;
  }
  if (message == kMsgProgress) {
    RaiseQueuedProgress(job);
    return;
  }
  // Reports still waiting for their batch come before the outcome.
  if (!RaiseQueuedProgress(job)) return;
  IRadaEvents* events = events_;
  // Done: the control is idle before the handlers run, so they may start the next one.
  TransferOutcome outcome;
  {
    std::lock_guard lock(job->mutex);
    outcome = job->outcome;
  }
  current_.reset();
  if (outcome.cancelled) return;
  if (!events) return;
  if (outcome.failure == TransferFailure::kNone) {
    auto count = static_cast<std::int32_t>(
        std::min<std::uint64_t>(outcome.bytes, std::numeric_limits<std::int32_t>::max()));
    events->RadaComplete(count);
  } else {
    events->RadaError(RadaErrorCode(outcome.failure));
    // A handler may have started another transfer or released the control.
    if (events_ == events && !releaseRequested_ && !current_) events->RadaComplete(0);
  }
}

bool RadaControl::RaiseQueuedProgress(const std::shared_ptr<Job>& job) {
  std::vector<ProgressSnapshot> reports;
  {
    std::lock_guard lock(job->mutex);
    reports.swap(job->progress.reports);
    job->progress.posted = false;
  }
  for (const ProgressSnapshot& p : reports) {
    // A handler may stop the transfer, start another or release the control.
    if (current_ != job || releaseRequested_) return false;
    if (events_) events_->RadaProgress(p.fraction, p.speed, p.bytes);
  }
  return current_ == job && !releaseRequested_;
}

IRadaControl* CreateRadaControl() {
  try {
    return RadaControl::Create();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace tarnelrada
