/*
 * Draws and runs a pop-up menu in a topmost tool window that is created the first time it is
 * needed. Items are numbered from 1, and each caption is measured in twips when it is added, so
 * the layout object can size the menu and find the item under the mouse. ShowMenu places the
 * window at the cursor and starts a timer. Each tick tells the choice machine whether the menu
 * window is still active, and the machine decides when to hide and which item, if any, to report
 * through Click. Mouse and key messages only record a choice or hide the window; the report always
 * comes from a tick.
 */
#include "controls/win32/gmenu.h"

#include <algorithm>

#include "common/win32/quick_close.h"
#include "controls/core/rounding.h"
#include "zuvo/app_error.h"

namespace ctl {

namespace {
constexpr wchar_t kFormClass[] = L"ZuvoGMenuForm";
constexpr UINT_PTR kTimerId = 1;
constexpr COLORREF kBack = RGB(247, 246, 242);
constexpr COLORREF kGutter = RGB(226, 229, 238);
constexpr COLORREF kFrame = RGB(120, 120, 132);
constexpr COLORREF kLine = RGB(196, 196, 204);
constexpr COLORREF kHoverFill = RGB(182, 189, 210);
constexpr COLORREF kHoverLine = RGB(82, 24, 106);
constexpr int kPictureX = 60;      // twips, in the gutter
constexpr int kPictureSize = 240;  // twips
constexpr int kCaptionY = 100;     // twips below the item's top

// Creates and deletes a brush on each call, so callers keep no GDI objects.
void Fill(HDC dc, const RECT& rc, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
}

// Starts from the stock GUI font so captions match the system face and size; the caller must
// delete the font returned.
HFONT MakeFont(bool bold, bool italic, bool strike, bool underline) {
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic;
  lf.lfStrikeOut = strike;
  lf.lfUnderline = underline;
  return ::CreateFontIndirectW(&lf);
}

// Copies code unit by code unit into a wide string.
std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }
}  // namespace

GMenu::GMenu(HWND host) : host_(host) {}

// The user data is cleared before destruction, so FormProc stops calling into this object during
// the destroy messages. Pictures are owned and deleted here.
GMenu::~GMenu() {
  if (form_ != nullptr) {
    ::KillTimer(form_, kTimerId);
    ::SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    ::DestroyWindow(form_);
  }
  for (auto& item : items_)
    if (item.picture) ::DeleteObject(item.picture);
}

GMenu::Item& GMenu::At(std::int32_t index) {
  // Valid indices run from 1 to GetCount; 0, negative and past-the-end indices throw before
  // anything changes.
  if (index < 1 || index > GetCount()) throw zuvo::AppException(9, "GMenu", "Subscript out of range");
  return items_[static_cast<size_t>(index - 1)];
}
// Uses the range check of the non-const overload.
const GMenu::Item& GMenu::At(std::int32_t index) const { return const_cast<GMenu*>(this)->At(index); }

bool GMenu::EnsureForm() {
  // The window is made once and reused until UnLoadMenu destroys it.
  if (form_ != nullptr) return true;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &GMenu::FormProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kFormClass;
  ::RegisterClassExW(&wc);  // already registered is fine
  // The form is owned by the host's top-level window; with no host it has no owner.
  HWND owner = host_ ? ::GetAncestor(host_, GA_ROOT) : nullptr;
  // this is the creation parameter, and FormProc stores it and sets form_ during WM_NCCREATE.
  form_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kFormClass, L"GMenu", WS_POPUP, 0, 0, 10, 10, owner,
                            nullptr, instance, this);
  if (form_ == nullptr) return false;
  ::SetWindowPos(form_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

// Measured with a plain font on a screen DC, so bold or italic set later does not change the width
// the layout knows.
std::int32_t GMenu::CaptionWidthTwips(const std::u16string& caption) const {
  HDC dc = ::GetDC(nullptr);
  HFONT font = MakeFont(false, false, false, false);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  const std::wstring text = W(caption);
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, dc);
  return PxToTwips(size.cx);
}

