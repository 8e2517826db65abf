// The folder dialog: its design, what a chosen node gives per kind, Esc,
// and how the start-menu and install-folder pages open it and take its value.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

#include "setup/wizard/win32/select_folder.h"
#include "tests/setup_wizard_win32/fake_setup.h"

namespace zuvo::setup {
namespace {
using namespace wizard_test;

// Control ids of the edit box and the browse button on the start-menu and install-folder pages.
constexpr int kIdPageEdit = 40, kIdPageBrowse = 41;

// Builds a root under the temp path with 甲 folder, 乙 and 乙\丙 below it. CreateDirectoryW fails on
// folders that already exist, and that failure is ignored, so a later run reuses the same tree.
std::wstring MakeTree() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"zuvo folder dialog";
  for (const wchar_t* sub : {L"", L"\\甲 folder", L"\\乙", L"\\乙\\丙"}) ::CreateDirectoryW((root + sub).c_str(), nullptr);
  return root;
}

std::wstring NodeText(HWND tree, HTREEITEM item) {
  // The buffer starts zeroed, so a node whose text cannot be read gives an empty string.
  wchar_t text[MAX_PATH] = {};
  TVITEMW node{};
  node.mask = TVIF_TEXT;
  node.hItem = item;
  node.pszText = text;
  node.cchTextMax = MAX_PATH;
  TreeView_GetItem(tree, &node);
  return text;
}

// The node with this text among `parent`'s children (TVI_ROOT: the top level),
// expanded first so its children are listed.
HTREEITEM FindNode(HWND tree, HTREEITEM parent, const std::wstring& text) {
  if (parent != TVI_ROOT) TreeView_Expand(tree, parent, TVE_EXPAND);
  // The top level is listed from the tree's root and its siblings, and any other level from the
  // parent's first child.
  for (HTREEITEM item = parent == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, parent); item;
       item = TreeView_GetNextSibling(tree, item))
    if (NodeText(tree, item) == text) return item;
  // No match gives nullptr, which the callers pass on to TreeView_SelectItem.
  return nullptr;
}

HWND OpenDialog() {
  // Found by window class, and accepted only while visible, since the tick may run before the
  // dialog shows or after it hides.
  HWND dialog = ::FindWindowW(L"TfrmSelectFolder", nullptr);
  return dialog && ::IsWindowVisible(dialog) ? dialog : nullptr;
}

TEST(FolderDialog, DesignTextsAndAChosenFolderPerKind) {
  const std::wstring root = MakeTree();
  // The same checks run for both kinds, which differ only in what a chosen node writes into the
  // edit box and Value().
  for (auto kind : {TStartFolderKindEnum::tfkFolder, TStartFolderKindEnum::tfkStart}) {
    FakeSetup s({keys::kPageSummary});
    TfrmSelectFolder dialog(s.ctx, nullptr);
    dialog.SetRoot(root);
    dialog.SetKind(kind);
    dialog.SetValue(L"before");
    RECT client{};
    std::wstring caption, ok, cancel, editBefore, editAfter;
    bool labelShown = false;
    // The tick waits until the dialog is visible, reads its texts, selects a node and clicks OK.
    // It returns true so it acts only once.
    EveryTick tick([&] {
      HWND d = OpenDialog();
      if (!d) return false;
      ::GetClientRect(d, &client);
      caption = WindowText(d);
      ok = WindowText(ButtonById(d, IDOK));
      cancel = WindowText(ButtonById(d, IDCANCEL));
      labelShown = FindVisibleText(d, L"在下列列表中选择一个文件夹，点击“确定”按钮") != nullptr;
      HWND edit = ChildByClass(d, L"Edit");
      editBefore = WindowText(edit);
      HWND tree = dialog.Tree();
      HTREEITEM top = TreeView_GetRoot(tree);
      // Selecting a node updates the edit box at once, so editAfter is read right after the
      // selection, before OK.
      TreeView_SelectItem(tree, FindNode(tree, FindNode(tree, top, L"乙"), L"丙"));
      editAfter = WindowText(edit);
      ::SendMessageW(ButtonById(d, IDOK), BM_CLICK, 0, 0);
      return true;
    });
    // ShowModal returns true only when the dialog ends through OK.
    ASSERT_TRUE(dialog.ShowModal()) << "OK closes with OK";
    // The dialog's client area is expected to be 370 by 328 pixels.
    EXPECT_EQ(client.right, 370);
    EXPECT_EQ(client.bottom, 328);
    EXPECT_EQ(caption, L"浏览文件夹");
    EXPECT_EQ(ok, L"确定(&O)");
    EXPECT_EQ(cancel, L"取消(&C)");
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(editBefore, L"before");
    // tfkFolder yields the full path, root + "\乙\丙". tfkStart yields only the node's display name,
    // "丙".
    const std::wstring want = kind == TStartFolderKindEnum::tfkFolder ? root + L"\\乙\\丙" : L"丙";
    EXPECT_EQ(editAfter, want);
    EXPECT_EQ(dialog.Value(), want);
  }
}

