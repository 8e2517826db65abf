/*
 * Hooks a borderless form so that each of its messages reaches cSetStyle before the form's own
 * procedure, and turns those messages into edge resizing, maximise and restore, and notices.
 * cFormSubclass keeps one record per hooked window in its own vector and also in a set shared by
 * the whole process. The forwarder finds its record in that set by the reference data, counts the
 * calls that are running inside it, and frees it only when none is. cSetStyle passes mouse and
 * capture messages to a ResizeMachine, which calls back into the outline and move methods.
 * Maximising saves the window rectangle in twips, and restoring reads it back from there.
 */
#include "controls/win32/set_style.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

#include "controls/core/rounding.h"

namespace ctl {

// ---- cFormSubclass ----

struct cFormSubclass::Record {
  HWND hwnd = nullptr;  // 0: a free record
  // Messages handed to MsgCome before the form's procedure; AddWindowMsgs fills it with
  // kAllMessages.
  MessageTable before{0};
  // Messages handed to MsgCome after DefSubclassProc; it is cleared together with before.
  MessageTable after{0};
  // Set to null once the cFormSubclass is destroyed; the forwarder then skips the handlers and
  // only passes the message on.
  cFormSubclass* owner = nullptr;
  // The number of Forwarder calls running inside this record, so that a record reached again from
  // within a handler is not freed under a running call.
  int active = 0;
  // Set by the destructor when a call was running; the outermost Forwarder call then removes the
  // subclass and frees the record when it returns.
  bool removing = false;
};

namespace {
// Owns every live record. Forwarder holds its own shared_ptr to the record for the length of a
// call, so erasing the record from this set during that call does not free it yet.
std::set<std::shared_ptr<cFormSubclass::Record>>& FormRecords() {
  static std::set<std::shared_ptr<cFormSubclass::Record>> records;
  return records;
}
}  // namespace

// Detaches every record from this object. Records with no call running are unhooked and dropped
// from the set at once; busy ones are only marked and left for Forwarder. Free records have no
// subclass and need nothing more.
cFormSubclass::~cFormSubclass() {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    Record& r = **it;
    r.owner = nullptr;
    r.before.Clear();
    r.after.Clear();
    if (r.hwnd == nullptr) continue;
    if (r.active == 0) {
      ::RemoveWindowSubclass(r.hwnd, &cFormSubclass::Forwarder, reinterpret_cast<UINT_PTR>(&r));
      FormRecords().erase(*it);
    } else {
      r.removing = true;  // freed when the message inside it returns
    }
  }
}

// Reuses the last added record that is free and idle before making a new one. The record's address
// serves as both the subclass id and the reference data, which is how Forwarder finds it. Each
// call adds its own subclass.
bool cFormSubclass::AddWindowMsgs(HWND hwnd) {
  std::shared_ptr<Record> record;
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if ((*it)->hwnd == nullptr && (*it)->active == 0) {
      record = *it;
      break;
    }
  }
  if (!record) {
    record = std::make_shared<Record>();
    records_.push_back(record);
  }
  record->hwnd = hwnd;
  record->owner = this;
  record->before.Add(kAllMessages);
  // A reused record may still be in the set, and inserting it again then has no effect. Membership
  // in the set is what makes Forwarder accept the record.
  FormRecords().insert(record);
  ::SetWindowSubclass(hwnd, &cFormSubclass::Forwarder, reinterpret_cast<UINT_PTR>(record.get()),
                      reinterpret_cast<DWORD_PTR>(record.get()));
  return true;
}

