/*
 * Implements the wizard's own label window and a plain container class, along with the shared
 * fonts and the makers for standard controls. Each label keeps a heap LabelData in GWLP_USERDATA,
 * freed on WM_NCDESTROY, and its style bits choose the font and DrawText flags. Each paint first
 * asks the parent for the backdrop through kMsgPaintBackdrop into a memory bitmap, then draws the
 * text over it and copies the result out in one BitBlt. Setting the text resizes the label: an
 * autosize label follows its text's width, while a fixed box grows through FitLabelBox into free
 * space of the parent. PumpPendingMessages records a WM_QUIT so that RunModalLoop can stop on it.
 */
#include "setup/wizard/win32/wizard_controls.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "common/win32/handles.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kLabelClass[] = L"ZuvoWizardLabel";
constexpr wchar_t kContainerClass[] = L"ZuvoWizardPanel";
// Set by PumpPendingMessages when it takes WM_QUIT off the queue; it stays set for the rest of the
// process.
bool gQuitSeen = false;

// Per-label state, owned by the label window. `color` is what PaintLabel draws with; for links,
// `hover` and `normal` replace it when the mouse enters and leaves, and `tracking` stops
// TrackMouseEvent from being asked again while the mouse stays over the label.
struct LabelData {
  unsigned style = 0;
  COLORREF color = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF hover = 0, normal = 0;
  bool link = false;
  bool tracking = false;
  int maxRight = 0;
  RECT design{};  // the place it was made at, in its parent (fixed boxes)
};

LabelData* Data(HWND hwnd) { return reinterpret_cast<LabelData*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Large wins over every other bit; a link uses the underlined font unless kLabelNoUnderline is
// set; otherwise the label is bold or normal.
HFONT FontFor(unsigned style) {
  if (style & kLabelLarge) return Fonts().large;
  if ((style & kLabelLink) && !(style & kLabelNoUnderline)) return Fonts().link;
  return (style & kLabelBold) ? Fonts().bold : Fonts().normal;
}

// A negative height asks for the character height in logical units rather than the cell height.
HFONT MakeFont(int height, int weight, bool underline) {
  return ::CreateFontW(height, 0, 0, 0, weight, FALSE, underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

}  // namespace

std::wstring FitWrappedText(HDC dc, const std::wstring& text, int width, int limit, bool prefix) {
  const UINT flags = DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | (prefix ? 0u : DT_NOPREFIX);
  const auto height = [&](const std::wstring& t) {
    RECT r{0, 0, width, 0};
    ::DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, flags);
    return r.bottom;
  };
  if (height(text) <= limit) return text;
  // Binary search over the prefix length: `lo` is a length taken to fit with "…" and `hi` the
  // longest that may fit, and `mid` rounds up so that setting lo=mid always moves. E.g. for 10
  // characters where 6 fit but 7 do not: mid 5 fits (lo 5), mid 8 fails (hi 7), mid 6 fits (lo 6),
  // mid 7 fails (hi 6), giving 6 characters plus "…". Length 0 is never tested, so the result is
  // at least "…".
  std::size_t lo = 0, hi = text.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (height(text.substr(0, mid) + L"…") <= limit) lo = mid;
    else hi = mid - 1;
  }
  std::wstring cut = text.substr(0, lo);
  if (prefix && !cut.empty() && cut.back() == L'&') cut.pop_back();  // no access mark on the "…"
  return cut + L"…";
}

std::wstring EscapeMnemonics(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    out += c;
    // E.g. "R&D" becomes "R&&D".
    if (c == L'&') out += L'&';
  }
  return out;
}

namespace {

// Without kLabelMnemonic, "&" is drawn as it is. When both bits are set, wrap wins over path
// ellipsis; with neither, PaintLabel adds its own single-line flags.
UINT FlagsFor(unsigned style) {
  UINT flags = (style & kLabelMnemonic) ? 0u : DT_NOPREFIX;
  if (style & kLabelWrap) flags |= DT_WORDBREAK | DT_EDITCONTROL;
  else if (style & kLabelPathEllipsis) flags |= DT_SINGLELINE | DT_PATH_ELLIPSIS;
  return flags;
}

// The height the label's text takes wrapped at `width`.
int WrappedHeight(HWND hwnd, unsigned style, int width) {
  const std::wstring text = WindowText(hwnd);
  // Measures on the screen DC with the label's font, so the height matches what PaintLabel draws;
  // kLabelWrap is forced so the measure wraps even for a style that does not.
  WindowDc screen(nullptr);
  SelectGuard font(screen.get(), FontFor(style));
  RECT r{0, 0, width, 0};
  ::DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | FlagsFor(style | kLabelWrap));
  return r.bottom;
}