std::int32_t GMenu::Add(const std::u16string& caption, HBITMAP picture) {
  // The width enters the layout in the same order the items are pushed, so layout slots and item
  // indices stay the same.
  layout_.AddItem(CaptionWidthTwips(caption));
  Item item;
  item.caption = caption;
  item.picture = picture;
  items_.push_back(item);
  // The new count is also the index of the new item.
  return GetCount();
}

void GMenu::AddLine() {
  // Keeps the separator top from the layout for Paint.
  lines_.push_back(layout_.AddLine());
}

void GMenu::UnLoadMenu() {
  if (form_ != nullptr) {
    ::KillTimer(form_, kTimerId);
    ::SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    // form_ is cleared before DestroyWindow, so anything reached during destruction sees no form,
    // and the next ShowMenu builds a new one.
    HWND form = form_;
    form_ = nullptr;
    ::DestroyWindow(form);
  }
  // The choice machine is reset even when no form exists.
  machine_.Hidden();
  for (auto& item : items_)
    if (item.picture) ::DeleteObject(item.picture);
  items_.clear();
  lines_.clear();
  // Items, separators and layout are cleared together, so numbering starts again at 1.
  layout_.Reset();
  hover_ = 0;
}

std::u16string GMenu::GetCaption(std::int32_t index) const { return At(index).caption; }
void GMenu::SetCaption(std::int32_t index, const std::u16string& caption) {
  At(index).caption = caption;
  Repaint(index);
}
void GMenu::SetEnabled(std::int32_t index, bool mode) {
  At(index).enabled = mode;
  // A disabled item does not stay highlighted.
  if (!mode && hover_ == index) hover_ = 0;
  Repaint(index);
}
bool GMenu::GetEnabled(std::int32_t index) const { return At(index).enabled; }
bool GMenu::GetCheck(std::int32_t index) const { return At(index).checked; }
void GMenu::SetPicture(std::int32_t index, HBITMAP picture) {
  Item& item = At(index);
  // The old picture is deleted unless the same handle is set again.
  if (item.picture && item.picture != picture) ::DeleteObject(item.picture);
  item.picture = picture;
  Repaint(index);
}
void GMenu::SetCheck(std::int32_t index, bool mode) {
  At(index).checked = mode;
  Repaint(index);
}
void GMenu::ForeColor(std::int32_t index, COLORREF color) {
  At(index).color = color;
  Repaint(index);
}
void GMenu::FontBold(std::int32_t index, bool mode) { At(index).bold = mode; Repaint(index); }
void GMenu::FontItalic(std::int32_t index, bool mode) { At(index).italic = mode; Repaint(index); }
void GMenu::FontStrikethru(std::int32_t index, bool mode) { At(index).strike = mode; Repaint(index); }
void GMenu::FontUnderline(std::int32_t index, bool mode) { At(index).underline = mode; Repaint(index); }
void GMenu::PrintChange(std::int32_t index) {
  // Called only for its range check.
  At(index);
  Repaint(index);
}

