/*
 * A modal folder picker over the shell namespace. ShowModal builds a window with an edit box and a
 * tree view, adds one root node (the root_ path, or the desktop) and runs a modal loop until
 * Handle sets done_. Each tree item's lParam indexes nodes_, which owns that node's absolute item
 * id list. Expand lists a node's subfolders only the first time it opens. Selecting a node copies
 * its display name (start-menu kind) or its file system path (folder kind) into the edit box, and
 * OK takes the edit box's text as the value.
 */
#include "setup/wizard/win32/select_folder.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_window.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kDialogClass[] = L"TfrmSelectFolder";
// The control ids of the edit box and the tree view; Handle tells the tree's notifications apart
// by its handle.
constexpr int kIdEdit = 10, kIdTree = 11;

// The shell folder of an absolute item id (the desktop for the empty one).
IShellFolder* BindFolder(PCIDLIST_ABSOLUTE pidl) {
  IShellFolder* desktop = nullptr;
  if (FAILED(::SHGetDesktopFolder(&desktop))) return nullptr;
  if (ILIsEmpty(pidl)) return desktop;
  IShellFolder* folder = nullptr;
  if (FAILED(desktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) folder = nullptr;
  desktop->Release();
  return folder;
}

// The desktop always counts as having subfolders; any failure gives false, so the node shows no
// expand button.
bool HasSubfolders(PCIDLIST_ABSOLUTE pidl) {
  if (ILIsEmpty(pidl)) return true;
  IShellFolder* parent = nullptr;
  PCUITEMID_CHILD last = nullptr;
  if (FAILED(::SHBindToParent(pidl, IID_IShellFolder, reinterpret_cast<void**>(&parent), &last))) return false;
  SFGAOF attributes = SFGAO_HASSUBFOLDER;
  const bool has = SUCCEEDED(parent->GetAttributesOf(1, &last, &attributes)) && (attributes & SFGAO_HASSUBFOLDER);
  parent->Release();
  return has;
}

}  // namespace

// Returns an empty string when the shell cannot give the path.
std::wstring CommonProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

TfrmSelectFolder::TfrmSelectFolder(WizardContext& ctx, HWND owner) : ctx_(ctx), owner_(owner) {
  RegisterWindowClassOnce(kDialogClass, &ObjectWindowProc<TfrmSelectFolder>, ::GetSysColorBrush(COLOR_BTNFACE));
}

TfrmSelectFolder::~TfrmSelectFolder() {
  DestroyTopLevelNow(hwnd_);
  FreeNodes();
}

// The tree's items still hold indexes into the cleared list, so this runs only after the window is
// gone.
void TfrmSelectFolder::FreeNodes() {
  for (Node& node : nodes_) ::ILFree(node.pidl);
  nodes_.clear();
}

// Takes ownership of pidl, which FreeNodes releases later. The new node's index becomes its
// lParam: for example, the third node pushed gets 2. The child count comes from HasSubfolders, so
// an expand button shows before any enumeration.
HTREEITEM TfrmSelectFolder::AddNode(HTREEITEM parent, PIDLIST_ABSOLUTE pidl) {
  SHFILEINFOW info{};
  ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(pidl, path)) path[0] = 0;
  nodes_.push_back({pidl, info.szDisplayName, path, false});
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = info.szDisplayName;
  insert.item.iImage = insert.item.iSelectedImage = info.iIcon;
  insert.item.lParam = static_cast<LPARAM>(nodes_.size() - 1);
  insert.item.cChildren = HasSubfolders(pidl) ? 1 : 0;
  return TreeView_InsertItem(tree_, &insert);
}

// The expanded flag is set before binding, so each node is listed at most once, and a folder that
// fails to bind is not tried again.
void TfrmSelectFolder::Expand(HTREEITEM item) {
  TVITEMW node{};
  node.mask = TVIF_PARAM;
  node.hItem = item;
  TreeView_GetItem(tree_, &node);
  const auto index = static_cast<std::size_t>(node.lParam);
  if (nodes_[index].expanded) return;
  nodes_[index].expanded = true;
  IShellFolder* folder = BindFolder(nodes_[index].pidl);
  if (!folder) return;
  IEnumIDList* items = nullptr;
  // Only S_OK counts as a listing; any other result, such as S_FALSE, adds no children.
  if (folder->EnumObjects(hwnd_, SHCONTF_FOLDERS, &items) == S_OK && items) {
    PITEMID_CHILD child = nullptr;
    while (items->Next(1, &child, nullptr) == S_OK) {
      // nodes_ may grow: take the parent's id again for each child.
      PIDLIST_ABSOLUTE full = ::ILCombine(nodes_[index].pidl, child);
      ::ILFree(child);
      if (full) AddNode(item, full);
    }
    items->Release();
  }
  folder->Release();
}