// The other visible children of the label's parent, in the parent's pixels.
std::vector<RECT> Obstacles(HWND hwnd) {
  std::vector<RECT> out;
  HWND parent = ::GetParent(hwnd);
  for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (w == hwnd || !(::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) continue;
    // Hidden children are skipped and take no room. Screen rectangles are mapped into the parent's
    // client space, the same space as the design box.
    RECT r;
    ::GetWindowRect(w, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    out.push_back(r);
  }
  return out;
}

// Half-open spans: [0,10) and [10,20) do not overlap, so controls that only touch edges leave the
// room free.
bool Overlaps(LONG a0, LONG a1, LONG b0, LONG b1) { return a0 < b1 && b0 < a1; }

// How far down a box spanning [left, right) from `top` may reach.
LONG RoomBelow(const std::vector<RECT>& obstacles, LONG left, LONG right, LONG top, LONG limit) {
  // Only controls whose top lies below `top` and that share columns with [left, right) count; the
  // nearest such top becomes the limit, never past `limit`.
  for (const RECT& o : obstacles)
    if (o.top > top && Overlaps(left, right, o.left, o.right)) limit = std::min(limit, o.top);
  return limit;
}

// How far up a box spanning [left, right) above `bottom` may reach.
LONG RoomAbove(const std::vector<RECT>& obstacles, LONG left, LONG right, LONG bottom) {
  // Starts at the parent's top edge, 0; the lowest bottom among the controls above wins.
  LONG limit = 0;
  for (const RECT& o : obstacles)
    if (o.bottom < bottom && Overlaps(left, right, o.left, o.right)) limit = std::max(limit, o.bottom);
  return limit;
}

// How far right a box over [top, bottom) from `left` may reach.
LONG RoomRight(const std::vector<RECT>& obstacles, LONG left, LONG top, LONG bottom, LONG limit) {
  for (const RECT& o : obstacles)
    if (o.left > left && Overlaps(top, bottom, o.top, o.bottom)) limit = std::min(limit, o.left);
  return limit;
}

// The box a label with design box `d` takes for its text (see FitLabelBox).
RECT FittedBox(HWND hwnd, unsigned style, const RECT& d) {
  // Kept free between a widened box and the parent's right edge.
  constexpr LONG kRightMargin = 8;
  RECT parent;
  ::GetClientRect(::GetParent(hwnd), &parent);
  const LONG width = d.right - d.left, height = d.bottom - d.top;
  const LONG need = WrappedHeight(hwnd, style, width);
  if (need <= height) return d;
  const std::vector<RECT> obstacles = Obstacles(hwnd);
  const LONG floor = parent.bottom - kLabelBottomMargin;
  // Downwards, at the design width.
  const LONG below = RoomBelow(obstacles, d.left, d.right, d.top, floor);
  // E.g. design top 50, height 20, and a text needing 40: with the first control below at 100, the
  // box keeps its width and becomes 50..90.
  if (d.top + need <= below) return RECT{d.left, d.top, d.right, d.top + need};
  // Wider, as far as the parent and the controls to the right allow.
  const LONG right = std::max(d.right, RoomRight(obstacles, d.right - 1, d.top, below, parent.right - kRightMargin));
  const LONG wideNeed = WrappedHeight(hwnd, style, right - d.left);
  const LONG wideBelow = RoomBelow(obstacles, d.left, right, d.top, floor);
  if (d.top + wideNeed <= wideBelow) return RECT{d.left, d.top, right, d.top + wideNeed};
  // Upwards too: the box ends where the room below ends.
  const LONG above = RoomAbove(obstacles, d.left, right, d.top + 1);
  // The top moves up just enough for the wide text to end at wideBelow, but never above the
  // nearest control above and never below the design top. E.g. wideBelow 100 and wideNeed 70 give
  // top 30, or 40 if a control above ends at 40.
  const LONG top = std::max(above, std::min(d.top, wideBelow - wideNeed));
  // The box is never shorter than the design height; a text that still does not fit is cut with
  // "…" when painted.
  return RECT{d.left, top, right, std::max(wideBelow, top + height)};
}

}  // namespace

