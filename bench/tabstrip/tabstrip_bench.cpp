// Times the tab strip's two repaint paths with 20 tabs: the full repaint
// (background, every tab, copy to the window) and the hover repaint (the tab
// area recomposed over the kept background when the hovered tab changes).
// Run it from a folder with the skin and stbimage.dll (bench/tabstrip/run.sh).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/win32/control_window.h"
#include "controls/win32/utab.h"

namespace {

using namespace ctl;

class BenchPage final : public ITabForm {
 public:
  BenchPage() {
    hwnd_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~BenchPage() {
    if (item_ && item_->Form() == this) item_->ForgetForm();
    if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  }
  WindowHandle hWnd() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void Initialize(IuTab&, const std::shared_ptr<CTabItem>& item) override { item_ = item; }
  void Unload() override { item_.reset(); }

 private:
  HWND hwnd_ = nullptr;
  std::shared_ptr<CTabItem> item_;
};

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? _wtoi(argv[1]) : 400;
  const int tabs = 20;
  const int width = 2400;  // every tab keeps its standard 108 px

  HWND host = ::CreateWindowExW(0, L"STATIC", L"tabstrip bench", WS_POPUP | WS_VISIBLE, 0, 0, width, 100, nullptr,
                                nullptr, nullptr, nullptr);
  auto strip = uTab::Create(host, 0, 0, width);
  if (!strip) {
    std::printf("could not create the tab strip\n");
    return 1;
  }
  std::vector<std::unique_ptr<BenchPage>> pages;
  for (int i = 0; i < tabs; ++i) {
    pages.push_back(std::make_unique<BenchPage>());
    const std::string caption = "Tab " + std::to_string(i + 1);
    strip->TabItems().Add(std::u16string(caption.begin(), caption.end()), *pages.back());
  }
  strip->LockReDraw(false);
  Pump();

  const bool skinFound =
      ::GetFileAttributesW((ProgramFolder() + L"stbimage.dll").c_str()) != INVALID_FILE_ATTRIBUTES &&
      ::GetFileAttributesW((ProgramFolder() + L"Skin\\DefaultSkin\\MainMenu.png").c_str()) != INVALID_FILE_ATTRIBUTES;

  // Warm up both paths once.
  strip->Refresh();
  HWND window = reinterpret_cast<HWND>(strip->hWnd());
  const int y = 12;
  const int xA = 40 + 14 + 108 * 3 + 50;
  const int xB = 40 + 14 + 108 * 4 + 50;
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(xA, y));

  double t0 = Now();
  for (int i = 0; i < rounds; ++i) strip->Refresh();
  const double full = (Now() - t0) / rounds;

  t0 = Now();
  for (int i = 0; i < rounds; ++i) {
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM((i % 2) ? xA : xB, y));
  }
  const double hover = (Now() - t0) / rounds;

  // The composition alone, without the copy to the window and the mouse
  // tracking that a real mouse move also costs.
  t0 = Now();
  for (int i = 0; i < rounds; ++i) strip->RedrawAll(false);
  const double fullCompose = (Now() - t0) / rounds;
  const Box twoTabs{14 + 108 * 3 - 14, 0, 2 * 108 + 14, strip->StripHeight()};
  t0 = Now();
  for (int i = 0; i < rounds; ++i) strip->PaintTabs(false, twoTabs);
  const double hoverCompose = (Now() - t0) / rounds;

  std::printf("tab strip repaint, %d tabs, %d x %d px, %d rounds, skin %s\n", tabs, width, strip->StripHeight(),
              rounds, skinFound ? "PNG via stbimage.dll" : "missing (nothing drawn from art)");
  std::printf("                      full      hover   hover/full\n");
  std::printf("end to end (us)  : %8.1f   %8.1f   %.3f   (mouse move message, copy to the window)\n", full * 1e6,
              hover * 1e6, full > 0 ? hover / full : 0.0);
  std::printf("composition (us) : %8.1f   %8.1f   %.3f   (off-screen buffers only)\n", fullCompose * 1e6,
              hoverCompose * 1e6, fullCompose > 0 ? hoverCompose / fullCompose : 0.0);

  strip.reset();
  pages.clear();
  ::DestroyWindow(host);
  return 0;
}