// COM is uninitialised only if CoInitialize succeeded, which includes S_FALSE for an already
// initialised thread. The client area of 370 by 328 is turned into a window size and centred on
// the screen.
bool TfrmSelectFolder::ShowModal() {
  const HRESULT com = ::CoInitialize(nullptr);
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP | DS_MODALFRAME;
  RECT rc{0, 0, 370, 328};
  ::AdjustWindowRectEx(&rc, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  hwnd_ = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass, L"浏览文件夹", style,
                            (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                            height, owner_, nullptr, ::GetModuleHandleW(nullptr), this);
  CreateLabel(hwnd_, 1, 14, 18, 0, 0, ctx_.Text(u"061"), kLabelPlain, 360);
  edit_ = CreateControl(hwnd_, L"EDIT", kIdEdit, 14, 42, 339, 20, value_, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  // Folders only, shell icons, indent 19, no lines at the root.
  tree_ = CreateControl(hwnd_, WC_TREEVIEWW, kIdTree, 15, 65, 339, 220, L"",
                        WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE);
  TreeView_SetIndent(tree_, 19);
  SHFILEINFOW info{};
  const auto icons = reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (icons) TreeView_SetImageList(tree_, icons, TVSIL_NORMAL);
  CreatePushButton(hwnd_, IDOK, 198, 296, 75, 25, ctx_.Text(u"058"));
  HWND cancel = CreatePushButton(hwnd_, IDCANCEL, 278, 296, 75, 25, ctx_.Text(u"040"));
  PIDLIST_ABSOLUTE root = nullptr;
  // Falls back to the desktop when root_ is empty or cannot be parsed.
  if (root_.empty() || FAILED(::SHParseDisplayName(root_.c_str(), nullptr, &root, 0, nullptr))) {
    root = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &root))) root = nullptr;
  }
  if (root) {
    // The root is listed and opened at once, so its first level shows without a click.
    const HTREEITEM top = AddNode(TVI_ROOT, root);
    Expand(top);
    TreeView_Expand(tree_, top, TVE_EXPAND);
  }
  ::ShowWindow(hwnd_, SW_SHOW);
  // The edit box first: a tree taking the focus selects its top node, which
  // would replace the caller's value before the user chose anything.
  ::SetFocus(edit_ ? edit_ : cancel);
  RunModalLoop(hwnd_, owner_, done_);
  // Nodes are freed only after the window is destroyed, because tree notifications index nodes_.
  DestroyTopLevelNow(hwnd_);
  hwnd_ = nullptr;
  FreeNodes();
  // Gives activation back to the owner after the modal loop.
  if (owner_) ::SetActiveWindow(owner_);
  if (SUCCEEDED(com)) ::CoUninitialize();
  return ok_;
}

// hwnd_ is taken from the first message, because messages sent during CreateWindowExW arrive
// before ShowModal stores the handle. Only OK copies the edit box's text to value_; cancel and
// close just end the loop.
LRESULT TfrmSelectFolder::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!hwnd_) hwnd_ = hwnd;
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        value_ = WindowText(edit_);
        ok_ = done_ = true;
      } else if (LOWORD(wp) == IDCANCEL) {
        done_ = true;
      }
      return 0;
    case WM_CLOSE: done_ = true; return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (header->hwndFrom != tree_) break;
      auto* view = reinterpret_cast<NMTREEVIEWW*>(lp);
      // Children are added before the node opens, so the tree expands with them already in place.
      if (header->code == TVN_ITEMEXPANDINGW) Expand(view->itemNew.hItem);
      if (header->code == TVN_SELCHANGEDW) {
        // A start-menu choice uses the folder's display name; an install-folder choice uses its
        // file system path, which is empty for a virtual folder.
        const Node& node = nodes_[static_cast<std::size_t>(view->itemNew.lParam)];
        ::SetWindowTextW(edit_, (kind_ == TStartFolderKindEnum::tfkStart ? node.name : node.path).c_str());
      }
      if (header->code == NM_RCLICK) {  // a right click selects the node under the mouse
        TVHITTESTINFO hit{};
        ::GetCursorPos(&hit.pt);
        ::ScreenToClient(tree_, &hit.pt);
        if (HTREEITEM item = TreeView_HitTest(tree_, &hit)) TreeView_SelectItem(tree_, item);
      }
      return 0;
    }
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace zuvo::setup
