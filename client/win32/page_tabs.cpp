/*
 * Implements a custom-drawn tab strip in which each tab may own a page window laid out inside a
 * separate container window. Add reparents and hides a page, Select shows only the chosen page,
 * and Remove destroys the page after re-selecting a neighbour. Painting is double-buffered, and
 * tab widths shrink to fit the strip. A click on a closable tab's × removes that tab; any other
 * click selects the tab under it and reports the index, or -1, to onMouseDown.
 */
#include "client/win32/page_tabs.h"

#include <windowsx.h>

#include <algorithm>

#include "client/win32/skin_image.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kClass[] = L"ZuvoPageTabs";
constexpr int kTabWidth = 112;
constexpr int kTabGap = 2;
}  // namespace

bool PageTabs::Create(HWND parent, const RECT& r, HWND container) {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return false;
  container_ = container;
  hwnd_ = ::CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, nullptr, ::GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

// The page fills the container's client area from its origin, and the container, not the tab
// strip, becomes its parent.
void PageTabs::LayoutPage(HWND page) const {
  RECT rc{};
  ::GetClientRect(container_, &rc);
  ::SetParent(page, container_);
  ::MoveWindow(page, 0, 0, rc.right, rc.bottom, TRUE);
}

int PageTabs::Add(const std::wstring& caption, const std::wstring& key, HWND page, bool closable) {
  items_.push_back({caption, key, page, closable});
  if (page) {
    LayoutPage(page);
    ::ShowWindow(page, SW_HIDE);
  }
  // The first tab added becomes selected; later ones stay hidden until selected.
  if (selected_ < 0) Select(0);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
  return Count() - 1;
}

void PageTabs::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  HWND page = items_[index].page;
  items_.erase(items_.begin() + index);
  // Keeps selected_ on the same tab. Removing tab 1 while tab 3 is selected makes it 2. Removing
  // the selected last tab moves the selection to the new last tab, or to -1 when no tab is left.
  if (selected_ >= Count()) selected_ = Count() - 1;
  else if (index < selected_) --selected_;
  const int sel = selected_;
  // Select shows the chosen page again; when no tab remains, selected_ stays -1.
  selected_ = -1;
  if (sel >= 0) Select(sel);
  // The removed tab's page is destroyed only after the new selection is shown.
  if (page) ::DestroyWindow(page);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void PageTabs::Select(int index) {
  if (index < 0 || index >= Count()) return;
  for (int i = 0; i < Count(); ++i)
    if (i != index && items_[i].page) ::ShowWindow(items_[i].page, SW_HIDE);
  selected_ = index;
  if (items_[index].page) ::ShowWindow(items_[index].page, SW_SHOW);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

int PageTabs::FindKey(const std::wstring& key) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].key == key) return i;
  return -1;
}

void PageTabs::SetCaption(int index, const std::wstring& caption) {
  if (index < 0 || index >= Count()) return;
  items_[index].caption = caption;
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

RECT PageTabs::TabRect(int index) const {
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  int width = kTabWidth;
  // Each tab is kTabWidth wide until the tabs no longer fit, then the space is shared. A 500 px
  // strip with 5 tabs gives min(112, (500 - 10) / 5) = 98 px per tab, each starting at index * (98
  // + 2).
  if (Count() > 0) width = std::min<int>(kTabWidth, (rc.right - kTabGap * Count()) / Count());
  const int left = index * (width + kTabGap);
  // Tabs start 3 px below the top and reach the bottom edge.
  return {left, 3, left + width, rc.bottom};
}

RECT PageTabs::CloseRect(int index) const {
  const RECT t = TabRect(index);
  // The close box is 12 x 12 in the tab's top-right corner, 4 px in from the right edge.
  return {t.right - 16, t.top + 5, t.right - 4, t.top + 17};
}

int PageTabs::HitTab(int x, int y) const {
  const POINT pt{x, y};
  for (int i = 0; i < Count(); ++i) {
    const RECT r = TabRect(i);
    if (::PtInRect(&r, pt)) return i;
  }
  return -1;
}

void PageTabs::Paint(HDC dc) {
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  // drawBackground, when set, paints the backdrop using the client width and height; otherwise the
  // system window colour is used.
  if (drawBackground) drawBackground(dc, rc.right, rc.bottom);
  else ::FillRect(dc, &rc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  HGDIOBJ oldFont = ::SelectObject(dc, UiFont(13, false));
  ::SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < Count(); ++i) {
    RECT t = TabRect(i);
    const bool sel = i == selected_;
    HBRUSH fill = ::CreateSolidBrush(sel ? RGB(249, 249, 249) : RGB(38, 110, 176));
    HPEN pen = ::CreatePen(PS_SOLID, 1, sel ? RGB(249, 249, 249) : RGB(98, 160, 214));
    HGDIOBJ oldBrush = ::SelectObject(dc, fill), oldPen = ::SelectObject(dc, pen);
    ::RoundRect(dc, t.left, t.top, t.right, t.bottom + 6, 6, 6);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(fill);
    ::DeleteObject(pen);
    ::SetTextColor(dc, sel ? RGB(30, 80, 140) : RGB(255, 255, 255));
    RECT text = t;
    // 14 px are kept clear for the close mark, so the ellipsised caption does not run under it.
    if (items_[i].closable) text.right -= 14;
    ::DrawTextW(dc, items_[i].caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (items_[i].closable) {
      RECT c = CloseRect(i);
      ::DrawTextW(dc, L"\u00D7", 1, &c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  ::SelectObject(dc, oldFont);
}

LRESULT CALLBACK PageTabs::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    reinterpret_cast<PageTabs*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<PageTabs*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->Handle(msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT PageTabs::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Background erasing is skipped because WM_PAINT covers the whole client area from its buffer.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      RECT rc{};
      ::GetClientRect(hwnd_, &rc);
      // Double-buffered: the strip repaints on every selection.
      HDC mem = ::CreateCompatibleDC(dc);
      HBITMAP bmp = ::CreateCompatibleBitmap(dc, rc.right, rc.bottom);
      HGDIOBJ old = ::SelectObject(mem, bmp);
      Paint(mem);
      ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
      ::SelectObject(mem, old);
      ::DeleteObject(bmp);
      ::DeleteDC(mem);
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      const int i = HitTab(x, y);
      if (i >= 0) {
        const RECT c = CloseRect(i);
        const POINT pt{x, y};
        // The close box is tested before selection; a closing click returns without selecting and
        // without calling onMouseDown.
        if (items_[i].closable && ::PtInRect(&c, pt)) {
          Remove(i);
          return 0;
        }
        Select(i);
      }
      // onMouseDown receives the hit index, or -1 for a click beside the tabs, along with the
      // client coordinates.
      if (onMouseDown) onMouseDown(i, x, y);
      return 0;
    }
    default:
      return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
  }
}

}  // namespace zuvo::client
