#pragma once
// "TarnelRada.ocx", the product's downloader control (program id
// "TarnelRada.bkDLControl"), as a plain C++ interface.
//
// Use, in the client's terms:
//   control->SetEvents(&handler);                 // events arrive on the creating thread
//   control->SetSourceUrl(L"http://host/tarnel/jpgs/a.jpg");
//   control->SetTargetFolder(L"C:\\Zuvo\\Jpgs\\");
//   control->StartDownload();                     // -> C:\Zuvo\Jpgs\a.jpg
//
// Behaviour:
// - One transfer at a time. StartDownload while busy stops the current transfer
//   first; a stopped transfer raises no further events.
// - The file is TargetFolder + the last "/"-segment of SourceUrl (query and
//   fragment cut off; characters Windows forbids in names replaced by "_"). It
//   is written under a temporary name in the same folder and renamed into place
//   only when complete: a failed or stopped download leaves no file behind.
//   StopDownload (and Release) wait a moment (kStopWaitMs at most) for the
//   worker to remove that file, so a process that ends right after the stop
//   leaves none; one left by an earlier process that ended mid-transfer is
//   removed when a download starts in its folder.
// - A transfer that receives no byte for the stall time (kDefaultStallTimeoutMs,
//   or SetStallTimeoutMs) ends with RadaError(kErrorNotDownloadable): WinINet's
//   own receive time-out is not honoured everywhere (Wine ignores it).
// - Events are posted to a hidden window of the thread that created the control
//   (that thread must run a message loop), so they always arrive after the call
//   that caused them has returned:
//     RadaProgress(fraction 0..1 (0 when the length is unknown),
//                  speed in bytes per second,
//                  bytes: the total length when known, else the bytes received)
//       at every hundredth of a known length and at least every 100 ms, so a
//       progress bar moves in small steps even on a fast link; the events
//       come in batches of at most one per 15 ms, each with its own figures)
//     RadaError(code), always followed by RadaComplete(0)
//     RadaComplete(count): count = bytes written (> 0) on success
//     RadaStateChange(state): the fourth event (the client may ignore it)
// - Nothing throws across this interface.
#include <cstdint>

namespace tarnelrada {

inline constexpr wchar_t kProgId[] = L"TarnelRada.bkDLControl";
inline constexpr wchar_t kFileName[] = L"TarnelRada.ocx";

// RadaError codes; texts in components/tarnelrada/core/rada_errors.h.
inline constexpr std::int32_t kErrorNotDownloadable = 1;  // HTTP status >= 400, or the connection failed, broke or stalled ("不可下载文件")
inline constexpr std::int32_t kErrorRedirect = 2;         // too many redirects ("重定向")
inline constexpr std::int32_t kErrorNoBytes = 3;          // nothing received ("没有字节返回")
inline constexpr std::int32_t kErrorSaveFailed = 4;       // file name unusable, or file not created/written/renamed ("文件保存错误")
inline constexpr std::int32_t kErrorUnknown = 99;         // anything else, e.g. no worker thread ("不明错误")

inline constexpr std::int32_t kDefaultStallTimeoutMs = 30000;
inline constexpr std::uint32_t kStopWaitMs = 300;

// RadaStateChange states.
inline constexpr std::int32_t kStateConnecting = 1;
inline constexpr std::int32_t kStateReceiving = 2;
inline constexpr std::int32_t kStateFinished = 3;

class IRadaEvents {
 public:
  virtual void RadaProgress(float fraction, std::int32_t speed, std::int32_t bytes) = 0;
  virtual void RadaError(std::int32_t code) = 0;
  virtual void RadaComplete(std::int32_t count) = 0;
  virtual void RadaStateChange(std::int32_t /*state*/) {}

 protected:
  ~IRadaEvents() = default;
};

class IRadaControl {
 public:
  // The handler must outlive the control or be replaced (nullptr: no events).
  virtual void SetEvents(IRadaEvents* events) = 0;
  virtual void SetSourceUrl(const wchar_t* url) = 0;
  // Folder with or without the final "\"; it must exist (empty: error 4).
  virtual void SetTargetFolder(const wchar_t* folder) = 0;
  virtual void StartDownload() = 0;
  virtual void StopDownload() = 0;
  virtual bool IsBusy() const = 0;
  // Stops any transfer (waiting for the worker to let go of its files) and frees the control.
  virtual void Release() = 0;
  // No byte for this long ends a transfer (applies from the next StartDownload;
  // 0 or less: the default).
  virtual void SetStallTimeoutMs(std::int32_t milliseconds) = 0;

 protected:
  ~IRadaControl() = default;
};

// Deleter for std::unique_ptr<IRadaControl, RadaControlRelease>.
struct RadaControlRelease {
  void operator()(IRadaControl* control) const { if (control) control->Release(); }
};

// Exported by TarnelRada.ocx (undecorated name "TarnelRadaCreateControl");
// the static library tarnelrada_control offers the same as CreateRadaControl().
// Returns nullptr when the hidden event window cannot be made.
#ifdef _WIN32
using CreateControlFn = IRadaControl*(__stdcall*)();
#endif
inline constexpr char kCreateControlExport[] = "TarnelRadaCreateControl";

IRadaControl* CreateRadaControl();

}  // namespace tarnelrada
