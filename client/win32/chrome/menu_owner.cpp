/*
 * Draws owner-drawn pop-up menus on a subclassed owner window. HookMenuOwner keeps the old window
 * procedure in a property and installs MenuWndProc. ShowMainMenu and ShowGameMenu have gMenus
 * build the items, insert them as owner-draw entries by id and track the menu. The owner's
 * WM_MEASUREITEM, WM_DRAWITEM and WM_COMMAND then reach MenuWndProc, which looks each id up in
 * that same gMenus. The registry, pop-up handle, command sink and icons are file-wide state shared
 * by all hooked windows.
 */
#include "client/win32/chrome/menu_owner.h"

#include "client/win32/services/chain_probe.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/chrome/skin_image.h"
#include "wide.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kOrigProp[] = L"OrigProcAddr";
MenuRegistry gMenus;
HMENU ghPopupMenu = nullptr;
IMenuCommandSink* gSink = nullptr;
// Indexed by MenuIcon; the handles are borrowed and are not destroyed here.
HICON gIcons[6] = {};

void DrawItem(const DRAWITEMSTRUCT& d) {
  const clsTopMenu* item = gMenus.Find(static_cast<int>(d.itemID));
  if (!item) return;
  const PlanRect r{d.rcItem.left, d.rcItem.top, d.rcItem.right, d.rcItem.bottom};
  // A slot with no icon gives a null handle, and MenuDrawPlan is then told to lay out the item
  // without one.
  const HICON icon = gIcons[static_cast<int>(item->def.icon)];
  const bool highlighted = (d.itemState & ODS_SELECTED) != 0;
  const bool enabled = item->Enabled && !(d.itemState & (ODS_DISABLED | ODS_GRAYED));
  HDC dc = d.hDC;
  HGDIOBJ oldFont = ::SelectObject(dc, UiFont(12));
  for (const auto& op : MenuDrawPlan(r, highlighted, item->def.caption, icon != nullptr, enabled)) {
    const RECT rc{op.rect.left, op.rect.top, op.rect.right, op.rect.bottom};
    switch (op.kind) {
      case MenuDrawOp::Fill:
        FillColor(dc, rc, op.color);
        break;
      case MenuDrawOp::Frame: {
        // Each Frame or Line op makes its own brush or pen and deletes it afterwards, so nothing
        // is kept across items.
        HBRUSH b = ::CreateSolidBrush(op.color);
        ::FrameRect(dc, &rc, b);
        ::DeleteObject(b);
        break;
      }
      case MenuDrawOp::Line: {
        HPEN p = ::CreatePen(PS_SOLID, 1, op.color);
        HGDIOBJ old = ::SelectObject(dc, p);
        ::MoveToEx(dc, rc.left, rc.top, nullptr);
        ::LineTo(dc, rc.right, rc.top);
        ::SelectObject(dc, old);
        ::DeleteObject(p);
        break;
      }
      case MenuDrawOp::Icon:
        ::DrawIconEx(dc, op.x, op.y, icon, 16, 16, 0, nullptr, DI_NORMAL);
        break;
      case MenuDrawOp::Text:
      case MenuDrawOp::DisabledText: {
        const std::wstring text = ToWide(op.text);
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        // DisabledText ignores op.color and uses the system gray text colour.
        const COLORREF oldColor = ::SetTextColor(dc, op.kind == MenuDrawOp::Text ? op.color : ::GetSysColor(COLOR_GRAYTEXT));
        ::TextOutW(dc, op.x, op.y, text.c_str(), static_cast<int>(text.size()));
        ::SetTextColor(dc, oldColor);
        ::SetBkMode(dc, oldMode);
        break;
      }
    }
  }
  ::SelectObject(dc, oldFont);
}

