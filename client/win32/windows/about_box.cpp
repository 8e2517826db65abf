// About: the product line, the maker's lines and the site link.
#include <memory>

#include "client/core/settings.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/form_window.h"
#include "client/win32/services/launch_process.h"
#include "client/win32/windows/main_dialog.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/chrome/skin_button.h"
#include "client/win32/chrome/skin_image.h"
#include "common/win32/handles.h"
#include "wide.h"

namespace zuvo::client {

namespace {
// Shared by painting and by both hit tests, so moving the link means changing only this rectangle.
const RECT kLinkRect{110, 160, 400, 180};
struct CursorTraits {  // a cursor loaded from a file (not shared)
  static HCURSOR Invalid() { return nullptr; }
  static bool Valid(HCURSOR h) { return h != nullptr; }
  // DestroyCursor suits only the file-loaded cursor, so the shared system hand from LoadCursorW is
  // never stored in linkCursor_.
  static void Close(HCURSOR h) { ::DestroyCursor(h); }
};

class About final : public MainDialog {
 public:
  using MainDialog::MainDialog;
  bool Load() override {
    if (!CreateForm(main_.hWnd(), 419, 256, TwipsToPixels(2860), TwipsToPixels(2650), L"About_bg.gif", 0, L"关于我们")) return false;
    // The close button sits 30 px in from the right of the 419-px form (x = 389). The OK button is
    // centred at (419 - 75) / 2 = 172, 40 px above the bottom (y = 216).
    W_Close = MakeSkinButton(hwnd_, 419 - 30, 6, {L"pop_close.bmp", u"", 20, 18}, [this] { CloseSoon(); });
    Btn_Close = MakeSkinButton(hwnd_, (419 - 75) / 2, 256 - 40, {L"btn75_23.bmp", u"确 定", 75, 23}, [this] { CloseSoon(); });
    // The skin's hand cursor over the link; the system's hand without it.
    linkCursor_.reset(static_cast<HCURSOR>(
        ::LoadImageW(nullptr, SkinPath(L"Cur\\harrow.cur").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
    return true;
  }

 protected:
  void PaintForm(HDC dc) override {
    ::SetBkMode(dc, TRANSPARENT);
    // The original font is selected back after drawing, so the DC leaves as it came.
    HGDIOBJ old = ::SelectObject(dc, UiFont(16, true));
    ::SetTextColor(dc, RGB(35, 35, 35));
    RECT r1{110, 56, 400, 82};
    ::DrawTextW(dc, L"Zuvo游戏盒子 V3.0", -1, &r1, DT_LEFT | DT_SINGLELINE);
    ::SelectObject(dc, UiFont(12));
    RECT r2{110, 92, 400, 114};
    ::DrawTextW(dc, L"本软件由 Zuvo 游戏工作室制作，版权所有。", -1, &r2, DT_LEFT | DT_SINGLELINE);
    RECT r3{110, 118, 400, 140};
    ::DrawTextW(dc, L"Copyright (C) Zuvo Game Studio. All rights reserved.", -1, &r3, DT_LEFT | DT_SINGLELINE);
    // With showSiteLink off, the link is neither drawn nor clickable, and it gets no hand cursor,
    // because Handle checks the same flag.
    if (gSettings.showSiteLink) {
      ::SetTextColor(dc, RGB(41, 100, 200));
      RECT r4 = kLinkRect;
      const std::wstring link = L"官方网站：" + ToWide(gSettings.homeSiteUrl);
      ::DrawTextW(dc, link.c_str(), -1, &r4, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    ::SelectObject(dc, old);
  }
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_LBUTTONDOWN && gSettings.showSiteLink) {
      // The short casts keep negative client coordinates negative.
      const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (::PtInRect(&kLinkRect, pt)) {
        OpenInExplorer(ToWide(gSettings.homeSiteUrl));
        return 0;
      }
    }
    if (msg == WM_SETCURSOR && gSettings.showSiteLink) {
      // WM_SETCURSOR carries a hit-test code rather than a position, so the cursor position is
      // read and mapped to client coordinates.
      POINT pt{};
      ::GetCursorPos(&pt);
      ::ScreenToClient(hwnd_, &pt);
      if (::PtInRect(&kLinkRect, pt)) {
        ::SetCursor(linkCursor_ ? linkCursor_.get() : ::LoadCursorW(nullptr, IDC_HAND));
        // Returning TRUE stops further processing, so the default handling does not reset the
        // cursor.
        return TRUE;
      }
    }
    return FormWindow::Handle(msg, wParam, lParam);
  }

 private:
  std::unique_ptr<ctl::iButton> W_Close, Btn_Close;
  UniqueHandle<HCURSOR, CursorTraits> linkCursor_;
};
}  // namespace

void ShowAboutBox(MainFrm& main) { RunMainDialog<About>(main); }

}  // namespace zuvo::client