void GMenu::ShowMenu() {
  if (!EnsureForm()) return;
  // Layout sizes are in twips; the window is sized in pixels.
  const int w = TwipsToPx(layout_.Width()), h = TwipsToPx(layout_.Height());
  POINT cursor{};
  ::GetCursorPos(&cursor);
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  // The primary screen size is kept when the cursor's monitor cannot be queried.
  Edges monitor{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (::GetMonitorInfoW(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &mi))
    monitor = {mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right, mi.rcMonitor.bottom};
  const Point at = PlaceMenu({cursor.x, cursor.y}, {w, h}, monitor);
  // Hover is reset so no highlight carries over from the last showing.
  hover_ = 0;
  machine_.Shown();
  ::SetWindowPos(form_, HWND_TOPMOST, at.x, at.y, w, h, SWP_SHOWWINDOW);
  ::InvalidateRect(form_, nullptr, FALSE);
  // Active at once, or the first tick would take the menu for closed.
  ::SetForegroundWindow(form_);
  ::SetActiveWindow(form_);
  ::SetFocus(form_);
  ::SetTimer(form_, kTimerId, kMenuTickMs, nullptr);
}

void GMenu::HideMenu() {
  // The machine is marked hidden first, even with no form, so a later tick works from a hidden
  // menu; the form is then moved away at once and its timer stopped.
  machine_.Hidden();
  if (form_ == nullptr) return;
  ::KillTimer(form_, kTimerId);
  zuvo::HideOffScreenNow(form_);
}

void GMenu::OnTick() {
  // Each tick passes whether the form is still the active window. From this the machine decides
  // whether to hide and which item, or 0, to report.
  const auto step = machine_.Tick(::GetActiveWindow() == form_);
  if (!step.hide) return;
  ::KillTimer(form_, kTimerId);
  zuvo::HideOffScreenNow(form_);
  // Nothing runs after Click, because the handler may unload or destroy the menu.
  if (step.click != 0) Click(step.click);  // the handler may unload or destroy the menu
}

RECT GMenu::ItemRect(std::int32_t index) const {
  // All items share one width and the fixed step kMenuItemStep; Top gives the item's top in twips.
  const std::int32_t top = layout_.Top(index);
  return RECT{TwipsToPx(kMenuItemLeft), TwipsToPx(top), TwipsToPx(kMenuItemLeft + layout_.ItemWidth()),
              TwipsToPx(top + kMenuItemStep)};
}

void GMenu::Repaint(std::int32_t index) {
  // Draws at once through a window DC; with no form or a hidden one nothing is drawn here, and the
  // next WM_PAINT draws everything.
  if (form_ == nullptr || !::IsWindowVisible(form_)) return;
  HDC dc = ::GetDC(form_);
  PaintItem(dc, index);
  ::ReleaseDC(form_, dc);
}

void GMenu::PaintItem(HDC dc, std::int32_t index) {
  const Item& item = At(index);
  const std::int32_t top = layout_.Top(index);
  const RECT rc = ItemRect(index);
  Fill(dc, rc, kBack);
  // The gutter strip runs from x = 1 to the item's left edge.
  const RECT gutter{1, rc.top, rc.left, rc.bottom};
  Fill(dc, gutter, kGutter);
  if (index == hover_ && item.enabled) {
    // From (20, 20) inside the item to its far corner.
    const RECT box{TwipsToPx(kMenuItemLeft + 20), TwipsToPx(top + 20), rc.right, rc.bottom};
    Fill(dc, box, kHoverFill);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kHoverLine);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
  }
  // The picture or the tick sits in the gutter, level with the item.
  const int px = TwipsToPx(kPictureX), py = TwipsToPx(top + (kMenuItemStep - kPictureSize) / 2);
  // The picture, stretched whatever its size, or else the tick when checked, fills a square
  // kPictureSize twips wide that is centred in the item's height.
  const int size = TwipsToPx(kPictureSize);
  if (item.picture) {
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, item.picture);
    BITMAP bm{};
    ::GetObjectW(item.picture, sizeof(bm), &bm);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, px, py, size, size, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  } else if (item.checked) {
    // The tick is two joined strokes, from the left middle down to near the bottom and up to the
    // top right; it is grey when the item is disabled.
    HPEN pen = ::CreatePen(PS_SOLID, 2, item.enabled ? RGB(30, 30, 30) : ::GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, px + 3, py + size / 2, nullptr);
    ::LineTo(dc, px + size / 2 - 1, py + size - 4);
    ::LineTo(dc, px + size - 3, py + 3);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
  }
  // Each item gets its own font from its style flags, deleted after drawing.
  HFONT font = MakeFont(item.bold, item.italic, item.strike, item.underline);
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  const std::wstring text = W(item.caption);
  const int x = rc.left;
  if (item.enabled) {
    ::SetTextColor(dc, item.color);
    ::TextOutW(dc, x, TwipsToPx(top + kCaptionY), text.c_str(), static_cast<int>(text.size()));
  } else {
    // Engraved: white one step lower, then the grey text colour.
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::TextOutW(dc, x, TwipsToPx(top + kCaptionY + 20), text.c_str(), static_cast<int>(text.size()));
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::TextOutW(dc, x, TwipsToPx(top + kCaptionY), text.c_str(), static_cast<int>(text.size()));
  }
  ::SelectObject(dc, oldFont);
  ::DeleteObject(font);
}

