#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/win32/menu_owner.h"
#include "client/win32/tile_hook.h"

using namespace zuvo::client;

namespace {
HWND MakeWindow() {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZuvoHookTest";
    return RegisterClassW(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"ZuvoHookTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

struct Target : clsWndMsg {
  int seen = 0;
  bool throwIt = false;
  LRESULT Message(HWND h, UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_USER + 7) {
      ++seen;
      if (throwIt) throw std::runtime_error("boom");
      return 1234;
    }
    return CallOldTileProc(h, m, w, l);
  }
};
}  // namespace

TEST(MenuOwnerHook, InstallsOnceAndUndoesOnDestroy) {
  HWND w = MakeWindow();
  ASSERT_NE(w, nullptr);
  const LONG_PTR original = GetWindowLongPtrW(w, GWLP_WNDPROC);
  HookMenuOwner(w);
  const LONG_PTR hooked = GetWindowLongPtrW(w, GWLP_WNDPROC);
  EXPECT_NE(hooked, original);
  HookMenuOwner(w);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), hooked);
  EXPECT_TRUE(IsMenuOwnerHooked(w));

  // A measure request for an id no item has leaves the record as it was.
  MEASUREITEMSTRUCT mi{};
  mi.CtlType = ODT_MENU;
  mi.itemID = 999;
  mi.itemWidth = 7;
  mi.itemHeight = 9;
  EXPECT_EQ(SendMessageW(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi)), 0);
  EXPECT_EQ(mi.itemWidth, 7u);
  EXPECT_EQ(mi.itemHeight, 9u);

  SendMessageW(w, WM_DESTROY, 0, 0);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), original);
  EXPECT_FALSE(IsMenuOwnerHooked(w));
  DestroyWindow(w);
}

TEST(TileHook, TargetSeesMessagesAndAThrowGivesZero) {
  HWND w = MakeWindow();
  Target t;
  HookTileWindow(w, &t);
  EXPECT_EQ(SendMessageW(w, WM_USER + 7, 0, 0), 1234);
  t.throwIt = true;
  EXPECT_EQ(SendMessageW(w, WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(t.seen, 2);
  // The chain order: the menu procedure sees messages first, then the tile target.
  HookMenuOwner(w);
  t.throwIt = false;
  EXPECT_EQ(SendMessageW(w, WM_USER + 7, 0, 0), 1234);
  EXPECT_EQ(t.seen, 3);
  DestroyWindow(w);
}
