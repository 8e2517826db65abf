/*
 * Runs a skinned title bar as a child window. Each paint fills the back colour, copies skin pieces
 * laid out in twips by BarPieces (and NominPiece once Nomin is called) and draws the caption, all
 * into a memory bitmap first. A left press hands the drag of frmHwnd to the system and then raises
 * MouseRada. PaintEdges and Printform copy PrintformPieces onto another form, and BackColor
 * travels through properties as decimal text.
 */
#include "controls/win32/bform.h"

#include <windowsx.h>

#include "controls/core/rounding.h"
#include "controls/win32/mouse_event_args.h"

namespace ctl {
namespace {

constexpr wchar_t kClassName[] = L"ZuvoFormFrame";

// A null or destroyed handle, or a window of another process, is refused, so the drag message goes
// only to this process's windows.
bool OwnWindow(HWND hwnd) {
  if (hwnd == nullptr || !::IsWindow(hwnd)) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  return pid == ::GetCurrentProcessId();
}

// Paints pieces given in twips: each is clipped to the skin, then placed in pixels.
void PaintPieces(HDC target, HDC skin, int skinW, int skinH, const std::vector<FramePiece>& pieces) {
  // Each piece is clipped against the skin's size in twips and then converted to pixels field by
  // field; a piece that rounds to no pixel is skipped.
  for (const FramePiece& p : pieces) {
    const auto clipped = ClipToSource(p, PxToTwips(skinW), PxToTwips(skinH));
    if (!clipped) continue;
    const int w = TwipsToPx(clipped->width), h = TwipsToPx(clipped->height);
    if (w <= 0 || h <= 0) continue;
    ::BitBlt(target, TwipsToPx(clipped->dstX), TwipsToPx(clipped->dstY), w, h, skin, TwipsToPx(clipped->srcX),
             TwipsToPx(clipped->srcY), SRCCOPY);
  }
}

}  // namespace

std::unique_ptr<BForm> BForm::Create(HWND parent, int x, int y, int width, const PropertyBag* props) {
  std::unique_ptr<BForm> bar(new BForm());
  // The skin loads before the window exists, so PaintBar returns at once and the first WM_PAINT
  // draws it.
  bar->LoadSkin(ProgramFolder() + L"Skin\\DefaultSkin\\pondrix\\bgpf.bmp");
  // The height is always kBarHeightTwips in pixels, and WM_SIZE holds it there.
  if (!bar->CreateControl(kClassName, parent, x, y, width, TwipsToPx(kBarHeightTwips),
                          WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) {
    return nullptr;
  }
  if (props != nullptr) bar->ReadProperties(*props);
  return bar;
}

BForm::~BForm() {
  if (skin_ != nullptr) ::DeleteObject(skin_);
}

void BForm::LoadSkin(const std::wstring& path) {
  if (skin_ != nullptr) ::DeleteObject(skin_);
  skin_ = static_cast<HBITMAP>(
      ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  // A file that fails to load leaves skin_ null and the sizes 0; painting then shows only the back
  // colour and caption.
  skinW_ = skinH_ = 0;
  if (skin_ != nullptr) {
    BITMAP bm{};
    ::GetObjectW(skin_, sizeof(bm), &bm);
    skinW_ = bm.bmWidth;
    skinH_ = bm.bmHeight;
  }
  PaintBar();
}

void BForm::ReadProperties(const PropertyBag& bag) {
  // The current values act as defaults; colour text that does not parse keeps the old colour,
  // while the caption is still taken.
  FrameProperties p;
  p.backColor = BackColor();
  p.caption = caption_;
  p.Read(bag);
  if (auto color = ParseColorText(p.backColor)) backColor_ = *color;
  caption_ = p.caption;
  PaintBar();
}

void BForm::WriteProperties(PropertyBag& bag) const {
  FrameProperties p;
  p.backColor = BackColor();
  p.caption = caption_;
  p.Write(bag);
}

std::u16string BForm::BackColor() const { return ColorText(backColor_); }

bool BForm::SetBackColor(const std::u16string& text) {
  const auto color = ParseColorText(text);
  if (!color) return false;  // not a number: the colour stays
  backColor_ = *color;
  PaintBar();
  PropertyChanged("BackColor");
  return true;
}

void BForm::SetCaption(const std::u16string& caption) {
  caption_ = caption;
  PaintBar();
  PropertyChanged("Caption");
}

void BForm::SetfrmHwnd(HWND hwnd) {
  frmHwnd_ = hwnd;
  PropertyChanged("frmHwnd");
}

void BForm::Nomin() {
  nomin_ = true;
  PaintBar();
}

void BForm::PaintBar() {
  // Only invalidates, without erasing, because the whole bar is drawn in WM_PAINT.
  if (Handle() == nullptr) return;
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void BForm::PaintCaption(HDC dc) {
  const std::wstring text = Wide(caption_);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, foreColor_);
  ::TextOutW(dc, TwipsToPx(kCaptionXTwips), TwipsToPx(kCaptionYTwips), text.c_str(), static_cast<int>(text.size()));
  ::SelectObject(dc, old);
}

void BForm::PaintBarOn(HDC dc, int widthPx, int heightPx) {
  RECT all{0, 0, widthPx, heightPx};
  // The fill goes first so any part the skin does not cover shows the back colour; then the
  // pieces, then the text on top.
  HBRUSH back = ::CreateSolidBrush(backColor_);
  ::FillRect(dc, &all, back);
  ::DeleteObject(back);
  PaintBarPieces(dc, widthPx);
  PaintCaption(dc);
}

void BForm::PaintBarPieces(HDC dc, int widthPx) {
  if (skin_ == nullptr) return;
  HDC skin = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(skin, skin_);
  const int w = PxToTwips(widthPx), pw = PxToTwips(skinW_);
  PaintPieces(dc, skin, skinW_, skinH_, BarPieces(w, pw));
  // The Nomin piece is drawn after the bar pieces, over them.
  if (nomin_) PaintPieces(dc, skin, skinW_, skinH_, {NominPiece(w, pw)});
  ::SelectObject(skin, old);
  ::DeleteDC(skin);
}

void BForm::PaintBarUnder(HDC dc, int widthPx) { PaintBarPieces(dc, widthPx); }

void BForm::PaintEdges(HDC dc, int widthPx, int heightPx) {
  if (skin_ == nullptr) return;
  HDC skin = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(skin, skin_);
  PaintPieces(dc, skin, skinW_, skinH_,
              PrintformPieces(PxToTwips(widthPx), PxToTwips(heightPx), PxToTwips(skinW_), PxToTwips(skinH_)));
  ::SelectObject(skin, old);
  ::DeleteDC(skin);
}

void BForm::Printform(HWND frm) {
  if (frm == nullptr || !::IsWindow(frm)) return;
  RECT rc{};
  ::GetClientRect(frm, &rc);
  // Drawn straight onto the form's client area through GetDC; the system keeps none of it, so the
  // form's own repaint paints over it.
  HDC dc = ::GetDC(frm);
  if (dc == nullptr) return;
  PaintEdges(dc, rc.right, rc.bottom);
  ::ReleaseDC(frm, dc);
}

LRESULT BForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  std::int16_t shift = ShiftOf(wParam);
  float x = static_cast<float>(GET_X_LPARAM(lParam));
  float y = static_cast<float>(GET_Y_LPARAM(lParam));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(Handle(), &ps);
      RECT rc{};
      ::GetClientRect(Handle(), &rc);
      HDC mem = ::CreateCompatibleDC(dc);
      // Width and height are raised to at least 1 for the bitmap; the copy still uses the real
      // size.
      HBITMAP bmp = ::CreateCompatibleBitmap(dc, rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1);
      HGDIOBJ old = ::SelectObject(mem, bmp);
      PaintBarOn(mem, rc.right, rc.bottom);
      ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
      ::SelectObject(mem, old);
      ::DeleteObject(bmp);
      ::DeleteDC(mem);
      ::EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_SIZE: {
      RECT rc{};
      ::GetClientRect(Handle(), &rc);
      const int height = TwipsToPx(kBarHeightTwips);
      // The resize back sends a further WM_SIZE whose height then matches, so this does not
      // repeat.
      if (rc.bottom != height) {
        ::SetWindowPos(Handle(), nullptr, 0, 0, rc.right, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      PaintBar();
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Codes 1, 2 and 4 match kButtonLeft, kButtonRight and kButtonMiddle.
      std::int16_t button = msg == WM_LBUTTONDOWN ? 1 : msg == WM_RBUTTONDOWN ? 2 : 4;
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      if (button == 1 && OwnWindow(frmHwnd_)) {
        // The system moves the form until the button is released.
        ::ReleaseCapture();
        ::SendMessageW(frmHwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      }
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      // Raised after SendMessageW returns, so for a left press only once the drag has ended.
      MouseRada(button, shift, x, y);
      return 0;
    }
    case WM_MOUSEMOVE: {
      std::int16_t button = 0;
      // Only the left and right buttons are reported; the middle button bit is left out.
      if (wParam & MK_LBUTTON) button |= 1;
      if (wParam & MK_RBUTTON) button |= 2;
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      MouseMove(button, shift, x, y);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // Arrives only because CreateControl registers the class with CS_DBLCLKS.
      DblClick();
      return 0;
    default:
      return ControlWindow::HandleMessage(msg, wParam, lParam);
  }
}

}  // namespace ctl