// Full paint in order: background, gutter, separators, every item, then the frame on top.
void GMenu::Paint(HDC dc) {
  RECT rc;
  ::GetClientRect(form_, &rc);
  Fill(dc, rc, kBack);
  Fill(dc, RECT{1, 1, TwipsToPx(kMenuItemLeft), rc.bottom - 1}, kGutter);
  for (std::int32_t top : lines_) {
    // Each separator is a 1-pixel line in the middle of its gap, from the gutter to 4 pixels short
    // of the right edge.
    const int y = TwipsToPx(top + kMenuLineGap / 2);
    Fill(dc, RECT{TwipsToPx(kMenuItemLeft), y, rc.right - 4, y + 1}, kLine);
  }
  for (std::int32_t i = 1; i <= GetCount(); ++i) PaintItem(dc, i);
  HPEN pen = ::CreatePen(PS_SOLID, 1, kFrame);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, 0, 0, rc.right, rc.bottom);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void GMenu::SetHover(std::int32_t index) {
  // Expects 0 or a valid index; a disabled item is treated as 0.
  if (index != 0 && !items_[static_cast<size_t>(index - 1)].enabled) index = 0;  // disabled: no highlight
  // Only the old and new items are redrawn.
  if (index == hover_) return;
  const std::int32_t before = hover_;
  hover_ = index;
  if (before != 0) Repaint(before);
  if (index != 0) Repaint(index);
}

LRESULT GMenu::HandleForm(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(form_, &ps);
      Paint(dc);
      ::EndPaint(form_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // WM_PAINT covers the whole client area, so the background erase is skipped.
      return 1;
    case WM_MOUSEMOVE:
      // Going through short keeps positions left of or above the window negative.
      SetHover(layout_.ItemAt(PxToTwips(static_cast<short>(LOWORD(lParam))),
                              PxToTwips(static_cast<short>(HIWORD(lParam)))));
      return 0;
    case WM_LBUTTONUP: {
      const std::int32_t index = layout_.ItemAt(PxToTwips(static_cast<short>(LOWORD(lParam))),
                                                PxToTwips(static_cast<short>(HIWORD(lParam))));
      // 0 means no item at that point.
      if (index == 0 || !items_[static_cast<size_t>(index - 1)].enabled) return 0;  // stays open
      machine_.Chosen(index);
      zuvo::HideOffScreenNow(form_);  // the next tick sees another window active and reports
      return 0;
    }
    case WM_KEYDOWN:
      // Escape hides the form without calling Chosen; the next tick handles the close.
      if (wParam == VK_ESCAPE) zuvo::HideOffScreenNow(form_);  // closes without a choice
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId) OnTick();
      return 0;
    case WM_MOUSEACTIVATE:
      // A click activates the form, and the tick needs to see it active.
      return MA_ACTIVATE;
    default:
      return ::DefWindowProcW(form_, msg, wParam, lParam);
  }
}

LRESULT CALLBACK GMenu::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Set at WM_NCCREATE so the later creation messages reach the object; messages before it, and
  // after the user data is cleared, go to DefWindowProc.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    static_cast<GMenu*>(cs->lpCreateParams)->form_ = hwnd;
  }
  auto* self = reinterpret_cast<GMenu*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->HandleForm(msg, wParam, lParam);
  } catch (...) {
    // No exception crosses the window procedure.
    return 0;
  }
}

}  // namespace ctl
