#include "setup/wizard/win32/select_folder.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_window.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kDialogClass[] = L"TfrmSelectFolder";
constexpr int kIdEdit = 10, kIdTree = 11;

bool HasSubfolder(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    const std::wstring name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") found = true;
  } while (!found && ::FindNextFileW(find, &data));
  ::FindClose(find);
  return found;
}

}  // namespace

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
}

HTREEITEM TfrmSelectFolder::AddNode(HTREEITEM parent, const std::wstring& path, const std::wstring& name) {
  paths_.push_back(path);
  expanded_.push_back(false);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(name.c_str());
  insert.item.lParam = static_cast<LPARAM>(paths_.size() - 1);
  insert.item.cChildren = HasSubfolder(path) ? 1 : 0;
  return TreeView_InsertItem(tree_, &insert);
}

void TfrmSelectFolder::Expand(HTREEITEM item) {
  TVITEMW node{};
  node.mask = TVIF_PARAM;
  node.hItem = item;
  TreeView_GetItem(tree_, &node);
  const auto index = static_cast<std::size_t>(node.lParam);
  if (expanded_[index]) return;
  expanded_[index] = true;
  const std::wstring folder = paths_[index];
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
      AddNode(item, folder + L"\\" + name, name);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
}

bool TfrmSelectFolder::ShowModal() {
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP | DS_MODALFRAME;
  RECT rc{0, 0, 370, 328};
  ::AdjustWindowRectEx(&rc, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  hwnd_ = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass, L"浏览文件夹", style,
                            (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                            height, owner_, nullptr, ::GetModuleHandleW(nullptr), this);
  CreateLabel(hwnd_, 1, 14, 18, 0, 0, ctx_.Text(u"061"), kLabelPlain, 360);
  edit_ = CreateControl(hwnd_, L"EDIT", kIdEdit, 14, 42, 339, 20, value_, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  tree_ = CreateControl(hwnd_, WC_TREEVIEWW, kIdTree, 15, 65, 339, 220, L"",
                        WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE);
  TreeView_SetIndent(tree_, 19);
  CreatePushButton(hwnd_, IDOK, 198, 296, 75, 25, ctx_.Text(u"058"));
  CreatePushButton(hwnd_, IDCANCEL, 278, 296, 75, 25, ctx_.Text(u"040"));
  if (root_.empty()) {
    wchar_t drives[512] = {};
    ::GetLogicalDriveStringsW(511, drives);
    for (const wchar_t* d = drives; *d; d += wcslen(d) + 1) {
      std::wstring root(d);
      AddNode(TVI_ROOT, root.substr(0, 2), root.substr(0, 2));
    }
  } else {
    const HTREEITEM top = AddNode(TVI_ROOT, root_, root_.substr(root_.find_last_of(L'\\') + 1));
    Expand(top);
    TreeView_Expand(tree_, top, TVE_EXPAND);
  }
  ::ShowWindow(hwnd_, SW_SHOW);
  RunModalLoop(hwnd_, owner_, done_);
  DestroyTopLevelNow(hwnd_);
  hwnd_ = nullptr;
  if (owner_) ::SetActiveWindow(owner_);
  return ok_;
}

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
      if (header->code == TVN_ITEMEXPANDINGW) Expand(view->itemNew.hItem);
      if (header->code == TVN_SELCHANGEDW) {
        const std::wstring& path = paths_[static_cast<std::size_t>(view->itemNew.lParam)];
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        std::wstring value = kind_ == TStartFolderKindEnum::tfkStart ? name : path;
        if (value.size() == 2 && value[1] == L':') value += L'\\';
        ::SetWindowTextW(edit_, value.c_str());
      }
      return 0;
    }
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace zuvo::setup
