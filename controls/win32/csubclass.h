#pragma once
// CSubclass: watches and answers the messages of windows of this process.
// Built on SetWindowSubclass, so removing this link leaves any subclass
// installed after it in place. Errors are logged ("CSubclass.<routine>:
// <message>", to the event log sink and OutputDebugString), never raised.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "controls/core/event.h"
#include "controls/core/message_table.h"

namespace ctl {

class CSubclass {
 public:
  static constexpr std::int32_t ALL_MESSAGES = kAllMessages;
  static constexpr std::int32_t MSG_ENTRIES = 32;
  enum When : std::int32_t { MSG_BEFORE = 1, MSG_AFTER = 2, MSG_BEFORE_AND_AFTER = 3 };

  // Logs go here as well as to OutputDebugString; null = the application
  // event log.
  explicit CSubclass(ILogSink* sink = nullptr);
  CSubclass(const CSubclass&) = delete;
  CSubclass& operator=(const CSubclass&) = delete;
  ~CSubclass();  // ssc_Terminate

  // WindowProc(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam, lParamUser)
  Event<bool, bool&, LRESULT&, HWND, UINT, WPARAM, LPARAM, LONG_PTR&> WindowProc;

  void TrackMouseTracking(HWND hwnd);
  bool ssc_Subclass(HWND hwnd, LONG_PTR lParamUser = 0, std::int32_t nOrdinal = 1, bool bIdeSafety = true,
                    bool* bUnicode = nullptr, bool bIsAPIwindow = false);
  void ssc_Terminate();
  void ssc_UnSubclass(HWND hwnd);
  // Calls the procedure below our link (a subclass installed before ours, or
  // the class procedure), inside a message or outside one; 0 when the
  // window is not subclassed by this instance.
  LRESULT ssc_CallOrigWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void ssc_AddMsg(HWND hwnd, std::int32_t uMsg = ALL_MESSAGES, std::int32_t when = MSG_AFTER);
  void ssc_DelMsg(HWND hwnd, std::int32_t when, const std::vector<DelMsgArg>& messages);
  void zSet_lParamUser(HWND hwnd, LONG_PTR newValue);
  LONG_PTR zGet_lParamUser(HWND hwnd);

  // For tests: records of this instance still waiting to be released.
  static std::size_t PendingReleases();

  struct Record;

 private:
  Record* Lookup(HWND hwnd, bool silent);
  void Log(const char* routine, const std::string& message);
  static LRESULT CALLBACK Forwarder(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  ILogSink* sink_;
  bool listCreated_ = false;
  std::map<HWND, std::shared_ptr<Record>> records_;
  std::shared_ptr<CSubclass*> self_;  // records reach their owner through this
};

}  // namespace ctl
