#include "setup/wizard/win32/wizard_controls.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "common/win32/handles.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kLabelClass[] = L"ZuvoWizardLabel";
constexpr wchar_t kContainerClass[] = L"ZuvoWizardPanel";
bool gQuitSeen = false;

struct LabelData {
  unsigned style = 0;
  COLORREF color = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF hover = 0, normal = 0;
  bool link = false;
  bool tracking = false;
  int maxRight = 0;
};

LabelData* Data(HWND hwnd) { return reinterpret_cast<LabelData*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

HFONT FontFor(unsigned style) {
  if (style & kLabelLarge) return Fonts().large;
  if ((style & kLabelLink) && !(style & kLabelNoUnderline)) return Fonts().link;
  return (style & kLabelBold) ? Fonts().bold : Fonts().normal;
}

HFONT MakeFont(int height, int weight, bool underline) {
  return ::CreateFontW(height, 0, 0, 0, weight, FALSE, underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

}  // namespace

std::wstring FitWrappedText(HDC dc, const std::wstring& text, int width, int limit) {
  const auto height = [&](const std::wstring& t) {
    RECT r{0, 0, width, 0};
    ::DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    return r.bottom;
  };
  if (height(text) <= limit) return text;
  std::size_t lo = 0, hi = text.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (height(text.substr(0, mid) + L"…") <= limit) lo = mid;
    else hi = mid - 1;
  }
  return text.substr(0, lo) + L"…";
}

namespace {

void Resize(HWND hwnd) {
  LabelData* d = Data(hwnd);
  if (!d || !(d->style & kLabelAutoSize)) return;
  const std::wstring text = WindowText(hwnd);
  WindowDc screen(nullptr);
  SelectGuard font(screen.get(), FontFor(d->style));
  RECT r{0, 0, 0, 0};
  ::DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX);
  RECT place;
  ::GetWindowRect(hwnd, &place);
  ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
  int width = r.right;
  if (d->maxRight > place.left) width = std::min(width, d->maxRight - static_cast<int>(place.left));
  // What a shrinking label uncovers is the container's to repaint.
  ::InvalidateRect(::GetParent(hwnd), &place, TRUE);
  ::SetWindowPos(hwnd, nullptr, 0, 0, std::max(width, 1), std::max<int>(r.bottom, 12), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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
    UINT flags = DT_NOPREFIX;
    if (style & kLabelWrap) {
      text = FitWrappedText(mem.get(), text, rc.right, rc.bottom);
      flags |= DT_WORDBREAK | DT_EDITCONTROL;
    } else if (style & kLabelPathEllipsis) {
      flags |= DT_SINGLELINE | DT_PATH_ELLIPSIS;
    } else if (text.find(L'\n') == std::wstring::npos) {
      flags |= DT_SINGLELINE | DT_END_ELLIPSIS;
    }
    ::DrawTextW(mem.get(), text.c_str(), static_cast<int>(text.size()), &rc, flags);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, SRCCOPY);
  }
  ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCDESTROY: delete Data(hwnd); ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintLabel(hwnd); return 0;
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

const WizardFonts& Fonts() {
  static const WizardFonts fonts{MakeFont(-12, FW_NORMAL, false), MakeFont(-12, FW_BOLD, false), MakeFont(-16, FW_BOLD, false),
                                 MakeFont(-12, FW_NORMAL, true)};
  return fonts;
}

const wchar_t* ContainerClass() {
  RegisterClasses();
  return kContainerClass;
}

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
  auto* d = new LabelData;
  d->style = style | ((width <= 0) ? kLabelAutoSize : 0);
  d->maxRight = maxRight;
  d->link = (style & kLabelLink) != 0;
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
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

void PaintBackdrop(HWND child, HDC dc) {
  if (!::SendMessageW(::GetParent(child), kMsgPaintBackdrop, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child))) {
    RECT rc;
    ::GetClientRect(child, &rc);
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  }
}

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
