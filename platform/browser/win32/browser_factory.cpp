// Chooses the browser engine once per process and makes views of it.
#include <cstdlib>
#include <mutex>

#include "platform/browser/browser_view.h"
#include "platform/browser/win32/render_check.h"

namespace zuvo::browser {
namespace {

bool EnvEquals(const wchar_t* name, const wchar_t* value) {
  wchar_t buffer[32] = {};
  // Case-insensitive match; an unset variable or a value too long for the 32-character buffer
  // counts as no match.
  DWORD n = ::GetEnvironmentVariableW(name, buffer, 32);
  return n > 0 && n < 32 && ::lstrcmpiW(buffer, value) == 0;
}

}  // namespace

BrowserEngine ChosenBrowserEngine() {
  // Decided once per process in a static initialiser; the environment variable overrides the
  // render check.
  static BrowserEngine engine = [] {
    if (EnvEquals(L"ZUVO_BROWSER_ENGINE", L"builtin")) return BrowserEngine::kBuiltIn;
    if (EnvEquals(L"ZUVO_BROWSER_ENGINE", L"platform")) return BrowserEngine::kPlatform;
    return PlatformBrowserRenders() ? BrowserEngine::kPlatform : BrowserEngine::kBuiltIn;
  }();
  return engine;
}

std::unique_ptr<IBrowserView> CreateBrowserView(HWND parent, const BrowserViewOptions& options) {
  if (ChosenBrowserEngine() == BrowserEngine::kPlatform) {
    // Falls back to the built-in view when no platform view can be made.
    if (auto view = CreatePlatformBrowserView(parent, options)) return view;
  }
  return CreateBuiltInBrowserView(parent, options);
}

}  // namespace zuvo::browser
