#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/win32/services/chain_probe.h"
#include "client/win32/chrome/menu_owner.h"
#include "client/win32/chrome/tile_hook.h"
#include "tests/client_app_win32/test_windows.h"

using namespace zuvo::client;

namespace {
using test_support::MakeTestWindow;
using test_support::ReadWholeFile;

HWND MakeWindow() { return MakeTestWindow(L"ZuvoHookTest"); }

// The window's own procedure notes the probe as "own".
LRESULT CALLBACK OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ChainProbeMessage()) NoteChainProbe(L"own");
  return DefWindowProcW(h, m, w, l);
}

void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

struct Target : clsWndMsg {
  int seen = 0;
  bool throwIt = false;
  LRESULT Message(HWND h, UINT m, WPARAM w, LPARAM l) override {
    if (m == ChainProbeMessage()) NoteChainProbe(L"tile");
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
  DestroyWindow(w);
}

// The library page's chain: the menu procedure (hooked last) sees a message
// first, then the tile target, then the page's own procedure.
TEST(TileHook, MenuProcedureThenTileTargetThenOwnProcedure) {
  wchar_t tmp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring log = std::wstring(tmp) + L"zuvo-chain-" + std::to_wstring(GetCurrentProcessId()) + L".log";
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"ZUVO_EVENT_LOG", log.c_str());
  HWND w = MakeTestWindow(L"ZuvoHookProbeTest", OwnProc);
  ASSERT_NE(w, nullptr);
  Target t;
  HookTileWindow(w, &t);
  HookMenuOwner(w);
  SendMessageW(w, ChainProbeMessage(), 0, 0);
  // A message the target handles still reaches it through the menu procedure.
  EXPECT_EQ(SendMessageW(w, WM_USER + 7, 0, 0), 1234);
  EXPECT_EQ(t.seen, 1);
  DestroyWindow(w);
  SetEnvironmentVariableW(L"ZUVO_EVENT_LOG", nullptr);
  EXPECT_EQ(ReadWholeFile(log), "chain menu\nchain tile\nchain own\n");
  DeleteFileW(log.c_str());
}

// The owner-drawn items of the last menu are released with the owner window.
TEST(MenuOwnerHook, DestroyReleasesTheMenuItems) {
  HWND w = MakeWindow();
  ASSERT_NE(w, nullptr);
  HookMenuOwner(w);
  // The menu is modal: a timer inside its loop ends it.
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, EndMenuSoon);
  ShowMainMenu(w);
  KillTimer(nullptr, timer);
  EXPECT_EQ(Menus().Items().size(), 8u);
  DestroyWindow(w);
  EXPECT_TRUE(Menus().Items().empty());
}
