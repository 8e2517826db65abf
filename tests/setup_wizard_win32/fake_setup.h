#pragma once
// The wizard frame over a fake engine, shared by the Wine tests of the
// frame, the document pages and the folder dialog.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/win32/wide.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/script/script_keys.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/wizard_controls.h"

namespace zuvo::setup::wizard_test {
namespace k = keys;

// The frame over a fake engine: a script with the given pages enabled and
// components, answers for the question box, and an install of our choosing.
struct FakeSetup {
  TCompileInfo script;
  TINSTALL_PROCESS_PARMS parms;
  LanguageTexts texts;
  WizardContext ctx;
  std::vector<std::wstring> infos, questions;
  std::vector<bool> answers;  // consumed in order; false when empty
  std::function<void(IInstallProgress*)> install = [](IInstallProgress*) {};

  explicit FakeSetup(std::initializer_list<const char16_t*> pages) {
    script.AddSetting(u"", k::kProductName, u"Zuvo测试", kSettingGlobal);
    for (const char16_t* page : pages) script.AddSetting(page, u"", u"", kSettingPageEnabled);
    parms.installFolder = u"C:\\windows\\temp\\zuvo wizard test";
    ctx.script = &script;
    ctx.parms = &parms;
    ctx.texts = &texts;
    ctx.env = [](std::u16string_view) { return std::u16string(); };
    ctx.runInstall = [this](IInstallProgress* p) { install(p); };
    ctx.findInRegistry = [](const TCOMPILE_INSSEARCH_PARMS&) { return std::u16string(); };
    ctx.findOnDisk = [](const TCOMPILE_INSSEARCH_PARMS&, const SearchProgress&) { return std::u16string(); };
    ctx.quit = [] {};
    ctx.showInfo = [this](const std::wstring& t) { infos.push_back(t); };
    ctx.askYesNo = [this](const std::wstring& t) {
      questions.push_back(t);
      if (answers.empty()) return false;
      const bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    ctx.openWebLink = [](const std::wstring&) {};
  }
};

inline BOOL CALLBACK Collect(HWND w, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}

inline std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> out;
  ::EnumChildWindows(root, Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

// A control with this text whose own visible flag is set (the frame itself
// is hidden once its modal loop has ended).
inline HWND FindVisibleText(HWND root, const std::wstring& text) {
  for (HWND w : Descendants(root))
    if (WindowText(w) == text && (::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) return w;
  return nullptr;
}

inline void Post(HWND frame, std::initializer_list<WPARAM> commands) {
  for (WPARAM c : commands) ::PostMessageW(frame, WM_COMMAND, c, 0);
}

// Runs `step` every 50 ms on this thread, inside whatever message loop is
// running (the frame's, a dialog's), until it returns true.
class EveryTick {
 public:
  explicit EveryTick(std::function<bool()> step) : step_(std::move(step)) {
    Current() = this;
    id_ = ::SetTimer(nullptr, 0, 50, &EveryTick::Fire);
  }
  ~EveryTick() {
    if (id_) ::KillTimer(nullptr, id_);
    Current() = nullptr;
  }
  EveryTick(const EveryTick&) = delete;
  EveryTick& operator=(const EveryTick&) = delete;

 private:
  static EveryTick*& Current() {
    static EveryTick* current = nullptr;
    return current;
  }
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
    EveryTick* self = Current();
    if (!self || self->running_ || !self->id_) return;
    self->running_ = true;  // a step may open a modal loop that ticks again
    const bool done = self->step_();
    self->running_ = false;
    if (done && self->id_) {
      ::KillTimer(nullptr, self->id_);
      self->id_ = 0;
    }
  }
  std::function<bool()> step_;
  UINT_PTR id_ = 0;
  bool running_ = false;
};

inline std::wstring ClassName(HWND w) {
  wchar_t name[128] = {};
  ::GetClassNameW(w, name, 128);
  return name;
}

inline HWND ChildById(HWND parent, int id) {
  for (HWND w : Descendants(parent))
    if (::GetDlgCtrlID(w) == id) return w;
  return nullptr;
}

// Ids are unique per kind only (a label and OK may both be 1).
inline HWND ButtonById(HWND parent, int id) {
  for (HWND w : Descendants(parent))
    if (::GetDlgCtrlID(w) == id && ClassName(w) == L"Button") return w;
  return nullptr;
}

inline HWND ChildByClass(HWND parent, const wchar_t* cls) {
  for (HWND w : Descendants(parent))
    if (ClassName(w) == cls) return w;
  return nullptr;
}

// Pixels of a window as the screen shows them, 32-bit top-down rows.
struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> bgr;
  // Pixels darker than a light background (text ink) left of column `right`.
  int DarkCount(int right) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < right && x < width; ++x) {
        const std::uint32_t p = bgr[static_cast<std::size_t>(y) * width + x];
        n += ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 3 * 128;
      }
    return n;
  }
};

inline ScreenPixels CaptureWindow(HWND window) {
  ScreenPixels out;
  RECT rc;
  ::GetWindowRect(window, &rc);
  out.width = rc.right - rc.left;
  out.height = rc.bottom - rc.top;
  if (out.width <= 0 || out.height <= 0) return out;
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = out.width;
  bi.bmiHeader.biHeight = -out.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, out.width, out.height, screen, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  out.bgr.assign(p, p + static_cast<std::size_t>(out.width) * out.height);
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return out;
}

}  // namespace zuvo::setup::wizard_test
