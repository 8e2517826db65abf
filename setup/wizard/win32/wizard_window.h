#pragma once
// The plumbing the wizard's windows share: class registration, the window
// procedure of an object, the modal loop, and the picture under a label.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "common/win32/window_object.h"
#include "setup/wizard/win32/page_picture.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

// Registers the class unless it exists.
void RegisterWindowClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background = nullptr);

// The procedure of a window serving a T (the CreateWindowEx parameter):
// T::Handle(hwnd, msg, wp, lp). No exception leaves it.
template <typename T>
LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  T* self = WindowObject<T>(hwnd, msg, lp);
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  try {
    return self->Handle(hwnd, msg, wp, lp);
  } catch (const std::exception& e) {
    LogEvent(L"setup: window handler failed: " + ToWide(Utf8ToUtf16(e.what())));
    return 0;
  }
}

// Runs the messages of a modal window until `done` holds or WM_QUIT comes
// (posted again for the caller's loop); Tab, Enter, Esc and mnemonics go
// through IsDialogMessage. The owner is disabled meanwhile.
void RunModalLoop(HWND window, HWND owner, const bool& done);

// Destroys a top-level window without the wait Wine (with no window manager)
// makes when a shown captioned window is hidden: about 2 s for a manager's
// answer that never comes. The window is marked hidden first, so destroying
// it only removes it; what lay beneath is then repainted. `beforeDestroy`
// runs while it is marked hidden (to free what lives in it without repaints).
void DestroyTopLevelNow(HWND window, const std::function<void()>& beforeDestroy = {});

// "setup: timing <what> <ms>": milliseconds since this process was created
// (GetProcessTimes), for the start-up benchmark.
void LogTiming(const wchar_t* what);
// The same for a small step: kept in memory until the next event is written.
void NoteTiming(const std::wstring& what);

// A container's answer to kMsgPaintBackdrop: the form colour, and the
// picture drawn as it lies under the child.
void PaintPictureBackdrop(HWND container, HWND child, HDC dc, const PagePicture* picture);

}  // namespace zuvo::setup
