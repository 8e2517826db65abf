/*
 * Subclasses windows of this process through the common-controls subclass chain, and calls the
 * owner's WindowProc event before and/or after the procedure below for the messages chosen. Each
 * subclassed window gets a shared Record that is held twice: by window in the owner's records_ and
 * by address in the process-wide LiveRecords, which the forwarder uses so a record stays usable
 * after its owner lets go. While a message for the window is inside the forwarder, removal waits
 * and the record's state decides when the link comes off. A 100 ms thread timer finally frees the
 * record, which reaches its owner only through a weak pointer to a slot that the destructor sets
 * to null.
 */
#include "controls/win32/csubclass.h"

#include <commctrl.h>

#include <string>

namespace ctl {

// Per-window state shared by the owner and the forwarder. Its address is both the subclass id and
// the reference data of the link, so it must stay in place until it is released.
struct CSubclass::Record {
  HWND hwnd = nullptr;
  SubclassRecordState state;
  // Tables for the before and after passes, each created with 32 entries.
  MessageTable before{32};
  MessageTable after{32};
  LONG_PTR user = 0;
  bool unicode = true;
  UINT_PTR releaseTimer = 0;
  // Weak reference to the owner's self_ slot; an expired or null slot means there is no owner to
  // call.
  std::weak_ptr<CSubclass*> owner;
  explicit Record(bool destroyOption) : state(destroyOption) {}
};

namespace {

// Records live here until their release timer fires, so a record outlives
// both its CSubclass and the last message that passed through it.
std::map<CSubclass::Record*, std::shared_ptr<CSubclass::Record>>& LiveRecords() {
  static std::map<CSubclass::Record*, std::shared_ptr<CSubclass::Record>> records;
  return records;
}
// Maps a thread timer id to the record that timer will release, since ReleaseRecord gets only the
// id.
std::map<UINT_PTR, CSubclass::Record*>& ReleaseTimers() {
  static std::map<UINT_PTR, CSubclass::Record*> timers;
  return timers;
}

// The timer is killed first so it fires only once, and an id that has already been stopped is
// ignored. The erase drops LiveRecords' hold on the record, which frees it unless a forwarder call
// still holds a copy.
void CALLBACK ReleaseRecord(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  auto& timers = ReleaseTimers();
  auto it = timers.find(id);
  if (it == timers.end()) return;
  CSubclass::Record* record = it->second;
  timers.erase(it);
  LiveRecords().erase(record);
}

void StopReleaseTimer(CSubclass::Record& r) {
  if (r.releaseTimer == 0) return;
  ::KillTimer(nullptr, r.releaseTimer);
  ReleaseTimers().erase(r.releaseTimer);
  r.releaseTimer = 0;
}

void StartReleaseTimer(CSubclass::Record& r) {
  StopReleaseTimer(r);
  // A null window makes a thread timer whose id the system picks. After 100 ms ReleaseRecord frees
  // the record, unless a message stops or restarts the timer before then.
  r.releaseTimer = ::SetTimer(nullptr, 0, 100, &ReleaseRecord);
  if (r.releaseTimer != 0) {
    ReleaseTimers()[r.releaseTimer] = &r;
  } else {
    LiveRecords().erase(&r);  // no timer: nothing is inside the forwarder now
  }
}

// A call of the previous procedure from outside its message. DefSubclassProc
// finds the next link only while the chain is running, so the call travels
// the chain as this private message and our link, once it is reached, makes
// the real call from its place. Links above ours see the private message,
// never the real one.
struct CallPrevious {
  // Only the link of this record makes the call; links of other records pass the message on.
  const CSubclass::Record* record;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  // Set by our link, so the caller can tell a call that was made from a message that never got
  // that far.
  bool reached = false;
};

UINT CallPreviousMessage() {
  // Registered once per process; 0 means registration failed, and the callers test for it.
  static const UINT id = ::RegisterWindowMessageW(L"ZuvoCSubclassCallPrevious");
  return id;
}

}  // namespace

// self_ is a shared slot that holds this. Records keep weak references to it, so they see both a
// destroyed owner and a cleared slot.
CSubclass::CSubclass(ILogSink* sink) : sink_(sink), self_(std::make_shared<CSubclass*>(this)) {}

CSubclass::~CSubclass() {
  ssc_Terminate();
  *self_ = nullptr;  // a message still inside a handler sees the owner gone
}

std::size_t CSubclass::PendingReleases() { return LiveRecords().size(); }

void CSubclass::Log(const char* routine, const std::string& message) {
  const std::string text = SubclassLogText(routine, message);
  // Widens each char to one wchar_t on its own.
  std::wstring wide(text.begin(), text.end());
  ::OutputDebugStringW(wide.c_str());
  // A sink takes the place of the event log; the debugger output is written in both cases.
  if (sink_ != nullptr) {
    sink_->Write(text);
    return;
  }
  if (HANDLE source = ::RegisterEventSourceW(nullptr, L"CSubclass")) {
    const wchar_t* strings[] = {wide.c_str()};
    ::ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
    ::DeregisterEventSource(source);
  }
}

void CSubclass::TrackMouseTracking(HWND hwnd) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);  // 16
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hwnd;
  tme.dwHoverTime = 0;
  ::TrackMouseEvent(&tme);
}