// Looks the reference pointer up in the set instead of following it, so a message that arrives
// after the record was erased falls through to DefSubclassProc.
LRESULT CALLBACK cFormSubclass::Forwarder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  std::shared_ptr<Record> r;
  for (const auto& candidate : FormRecords()) {
    if (candidate.get() == reinterpret_cast<Record*>(ref)) {
      r = candidate;
      break;
    }
  }
  if (!r) return ::DefSubclassProc(hwnd, msg, wParam, lParam);
  // Raised before any handler runs, so a destructor called from inside a handler only marks the
  // record.
  ++r->active;
  LRESULT result = 0;
  bool handled = false;
  // The handlers get copies of the message: what they change there goes nowhere.
  auto notify = [&](bool before, bool& handledFlag) {
    HWND h = hwnd;
    UINT m = msg;
    WPARAM w = wParam;
    LPARAM l = lParam;
    r->owner->MsgCome(before, handledFlag, result, h, m, w, l);
  };
  // If a before-handler sets handled, the form's procedure and the after-handlers are skipped, and
  // the result is whatever the handler left in it (0 unless it set one).
  try {
    if (r->owner != nullptr && r->before.Holds(msg)) notify(true, handled);
    if (!handled) {
      result = ::DefSubclassProc(hwnd, msg, wParam, lParam);
      if (r->owner != nullptr && r->after.Holds(msg)) {
        // After-handlers cannot stop anything; their handled flag is thrown away.
        bool afterHandled = false;
        notify(false, afterHandled);
      }
    }
  } catch (...) {
    // Nothing crosses the window procedure.
  }
  --r->active;
  // After WM_NCDESTROY the window is gone, so the subclass is removed and the record is cleared,
  // which lets AddWindowMsgs reuse it once it is idle.
  if (msg == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, &cFormSubclass::Forwarder, reinterpret_cast<UINT_PTR>(r.get()));
    r->hwnd = nullptr;  // the record is free for the next window
    r->before.Clear();
    r->after.Clear();
  }
  // The owner was destroyed during a call; the last call to return finishes the removal the
  // destructor put off, while r keeps the record alive until the return.
  if (r->active == 0 && r->removing) {
    if (r->hwnd != nullptr) ::RemoveWindowSubclass(r->hwnd, &cFormSubclass::Forwarder, reinterpret_cast<UINT_PTR>(r.get()));
    FormRecords().erase(r);
  }
  return result;
}

// ---- cSetStyle ----

namespace {
// The default source for cSetStyle::workArea: the desktop work area in screen pixels, as
// SPI_GETWORKAREA reports it.
Edges WorkArea() {
  RECT r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {r.left, r.top, r.right, r.bottom};
}

// Maps the code from CursorForEdge to a system sizing cursor; any other code gives the arrow.
LPCWSTR CursorId(std::int32_t pointer) {
  switch (pointer) {
    case 7: return IDC_SIZENS;
    case 6: return IDC_SIZENESW;
    case 9: return IDC_SIZEWE;
    case 8: return IDC_SIZENWSE;
    default: return IDC_ARROW;
  }
}
}  // namespace

// The smallest size defaults to the system's minimum tracking size. Only before-notifications
// reach OnMessage, and this handler never sets handled, so the form's own procedure still sees
// every message.
cSetStyle::cSetStyle() : subclass_(std::make_unique<cFormSubclass>()) {
  workArea = &WorkArea;
  resize_.SetMinSize({::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)});
  subclass_->MsgCome.connect([this](bool before, bool&, LRESULT&, HWND& h, UINT& m, WPARAM& w, LPARAM& l) {
    if (before) OnMessage(before, h, m, w, l);
  });
}

// Resetting subclass_ runs ~cFormSubclass, which unhooks the form, or puts that off while a
// message is being handled; DeleteWindowMsg itself changes nothing.
cSetStyle::~cSetStyle() {
  resize_.Cancel(*this);
  if (subclass_) subclass_->DeleteWindowMsg(hwnd_);
  subclass_.reset();
}

