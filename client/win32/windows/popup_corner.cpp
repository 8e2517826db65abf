// RightRada: the corner pop-up over the taskbar with the news page.
#include <memory>

#include "client/core/main_frame_rules.h"
#include "client/core/url_builders.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/form_window.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/chrome/skin_button.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {

namespace {
// Shows one topmost news pop-up that never takes focus, placed by PopupPlacement from the screen
// width and the bottom of the work area, and closed by its own timer after kPopupLifeMs.
// ShowCornerPopup keeps at most one in gPopup and makes a new one only when none has a live
// window; CloseCornerPopup frees it at any time.
constexpr int kWidth = 310, kHeight = 200;
constexpr UINT_PTR kTimerClose = 1;

class RightRada final : public FormWindow {
 public:
  bool Load(MainFrm& main) {
    // Not owned by the main window: it must stay when the main window hides.
    if (!CreateForm(nullptr, kWidth, kHeight, 0, 0, L"RightDwon_bg.bmp", WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                    L"Zuvo盒子 新闻"))
      return false;
    (void)main;
    // Taken before the topmost show so that focus can be handed back to the window the user was
    // in.
    HWND previous = ::GetForegroundWindow();
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const PopupPosition p = PopupPlacement(::GetSystemMetrics(SM_CXSCREEN), work.bottom, kWidth, kHeight);
    ::SetWindowPos(hwnd_, nullptr, p.left, p.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, 0x53);  // no size, no move, no activation, show
    if (previous) ::SetForegroundWindow(previous);
    W_Close = MakeSkinButton(hwnd_, kWidth - 26, 4, {L"pop_close.bmp", u"", 20, 18}, [this] { CloseSoon(); });
    const RECT pageRect{4, 26, kWidth - 4, kHeight - 4};
    if (wb_.Create(hwnd_, pageRect, true)) wb_.Navigate(ToWide(SubMain::GetNewsUrl()));
    ::SetTimer(hwnd_, kTimerClose, kPopupLifeMs, nullptr);
    return true;
  }

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIMER && wParam == kTimerClose) {
      Close();
      return 0;
    }
    // Clicks on the pop-up do not activate it, so the user's window keeps the keyboard.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return FormWindow::Handle(msg, wParam, lParam);
  }
  void PaintForm(HDC dc) override {
    // With a background image the title text is not drawn; the white title is only the fallback
    // when the image is absent.
    if (background_) return;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = ::SelectObject(dc, UiFont(12, true));
    RECT r{8, 4, kWidth - 30, 24};
    ::DrawTextW(dc, L"Zuvo盒子 新闻", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
  }

 private:
  std::unique_ptr<ctl::iButton> W_Close;
  BrowserPage wb_;
};

std::unique_ptr<RightRada> gPopup;
}  // namespace

void ShowCornerPopup(MainFrm& main) {
  // A pop-up still showing is left alone; one whose window is gone is replaced.
  if (gPopup && gPopup->hWnd()) return;
  gPopup = std::make_unique<RightRada>();
  // A pop-up that failed to load is freed at once, and only a shown one is logged.
  if (!gPopup->Load(main)) gPopup.reset();
  else LogEvent(L"popup");
}

void CloseCornerPopup() { gPopup.reset(); }

}  // namespace zuvo::client