bool CSubclass::ssc_Subclass(HWND hwnd, LONG_PTR lParamUser, std::int32_t nOrdinal, bool bIdeSafety, bool* bUnicode,
                             bool bIsAPIwindow) {
  (void)nOrdinal;
  (void)bIdeSafety;
  if (!::IsWindow(hwnd)) {
    Log("ssc_Subclass", subclass_text::kInvalidWindow);
    return false;
  }
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  if (pid != ::GetCurrentProcessId()) {
    Log("ssc_Subclass", subclass_text::kOtherProcess);
    return false;
  }
  // Set even when the checks below fail, so Lookup then reports an unknown window instead of an
  // uninitialized list.
  listCreated_ = true;
  if (records_.count(hwnd) != 0) {
    Log("ssc_Subclass", subclass_text::kAlreadySubclassed);
    return false;
  }
  auto record = std::make_shared<Record>(bIsAPIwindow);
  record->hwnd = hwnd;
  record->user = lParamUser;
  record->owner = self_;
  // Unicode is reported only when the caller asked for it and the window really is Unicode; the
  // answer is written back through bUnicode.
  bool unicode = bUnicode != nullptr && *bUnicode;
  if (unicode) unicode = ::IsWindowUnicode(hwnd) != FALSE;
  if (bUnicode != nullptr) *bUnicode = unicode;
  record->unicode = unicode;
  // The record's address is the subclass id, so two instances can subclass the same window with
  // separate links.
  if (!::SetWindowSubclass(hwnd, &CSubclass::Forwarder, reinterpret_cast<UINT_PTR>(record.get()),
                           reinterpret_cast<DWORD_PTR>(record.get()))) {
    Log("ssc_Subclass", subclass_text::kSetWindowLongFailed + std::to_string(::GetLastError()));
    return false;
  }
  // Registered only after SetWindowSubclass succeeds; on failure the local shared_ptr frees the
  // record.
  LiveRecords()[record.get()] = record;
  records_[hwnd] = record;
  return true;
}

CSubclass::Record* CSubclass::Lookup(HWND hwnd, bool silent) {
  if (!listCreated_) {
    if (!silent) Log("zMap_VFunction", subclass_text::kNotInitialized);
    return nullptr;
  }
  if (records_.empty()) return nullptr;
  auto it = records_.find(hwnd);
  if (it == records_.end()) {
    if (!silent) Log("zMap_VFunction", subclass_text::kNoSuchWindow);
    return nullptr;
  }
  // A record waiting for removal counts as absent for every caller.
  if (it->second->state.Pending()) return nullptr;
  return it->second.get();
}

void CSubclass::ssc_UnSubclass(HWND hwnd) {
  Record* r = Lookup(hwnd, true);
  if (r == nullptr) return;
  // The tables are cleared and the window leaves records_ at once, so the handler gets no more
  // messages and the window can be subclassed again. The record itself lives on in LiveRecords.
  r->state.RequestRemoval();
  r->before.Clear();
  r->after.Clear();
  records_.erase(hwnd);
  // Otherwise the forwarder removes the link when the last active message exits.
  if (r->state.ActiveCount() == 0) {
    // Not inside one of its messages: our link can go now. Removing only our
    // own link keeps any later subclass of the window working.
    ::RemoveWindowSubclass(r->hwnd, &CSubclass::Forwarder, reinterpret_cast<UINT_PTR>(r));
    StartReleaseTimer(*r);
  }
}

void CSubclass::ssc_Terminate() {
  if (!listCreated_) return;
  // The handles are copied first because ssc_UnSubclass erases from records_.
  std::vector<HWND> windows;
  for (const auto& [hwnd, record] : records_) windows.push_back(hwnd);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) ssc_UnSubclass(*it);
  records_.clear();
  listCreated_ = false;
}

LRESULT CSubclass::ssc_CallOrigWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Record* r = Lookup(hwnd, false);
  if (r == nullptr) return 0;
  const UINT carrier = CallPreviousMessage();
  if (carrier == 0) return 0;
  // SendMessageW is synchronous, so the CallPrevious on the stack stays valid while the chain
  // handles it.
  CallPrevious call{r, uMsg, wParam, lParam};
  ::SendMessageW(hwnd, carrier, reinterpret_cast<WPARAM>(&call), 0);
  // Not reached: a link above ours kept the private message to itself.
  return call.reached ? call.result : 0;
}