void cSetStyle::SetWindowStyle(HWND hwnd) {
  hwnd_ = hwnd;
  // WS_SYSMENU | WS_MINIMIZEBOX and no frame. Visibility and child
  // clipping are kept: dropping them would hide a shown form or let the
  // form paint over its own controls.
  LONG style = 0xA0000;
  style |= ::GetWindowLongW(hwnd, GWL_STYLE) & (WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  ::SetWindowLongW(hwnd, GWL_STYLE, style);
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Hooking comes last, after the new frame is applied.
  subclass_->AddWindowMsgs(hwnd);
}

Edges cSetStyle::CurrentWindowRect() const {
  RECT r{};
  ::GetWindowRect(hwnd_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// Returns the new state, and without a window only reports the current one. Restoring divides the
// saved twips back to pixels using integer division: with kTwipsPerPixel 15, a left edge of 1500
// twips gives 100 px.
bool cSetStyle::CallWindowStateChange() {
  if (hwnd_ == nullptr) return maximised_;
  if (maximised_) {
    MoveWindowTo({restoreTwips_.left / kTwipsPerPixel, restoreTwips_.top / kTwipsPerPixel,
                  restoreTwips_.right / kTwipsPerPixel, restoreTwips_.bottom / kTwipsPerPixel});
    maximised_ = false;
  } else {
    const Edges now = CurrentWindowRect();
    restoreTwips_ = {PxToTwips(now.left), PxToTwips(now.top), PxToTwips(now.right), PxToTwips(now.bottom)};
    MoveWindowTo(MaximisedRect(workArea()));
    maximised_ = true;
  }
  return maximised_;
}

// Only messages of the styled form count. Mouse positions come from GetCursorPos in screen
// coordinates rather than from lParam, to match the screen rectangle that GetWindowRect returns.
void cSetStyle::OnMessage(bool, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd != hwnd_) return;
  POINT pt{};
  switch (msg) {
    case WM_LBUTTONDOWN:
      ::GetCursorPos(&pt);
      (void)resize_.Press({pt.x, pt.y}, CurrentWindowRect(), maximised_, *this);
      break;
    case WM_MOUSEMOVE: {
      ::GetCursorPos(&pt);
      // The left-button state is read from wParam, so a drag goes on only while the button is held
      // down.
      const auto out = resize_.Move({pt.x, pt.y}, CurrentWindowRect(), (wParam & MK_LBUTTON) != 0, maximised_, *this);
      // Sets the sizing cursor for the edge and reports the edge to MouseSize listeners.
      if (out.raiseMouseSize) {
        ::SetCursor(::LoadCursorW(nullptr, CursorId(CursorForEdge(out.edge))));
        MouseSize(out.edge);
      }
      break;
    }
    case WM_LBUTTONUP:
      resize_.Release(*this);
      break;
    // Losing capture to another window ends a resize; capture moving to the form itself does not.
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd_) resize_.Cancel(*this);
      break;
    case WM_CANCELMODE:
      resize_.Cancel(*this);
      break;
    case WM_SETTINGCHANGE: {
      // A SettingChange handler may destroy this object, so the watch is checked before any member
      // is touched again.
      const auto watch = alive_.watch();
      SettingChange();
      if (!Liveness::Alive(watch)) return;
      // A maximised form that is not minimised is fitted again to the work area, which a settings
      // change may have moved.
      if (!::IsIconic(hwnd_) && maximised_) MoveWindowTo(MaximisedRect(workArea()));
      break;
    }
    case WM_SYSCOMMAND:
      // Only SC_CLOSE is reported; because handled is never set, the message still reaches the
      // form's procedure.
      if (wParam == SC_CLOSE) CloseClick();
      break;
    default:
      break;
  }
}

// Outline drawing uses a screen DC, and the mouse is captured so that drag messages keep coming in
// outside the form.
void cSetStyle::BeginOutline() {
  screenDc_ = ::GetDC(nullptr);
  ::SetCapture(hwnd_);
}

// DrawFocusRect draws with XOR, so drawing the same rectangle twice erases it.
void cSetStyle::DrawOutline(const Edges& e) {
  if (screenDc_ == nullptr) return;
  RECT r{e.left, e.top, e.right, e.bottom};
  ::DrawFocusRect(screenDc_, &r);
}

// Releases capture only if this form still holds it, so another window's capture is left alone.
void cSetStyle::EndOutline() {
  if (screenDc_ != nullptr) ::ReleaseDC(nullptr, screenDc_);
  screenDc_ = nullptr;
  if (::GetCapture() == hwnd_) ::ReleaseCapture();
}

// The edges are screen coordinates; MoveWindow takes width and height and repaints the window.
void cSetStyle::MoveWindowTo(const Edges& r) { ::MoveWindow(hwnd_, r.left, r.top, r.Width(), r.Height(), TRUE); }

// Gives TaskbarHeightTwips the screen height in twips and the bottom of the work area in pixels.
std::int16_t GetTaskbarHeight() {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return TaskbarHeightTwips(PxToTwips(::GetSystemMetrics(SM_CYSCREEN)), kTwipsPerPixel, work.bottom);
}

}  // namespace ctl
