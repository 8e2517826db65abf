/*
 * Test hooks driven by environment variables. In builds with a browser, pages register their views
 * by window handle, and "click" lines are run against the visible page. A message-only window
 * polls the command file every 200 ms, so StartTestCommands must be called on a thread that pumps
 * messages. Timing and page lines go to the event log.
 */
#include "client/win32/services/test_hooks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "common/win32/test_log.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

#if ZUVO_HAVE_BROWSER
std::map<HWND, ViewGetter>& Pages() {
  static std::map<HWND, ViewGetter> pages;
  return pages;
}

// The selected page: pages overlap in their container and the selected one
// is on top, so the first registered visible page in z-order.
zuvo::browser::IBrowserView* SelectedView() {
  if (Pages().empty()) return nullptr;
  HWND container = ::GetParent(Pages().begin()->first);
  // The container is taken from the first registered page. Only the topmost visible child decides:
  // when it is not a registered page, the result is null rather than the next page down.
  for (HWND w = ::GetTopWindow(container); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(w)) continue;
    auto it = Pages().find(w);
    return it != Pages().end() ? it->second() : nullptr;
  }
  return nullptr;
}

void Click(const std::wstring& text) {
  if (zuvo::browser::IBrowserView* view = SelectedView()) {
    const auto links = view->Links();
    for (std::size_t i = 0; i < links.size(); ++i) {
      if (links[i].text != text) continue;
      LogTiming(L"click");
      LogEvent(L"click " + text);
      if (!view->ClickLink(static_cast<int>(i))) LogEvent(L"click-failed " + text);
      return;
    }
  }
  LogEvent(L"click-missing " + text);
}
#endif

std::wstring gCommandFile;
std::size_t gLinesDone = 0;
constexpr UINT_PTR kPollTimer = 1;

// The whole file is read again on each tick, and only lines past gLinesDone are run, so a test may
// append commands while the program runs. Lines other than "click <text>" are consumed and
// ignored.
void Poll() {
  std::ifstream in(std::filesystem::path(gCommandFile), std::ios::binary);
  if (!in) return;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  while (gLinesDone < lines.size()) {
    const std::wstring command = ToWide(Utf8ToUtf16(lines[gLinesDone++]));
#if ZUVO_HAVE_BROWSER
    if (command.rfind(L"click ", 0) == 0) Click(command.substr(6));
#else
    (void)command;
#endif
  }
}

LRESULT CALLBACK PollProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER && w == kPollTimer) {
    try {
      // Exceptions are swallowed because they must not cross the window procedure, and the timer
      // keeps firing.
      Poll();
    } catch (...) {
    }
    return 0;
  }
  return ::DefWindowProcW(h, m, w, l);
}

}  // namespace

#if ZUVO_HAVE_BROWSER
void RegisterLinkPage(HWND page, ViewGetter view) { Pages()[page] = std::move(view); }
void UnregisterLinkPage(HWND page) { Pages().erase(page); }

void LogCompletedPage(const std::wstring& page, const std::wstring& url, zuvo::browser::IBrowserView* view) {
  if (!EventLogOn()) return;
  LogEvent(page + L" complete " + url);
  if (!view) return;
  for (const auto& link : view->Links()) LogEvent(page + L" link " + link.text + L"|" + link.href);
}
#endif

void LogTiming(const std::wstring& what) {
  LARGE_INTEGER now{}, freq{};
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&freq);
  // Milliseconds since the counter's origin: with now = 30,000,000 and freq = 10,000,000 the text
  // is "3000.0".
  const double ms = static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
  wchar_t text[32];
  swprintf(text, 32, L"%.1f", ms);
  LogEvent(L"timing " + what + L" " + text);
}

void StartTestCommands() {
  wchar_t buf[MAX_PATH * 2];
  const DWORD n = ::GetEnvironmentVariableW(L"ZUVO_TEST_COMMANDS", buf, MAX_PATH * 2);
  // Zero means the variable is unset. A result of at least the buffer size is the length needed,
  // so an over-long path turns the hooks off.
  if (n == 0 || n >= MAX_PATH * 2) return;
  gCommandFile.assign(buf, n);
  WNDCLASSW wc{};
  wc.lpfnWndProc = PollProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZuvoTestCommands";
  ::RegisterClassW(&wc);
  HWND h = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (h) ::SetTimer(h, kPollTimer, 200, nullptr);
}

int TestStallTimeoutMs() {
  wchar_t value[16] = {};
  const DWORD n = ::GetEnvironmentVariableW(L"ZUVO_TEST_STALL_MS", value, 16);
  if (n == 0 || n >= 16) return 0;
  try {
    return std::max(0, std::stoi(value));
  } catch (...) {
    return 0;
  }
}

}  // namespace zuvo::client