// Autosize and path labels are left to Resize or to their design box. The box is worked out from
// the design box each time, not from the current size, so a shorter text shrinks it back.
void FitLabelBox(HWND label) {
  LabelData* d = Data(label);
  if (!d || (d->style & (kLabelAutoSize | kLabelPathEllipsis))) return;
  const RECT box = FittedBox(label, d->style, d->design);
  RECT now;
  ::GetWindowRect(label, &now);
  ::MapWindowPoints(nullptr, ::GetParent(label), reinterpret_cast<POINT*>(&now), 2);
  // An unchanged box needs no move and no repaint.
  if (::EqualRect(&now, &box)) return;
  // What the old box covered and the new does not is the parent's to repaint.
  ::InvalidateRect(::GetParent(label), &now, TRUE);
  ::SetWindowPos(label, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT LabelDrawFlags(HWND label) {
  LabelData* d = Data(label);
  return FlagsFor(d ? d->style : 0);
}

namespace {

void Resize(HWND hwnd) {
  LabelData* d = Data(hwnd);
  if (!d) return;
  if (!(d->style & kLabelAutoSize)) {
    FitLabelBox(hwnd);
    return;
  }
  const std::wstring text = WindowText(hwnd);
  WindowDc screen(nullptr);
  SelectGuard font(screen.get(), FontFor(d->style));
  RECT r{0, 0, 0, 0};
  ::DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | FlagsFor(d->style));
  RECT place;
  ::GetWindowRect(hwnd, &place);
  ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
  // E.g. left 100, maxRight 250 and a 300-pixel text give width 150; a maxRight of 0, or one at or
  // left of the label, leaves the width unclamped.
  int width = r.right;
  if (d->maxRight > place.left) width = std::min(width, d->maxRight - static_cast<int>(place.left));
  // What a shrinking label uncovers is the container's to repaint.
  ::InvalidateRect(::GetParent(hwnd), &place, TRUE);
  ::SetWindowPos(hwnd, nullptr, 0, 0, std::max(width, 1), std::max<int>(r.bottom, 12), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Draws into a memory bitmap first (backdrop, then text) and copies it out in one BitBlt, so the
// screen never shows the backdrop without its text. The bitmap is kept at least 1 pixel on each
// side.
void PaintLabel(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  UniqueMemoryDc mem(::CreateCompatibleDC(dc));
  UniqueBitmap bmp(::CreateCompatibleBitmap(dc, std::max<LONG>(rc.right, 1), std::max<LONG>(rc.bottom, 1)));
  {
    SelectGuard selBmp(mem.get(), bmp.get());
    PaintBackdrop(hwnd, mem.get());
    LabelData* d = Data(hwnd);
    const unsigned style = d ? d->style : 0;
    SelectGuard selFont(mem.get(), FontFor(style));
    ::SetBkMode(mem.get(), TRANSPARENT);
    ::SetTextColor(mem.get(), d ? d->color : GetSysColor(COLOR_WINDOWTEXT));
    std::wstring text = WindowText(hwnd);
    UINT flags = FlagsFor(style);
    if (style & kLabelWrap) {
      // Wrapped text is cut to the box with "…" in the font actually drawn; one-line text with no
      // newline gets an end ellipsis, and a path label keeps the path ellipsis from FlagsFor.
      text = FitWrappedText(mem.get(), text, rc.right, rc.bottom, (style & kLabelMnemonic) != 0);
    } else if (!(style & kLabelPathEllipsis) && text.find(L'\n') == std::wstring::npos) {
      flags |= DT_SINGLELINE | DT_END_ELLIPSIS;
    }
    ::DrawTextW(mem.get(), text.c_str(), static_cast<int>(text.size()), &rc, flags);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, SRCCOPY);
  }
  ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // The label owns its LabelData: it is freed on the window's last message and the pointer is
    // cleared, so no later Data call sees it.
    case WM_NCDESTROY: delete Data(hwnd); ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    // Erasing is skipped because PaintLabel covers every pixel with the backdrop.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintLabel(hwnd); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(FontFor(Data(hwnd) ? Data(hwnd)->style : 0));
    // Default handling stores the text first, so Resize and the repaint read the new text.
    case WM_SETTEXT: {
      const LRESULT r = ::DefWindowProcW(hwnd, msg, wp, lp);
      Resize(hwnd);
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_SETCURSOR:
      if (LabelData* d = Data(hwnd); d && d->link) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      // The first move over a link asks for WM_MOUSELEAVE and switches to the hover colour; later
      // moves do nothing until the leave clears `tracking`.
      if (LabelData* d = Data(hwnd); d && d->link && !d->tracking) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd, 0};
        d->tracking = ::TrackMouseEvent(&t) != FALSE;
        d->color = d->hover;
        ::InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSELEAVE:
      if (LabelData* d = Data(hwnd)) {
        d->tracking = false;
        d->color = d->normal;
        ::InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      ::SendMessageW(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), STN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Commands, notifications and backdrop requests go up to the owner window.
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
      return ::SendMessageW(::GetParent(hwnd), msg, wp, lp);
    // Answers 1 after filling with the form colour, so PaintBackdrop does not fill a second time.
    case kMsgPaintBackdrop: {
      HWND child = reinterpret_cast<HWND>(lp);
      RECT rc;
      ::GetClientRect(child, &rc);
      ::FillRect(reinterpret_cast<HDC>(wp), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      ::FillRect(reinterpret_cast<HDC>(wp), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// A static flag runs registration once per process. Both classes share the instance and arrow
// cursor and have no background brush, so each paints its own background.
void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = LabelProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kLabelClass;
  ::RegisterClassW(&wc);
  wc.lpfnWndProc = ContainerProc;
  wc.lpszClassName = kContainerClass;
  ::RegisterClassW(&wc);
}

}  // namespace

// Made on the first call and kept for the process, in the order normal, bold, large (-16 bold),
// link (underlined).
const WizardFonts& Fonts() {
  static const WizardFonts fonts{MakeFont(-12, FW_NORMAL, false), MakeFont(-12, FW_BOLD, false), MakeFont(-16, FW_BOLD, false),
                                 MakeFont(-12, FW_NORMAL, true)};
  return fonts;
}

const wchar_t* ContainerClass() {
  RegisterClasses();
  return kContainerClass;
}

// The buffer holds length+1 for the terminator; the string is then cut to the count GetWindowTextW
// actually copied, which can be shorter.
std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

HWND CreateLabel(HWND parent, int id, int x, int y, int width, int height, const std::wstring& text, unsigned style, int maxRight) {
  RegisterClasses();
  HWND hwnd = ::CreateWindowExW(0, kLabelClass, L"", WS_CHILD | WS_VISIBLE, x, y, std::max(width, 1), std::max(height, 12), parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  // LabelData is attached only after CreateWindowExW returns, so messages sent during creation
  // find no data and fall back to the defaults.
  auto* d = new LabelData;
  // A fixed box wraps (a text too long for one line gets more lines, not "…"),
  // unless it shows a path.
  d->style = style | ((width <= 0) ? kLabelAutoSize : (style & kLabelPathEllipsis) ? 0 : kLabelWrap);
  d->design = RECT{x, y, x + std::max(width, 1), y + std::max(height, 12)};
  d->maxRight = maxRight;
  d->link = (style & kLabelLink) != 0;
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
  // Goes through WM_SETTEXT, whose handling runs Resize, so the new label is sized or fitted right
  // away.
  SetLabelText(hwnd, text);
  return hwnd;
}

void SetLabelText(HWND label, const std::wstring& text) { ::SetWindowTextW(label, text.c_str()); }

void SetLabelColor(HWND label, COLORREF color) {
  if (LabelData* d = Data(label)) {
    d->color = color;
    ::InvalidateRect(label, nullptr, FALSE);
  }
}

// Only stored: the shown colour changes at the next mouse move or leave.
void SetLinkColors(HWND label, COLORREF hover, COLORREF normal) {
  if (LabelData* d = Data(label)) {
    d->hover = hover;
    d->normal = normal;
  }
}

bool IsLabel(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return std::wstring(name) == kLabelClass;
}

HWND CreateControl(HWND parent, const wchar_t* cls, int id, int x, int y, int width, int height, const std::wstring& text, DWORD style,
                   DWORD exStyle) {
  // Each standard control gets the wizard's normal font in place of the system font.
  HWND hwnd = ::CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts().normal), FALSE);
  return hwnd;
}

HWND CreatePushButton(HWND parent, int id, int x, int y, int width, int height, const std::wstring& text) {
  return CreateControl(parent, L"BUTTON", id, x, y, width, height, text, WS_TABSTOP | BS_PUSHBUTTON);
}

HWND CreateCheckBox(HWND parent, int id, int x, int y, int width, int height) {
  return CreateControl(parent, L"BUTTON", id, x, y, width, height, L"", WS_TABSTOP | BS_AUTOCHECKBOX);
}

// A parent that does not handle kMsgPaintBackdrop answers 0 through DefWindowProc, so the child
// gets the form colour.
void PaintBackdrop(HWND child, HDC dc) {
  if (!::SendMessageW(::GetParent(child), kMsgPaintBackdrop, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child))) {
    RECT rc;
    ::GetClientRect(child, &rc);
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Drains the queue without waiting. A WM_QUIT is recorded in gQuitSeen instead of being
// dispatched, and the rest of the queue is left for later.
void PumpPendingMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      gQuitSeen = true;
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool QuitSeen() { return gQuitSeen; }

}  // namespace zuvo::setup