LRESULT CALLBACK MenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto orig = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kOrigProp));
  if (!orig) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    if (msg == ChainProbeMessage()) NoteChainProbe(L"menu");
    switch (msg) {
      case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m && m->CtlType == ODT_MENU) {
          if (const clsTopMenu* item = gMenus.Find(static_cast<int>(m->itemID))) {
            m->itemWidth = item->def.width;
            m->itemHeight = item->def.height;
          }
          // Returns 0 for every menu item; an unknown id leaves the size fields untouched.
          return 0;
        }
        break;
      }
      case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (d && d->CtlType == ODT_MENU) {
          DrawItem(*d);
          return 0;
        }
        break;
      }
      case WM_COMMAND:
        // Only menu choices (lParam 0): child controls may use the same ids.
        if (lParam == 0 && gSink) {
          const MenuCommand cmd = DispatchMenuCommand(gMenus.GameMenuActive(), gMenus.MainMenuActive(),
                                                      static_cast<std::uint32_t>(wParam));
          if (cmd != MenuCommand::None) gSink->RunMenuCommand(cmd);
        }
        // Whether or not it was dispatched, WM_COMMAND still reaches the original procedure below.
        break;
      // The original procedure is restored first, so messages sent while it handles WM_DESTROY do
      // not re-enter the hook. The property and the registry's items are released only after it
      // returns.
      case WM_DESTROY: {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(orig));
        const LRESULT r = ::CallWindowProcW(orig, hwnd, msg, wParam, lParam);
        ::RemovePropW(hwnd, kOrigProp);
        gMenus.Release();  // the items of the last menu this window owned
        return r;
      }
      default:
        break;
    }
  } catch (...) {
  }
  // An exception in the handling above is dropped here, and the original procedure still gets the
  // message.
  return ::CallWindowProcW(orig, hwnd, msg, wParam, lParam);
}

void Track(HWND owner, MenuKind kind) {
  const auto& items = gMenus.Build(kind);
  // The previous pop-up is destroyed before a new one is made, so one handle is held at a time.
  if (ghPopupMenu) ::DestroyMenu(ghPopupMenu);
  ghPopupMenu = ::CreatePopupMenu();
  for (const auto& item : items) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_ID | MIIM_TYPE;
    mi.fType = MFT_OWNERDRAW;
    mi.wID = static_cast<UINT>(item.def.id);
    ::InsertMenuItemW(ghPopupMenu, static_cast<UINT>(-1), TRUE, &mi);
  }
  // Making the owner foreground before tracking, then posting WM_NULL after, is the usual Win32
  // pairing that lets the menu close when the user clicks elsewhere.
  POINT pt{};
  ::GetCursorPos(&pt);
  ::SetForegroundWindow(owner);
  ::TrackPopupMenu(ghPopupMenu, 0, pt.x, pt.y, 0, owner, nullptr);
  ::PostMessageW(owner, WM_NULL, 0, 0);
}
}  // namespace

void SetMenuCommandSink(IMenuCommandSink* sink) { gSink = sink; }
void SetMenuIcon(MenuIcon slot, HICON icon) { gIcons[static_cast<int>(slot)] = icon; }
const MenuRegistry& Menus() { return gMenus; }

bool IsMenuOwnerHooked(HWND owner) { return ::GetPropW(owner, kOrigProp) != nullptr; }

void HookMenuOwner(HWND owner) {
  // A second hook would store MenuWndProc itself as the original procedure, so each owner is
  // hooked only once.
  if (IsMenuOwnerHooked(owner)) return;
  // The property is in place before the first message reaches the new procedure.
  const LONG_PTR old = ::GetWindowLongPtrW(owner, GWLP_WNDPROC);
  ::SetPropW(owner, kOrigProp, reinterpret_cast<HANDLE>(old));
  ::SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuWndProc));
}

void ShowMainMenu(HWND owner) { Track(owner, MenuKind::Main); }
void ShowGameMenu(HWND owner) { Track(owner, MenuKind::Tile); }

}  // namespace zuvo::client
