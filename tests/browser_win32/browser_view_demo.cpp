// Shows one page in the built-in browser view for a while, so the Wine test
// script can take a screenshot. Prints "READY" once the page and its images
// are in.   browser_view_demo <url> <seconds> [write-key-help]
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/browser/browser_view.h"

using namespace zuvo::browser;

namespace {

// The event sink notes when the top document completes, which starts the READY countdown, and
// mirrors the page title onto the frame's caption.
class Events : public IBrowserEvents {
 public:
  void OnDocumentComplete(const std::wstring&, int frame) override {
    // Completions of frames inside the page are ignored; only the top document sets the tick.
    if (frame == kTopDocument) completeTick = ::GetTickCount();
  }
  void OnTitleChange(const std::wstring& title) override { ::SetWindowTextW(frame, title.c_str()); }
  HWND frame = nullptr;
  DWORD completeTick = 0;
};

// Page template for the key help; "%SPRITE%" is replaced with the sprite path given as the fourth
// argument before the page is written.
const wchar_t kKeyHelp[] =
    L"<html><head><style>body {background-color: #b6f4f4;} .ico_c_left{background:url(%SPRITE%) no-repeat;}"
    L"</style></head><body scroll=\"no\"><ul class=\"game_keyboard\">"
    L"<li><span class=\"ico_c_left\"></span>向左</li><li><span class=\"ico_c_right\"></span>向右</li>"
    L"<li><span class=\"ico_c_space\"></span>跳跃</li><li><span class=\"ico_key\">J</span>攻击</li>"
    L"<li><span class=\"ico_c_mouseleft\"></span>射击</li></ul></body></html>";

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The URL and the seconds count are both required; a fourth argument is optional.
  if (argc < 3) {
    std::fprintf(stderr, "usage: browser_view_demo <url> <seconds> [key-help sprite path]\n");
    return 2;
  }
  WNDCLASSW wc{};
  // The frame needs no handling of its own, so the default window procedure serves it and the view
  // lives inside it as a child.
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BrowserViewDemo";
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  ::RegisterClassW(&wc);
  HWND frame = ::CreateWindowExW(0, wc.lpszClassName, L"browser view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 820,
                                 620, nullptr, nullptr, wc.hInstance, nullptr);
  RECT client;
  ::GetClientRect(frame, &client);
  // The view is sized to the frame's client area once, at creation; later resizing of the frame
  // does not reach it.
  BrowserViewOptions options;
  options.bounds = client;
  auto view = CreateBrowserView(frame, options);
  Events events;
  events.frame = frame;
  view->SetEvents(&events);
  if (argc >= 4) {  // the Flash tab's way: blank page, then a written document
    std::wstring page = kKeyHelp;
    // Replaces the eight characters of "%SPRITE%" with the path argument.
    page.replace(page.find(L"%SPRITE%"), 8, argv[3]);
    view->Navigate(L"about:blank ");
    view->DocumentOpen();
    view->DocumentWriteLine(page);
    view->DocumentClose();
    // The written document is counted as complete at once, without waiting for an
    // OnDocumentComplete.
    events.completeTick = ::GetTickCount();
  } else {
    view->Navigate(argv[1]);
  }
  // The deadline in milliseconds comes from the seconds argument; a non-numeric value reads as 0
  // and ends the loop at once.
  DWORD end = ::GetTickCount() + static_cast<DWORD>(_wtoi(argv[2])) * 1000;
  bool ready = false;
  // Each pass waits at most 50 ms for input and then drains the queue. The view's messages get
  // delivered while the clock and the READY condition are rechecked several times a second.
  while (::GetTickCount() < end) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // READY is printed once, 1.5 s after completion, which gives images and later loads time to
    // arrive before the screenshot.
    if (!ready && events.completeTick && ::GetTickCount() - events.completeTick > 1500) {
      ready = true;
      std::printf("READY\n");
      std::fflush(stdout);
    }
  }
  // The view is destroyed while its parent window still exists.
  view.reset();
  ::DestroyWindow(frame);
  // The exit code is 0 only when READY was printed within the given time.
  return ready ? 0 : 1;
}
