#pragma once
// The downloader control: one transfer at a time on a worker (a thread of
// the process's pool: one left idle by the last transfer starts at once,
// where making a thread costs about a millisecond under Wine), events posted
// to a hidden message window of the creating thread.
//
// A stop waits only briefly (kStopWaitMs) for the temporary file to go: the
// worker removes it at its next look, or, when the worker is stuck in a
// connect or read that Wine's WinINet does not interrupt, the watchdog does;
// that worker is left to end on its own (it cannot rename after the stop).
// Each worker and watchdog keeps this module loaded until it has returned.
//
// A transfer that hears nothing for the stall time ends as a failure, and a
// stop during a network call ends it at once: the transfer's watchdog takes
// it over (see stall_guarded_source.h). Under Wine WinINet's receive time-out
// never fires and closing the handles does not wake the call.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "components/tarnelrada/core/rada_transfer.h"
#include "components/tarnelrada/tarnelrada_api.h"
#include "components/tarnelrada/win32/wininet_source.h"

namespace tarnelrada {

// Controls alive in this module (the DLL answers DllCanUnloadNow with it).
extern std::atomic<int> gLiveControls;

class RadaControl final : public IRadaControl {
 public:
  [[nodiscard]] static RadaControl* Create();

  void SetEvents(IRadaEvents* events) override { events_ = events; }
  void SetSourceUrl(const wchar_t* url) override;
  void SetTargetFolder(const wchar_t* folder) override;
  void StartDownload() override;
  void StopDownload() override;
  bool IsBusy() const override { return current_ != nullptr; }
  void Release() override;
  void SetStallTimeoutMs(std::int32_t milliseconds) override;

 private:
  struct Job;

  explicit RadaControl(HWND window);
  ~RadaControl();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnMessage(UINT message, WPARAM generation, LPARAM lParam);
  static void CALLBACK WorkerMain(PTP_CALLBACK_INSTANCE instance, void* job);
  static void CALLBACK WatchdogMain(PTP_CALLBACK_INSTANCE instance, void* job);
  // Runs `callback` on a pool thread with a reference to the job and one to this module.
  static bool Submit(PTP_SIMPLE_CALLBACK callback, const std::shared_ptr<Job>& job);
  // Stores the outcome, lets the stop go on, and tells the window unless `post` is false.
  static void Report(Job& job, TransferOutcome outcome, bool post);
  // Raises the progress reports queued by the worker; false when a handler
  // stopped or replaced the transfer or released the control meanwhile.
  bool RaiseQueuedProgress(const std::shared_ptr<Job>& job);

  HWND window_;
  IRadaEvents* events_ = nullptr;
  std::u16string sourceUrl_;
  std::u16string targetFolder_;
  std::shared_ptr<Job> current_;
  std::int32_t stallTimeoutMs_ = kDefaultStallTimeoutMs;
  int dispatchDepth_ = 0;          // inside an event handler
  bool releaseRequested_ = false;  // Release() called from an event handler
};

}  // namespace tarnelrada