void CSubclass::ssc_AddMsg(HWND hwnd, std::int32_t uMsg, std::int32_t when) {
  Record* r = Lookup(hwnd, false);
  if (r == nullptr) return;
  // Each pass named in `when` is tried; a table overflow is logged and the other pass is still
  // tried.
  if ((when & MSG_BEFORE) != 0 && r->before.Add(uMsg) == MessageTable::AddResult::Overflow) {
    Log("zAddMsg", subclass_text::kTableOverflow);
  }
  if ((when & MSG_AFTER) != 0 && r->after.Add(uMsg) == MessageTable::AddResult::Overflow) {
    Log("zAddMsg", subclass_text::kTableOverflow);
  }
}

void CSubclass::ssc_DelMsg(HWND hwnd, std::int32_t when, const std::vector<DelMsgArg>& messages) {
  Record* r = Lookup(hwnd, false);
  if (r == nullptr) return;
  for (std::int32_t m : UsableMessages(messages)) {
    if ((when & MSG_BEFORE) != 0) r->before.Delete(m);
    if ((when & MSG_AFTER) != 0) r->after.Delete(m);
  }
}

void CSubclass::zSet_lParamUser(HWND hwnd, LONG_PTR newValue) {
  if (Record* r = Lookup(hwnd, false)) r->user = newValue;
}

LONG_PTR CSubclass::zGet_lParamUser(HWND hwnd) {
  Record* r = Lookup(hwnd, false);
  return r == nullptr ? 0 : r->user;
}

LRESULT CALLBACK CSubclass::Forwarder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  // The msg != 0 test keeps a failed registration (id 0) from matching message 0.
  if (msg != 0 && msg == CallPreviousMessage()) {
    auto* call = reinterpret_cast<CallPrevious*>(wParam);
    if (call == nullptr || call->record != reinterpret_cast<const Record*>(ref)) {
      return ::DefSubclassProc(hwnd, msg, wParam, lParam);  // another link's call
    }
    call->reached = true;
    // Called from inside the chain with the saved message, so DefSubclassProc reaches the link
    // below ours.
    call->result = ::DefSubclassProc(hwnd, call->msg, call->wParam, call->lParam);
    return 0;
  }
  auto& live = LiveRecords();
  auto found = live.find(reinterpret_cast<Record*>(ref));
  // A released record's link can still see messages; they pass straight through.
  if (found == live.end()) return ::DefSubclassProc(hwnd, msg, wParam, lParam);
  std::shared_ptr<Record> r = found->second;  // stays valid until we return
  // A pending release timer is stopped while the message runs. At the end it is restarted if it
  // had been running and no message is active any more.
  const bool hadTimer = r->releaseTimer != 0;
  StopReleaseTimer(*r);
  // Enter and Exit bracket every message, so the state counts nested messages and can put removal
  // off until the outermost one exits.
  r->state.Enter();
  LRESULT result = 0;
  auto prev = [&]() -> std::intptr_t { return ::DefSubclassProc(hwnd, msg, wParam, lParam); };
  if (r->state.Pending()) {
    result = prev();
  } else {
    std::shared_ptr<CSubclass*> owner = r->owner.lock();
    if (!owner || *owner == nullptr) {
      r->state.LoseCallback();
      result = prev();
    } else {
      try {
        // ForwardMessage uses the two tables to decide when the handler is called around prev;
        // handled and the return value pass through the callback by reference.
        result = ForwardMessage(r->before, r->after, msg, prev, [&](bool before, bool& handled, std::intptr_t& ret) {
          // Read again on each call, because an earlier handler call may have destroyed the owner.
          CSubclass* self = *owner;
          if (self == nullptr) return;  // the handler ended its own CSubclass
          LRESULT lr = ret;
          self->WindowProc(before, handled, lr, hwnd, msg, wParam, lParam, r->user);
          ret = lr;
        });
      } catch (...) {
        // A handler's exception must not cross the window procedure.
      }
    }
  }
  // Exit reports whether the link must come off now, whether the window is to be destroyed, and
  // whether to start the release timer.
  const auto out = r->state.Exit(msg);
  if (out.restore) {
    ::RemoveWindowSubclass(hwnd, &CSubclass::Forwarder, reinterpret_cast<UINT_PTR>(r.get()));
    if (std::shared_ptr<CSubclass*> owner = r->owner.lock(); owner && *owner != nullptr) {
      auto& mine = (*owner)->records_;
      // The owner's entry is dropped only if it still points at this record and not at a newer
      // subclass of the same window.
      if (auto it = mine.find(hwnd); it != mine.end() && it->second == r) mine.erase(it);
    }
    if (out.destroyWindow) ::DestroyWindow(hwnd);
  }
  if (out.startReleaseTimer || (hadTimer && r->state.ActiveCount() == 0)) StartReleaseTimer(*r);
  return result;
}

}  // namespace ctl