TEST(FolderDialog, EscCancelsAndKeepsTheValue) {
  const std::wstring root = MakeTree();
  FakeSetup s({keys::kPageSummary});
  TfrmSelectFolder dialog(s.ctx, nullptr);
  dialog.SetRoot(root);
  dialog.SetKind(TStartFolderKindEnum::tfkFolder);
  dialog.SetValue(L"before");
  bool focusInDialog = false;
  EveryTick tick([&] {
    HWND dialogWindow = OpenDialog();
    if (!dialogWindow) return false;
    HWND tree = dialog.Tree();
    // A new node is selected before Esc, so a Value() still equal to "before" shows that
    // cancelling drops the selection.
    TreeView_SelectItem(tree, FindNode(tree, TreeView_GetRoot(tree), L"乙"));
    HWND focus = ::GetFocus();
    focusInDialog = focus && (focus == dialogWindow || ::IsChild(dialogWindow, focus));
    // Esc as the keyboard delivers it: to the focused control.
    ::PostMessageW(focus ? focus : dialogWindow, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::PostMessageW(focus ? focus : dialogWindow, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    return true;
  });
  // Esc ends the dialog as a cancel, so ShowModal returns false.
  EXPECT_FALSE(dialog.ShowModal());
  EXPECT_TRUE(focusInDialog) << "the dialog holds the keyboard focus";
  EXPECT_EQ(dialog.Value(), L"before");
}

// A page's browse button opens the dialog; `inDialog` acts on it and closes it.
template <typename Act>
std::wstring BrowseFromPage(FakeSetup& s, PageKind kind, Act inDialog) {
  // The frame runs modally. The tick moves through three stages: click browse once the page shows,
  // act in the dialog once it opens, and read the edit box once the dialog has closed.
  TFrmSetup frame(s.ctx);
  const int index = static_cast<int>(kind);
  HWND page = frame.Page(index)->Hwnd();
  std::wstring editAfter;
  enum { kOpen, kInDialog, kDone } stage = kOpen;
  EveryTick tick([&] {
    // Nothing happens until the frame has moved from welcome to the page under test.
    if (frame.CurrentIndex() != index) return false;
    if (stage == kOpen) {
      ::PostMessageW(page, WM_COMMAND, MAKEWPARAM(kIdPageBrowse, BN_CLICKED), reinterpret_cast<LPARAM>(ChildById(page, kIdPageBrowse)));
      stage = kInDialog;
      return false;
    }
    // The dialog may not be visible yet on the tick after the click, so this stage waits for it.
    if (stage == kInDialog) {
      HWND d = OpenDialog();
      if (!d) return false;
      inDialog(d, ChildByClass(d, WC_TREEVIEWW));
      stage = kDone;
      return false;
    }
    // `inDialog` closes the dialog, and the edit box is read only after it has gone.
    if (OpenDialog()) return false;
    editAfter = WindowText(ChildById(page, kIdPageEdit));
    // The close request is answered yes, so the frame ends its modal loop.
    s.answers = {true};
    ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
    return true;
  });
  // IDOK on welcome acts as next and moves to the page under test.
  Post(frame.Hwnd(), {IDOK});  // welcome -> the page
  frame.ShowModal();
  return editAfter;
}

TEST(FolderDialog, StartMenuPageRootsAtTheCommonProgramsAndTakesTheName) {
  wchar_t programs[MAX_PATH] = {};
  // TRUE creates the common programs folder if it does not exist.
  ASSERT_TRUE(::SHGetSpecialFolderPathW(nullptr, programs, CSIDL_COMMON_PROGRAMS, TRUE));
  const std::wstring group = std::wstring(programs) + L"\\Zuvo 测试组";
  ::CreateDirectoryW(group.c_str(), nullptr);
  // The tree's top node shows the folder's last path component, so only that part is compared.
  const std::wstring programsName = std::wstring(programs).substr(std::wstring(programs).find_last_of(L'\\') + 1);

  FakeSetup s({keys::kPageStartMenu});
  // The script allows the start-menu folder name to be changed.
  s.script.AddSetting(keys::kPageStartMenu, keys::kAllowFolderNameChange, u"是", kSettingPage);
  s.parms.startMenuFolder = u"旧名";
  std::wstring rootText;
  const std::wstring edit = BrowseFromPage(s, PageKind::kStartFolder, [&](HWND d, HWND tree) {
    HTREEITEM top = TreeView_GetRoot(tree);
    rootText = NodeText(tree, top);
    TreeView_SelectItem(tree, FindNode(tree, top, L"Zuvo 测试组"));
    ::SendMessageW(ButtonById(d, IDOK), BM_CLICK, 0, 0);
  });
  ::RemoveDirectoryW(group.c_str());
  EXPECT_EQ(rootText, programsName) << "the tree's top is the common programs folder";
  // The start-menu kind writes the group's display name into the edit box and into parms, not its
  // path.
  EXPECT_EQ(edit, L"Zuvo 测试组") << "the display name, not a path";
  EXPECT_EQ(s.parms.startMenuFolder, u"Zuvo 测试组");
}

// The folder page roots the tree at the desktop: the drives lie under one of
// its folders (the computer). A node's full path goes into the page's edit.
TEST(FolderDialog, FolderPageRootsAtTheDesktopAndTakesAFullPath) {
  wchar_t desktop[MAX_PATH] = {};
  ASSERT_TRUE(::SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, TRUE));
  // Cancel runs first and OK second. Cancel must leave the old folder in place, and OK must write
  // the chosen path.
  for (bool ok : {false, true}) {
    FakeSetup s({keys::kPageFolder});
    s.script.AddSetting(keys::kPageFolder, keys::kAllowInstallPathChange, u"是", kSettingPage);
    s.parms.installFolder = u"C:\\Zuvo 旧";
    std::wstring topPath, drivePath;
    bool icons = false;
    const std::wstring edit = BrowseFromPage(s, PageKind::kInstallFolder, [&](HWND d, HWND tree) {
      // The dialog's edit box shows the selected node's path, so each node's path is read from it.
      HWND value = ChildByClass(d, L"Edit");
      icons = TreeView_GetImageList(tree, TVSIL_NORMAL) != nullptr;
      HTREEITEM top = TreeView_GetRoot(tree);
      TreeView_SelectItem(tree, top);
      topPath = WindowText(value);
      // The node whose path is "C:\\", one level below a folder of the desktop.
      HTREEITEM drive = nullptr;
      // The drive is searched one level below each child of the desktop node, expanding each child
      // first. The search stops at the first node whose path is "C:\".
      for (HTREEITEM folder = TreeView_GetChild(tree, top); folder && !drive; folder = TreeView_GetNextSibling(tree, folder)) {
        TreeView_Expand(tree, folder, TVE_EXPAND);
        for (HTREEITEM item = TreeView_GetChild(tree, folder); item && !drive; item = TreeView_GetNextSibling(tree, item)) {
          TreeView_SelectItem(tree, item);
          if (WindowText(value) == L"C:\\") drive = item;
        }
      }
      drivePath = drive ? L"C:\\" : L"";
      // The windows folder under drive C: is chosen, so OK should give "C:\windows".
      TreeView_SelectItem(tree, FindNode(tree, drive, L"windows"));
      ::SendMessageW(ButtonById(d, ok ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_TRUE(icons) << "the tree shows the shell's icons";
    EXPECT_EQ(topPath, desktop) << "the tree's top is the desktop";
    EXPECT_EQ(drivePath, L"C:\\") << "drive C: lies below a folder of the desktop";
    // Cancel keeps "C:\Zuvo 旧" in both the edit box and parms, and OK replaces it with
    // "C:\windows".
    EXPECT_EQ(edit, ok ? L"C:\\windows" : L"C:\\Zuvo 旧");
    EXPECT_EQ(s.parms.installFolder, ok ? u"C:\\windows" : u"C:\\Zuvo 旧");
  }
}

}  // namespace
}  // namespace zuvo::setup
