#pragma once
// TfrmSelectFolder: the folder dialog of the start-menu and install-folder
// pages, the shell's folder tree under a root with an edit box for the value.
#include <windows.h>
#include <commctrl.h>
#include <shtypes.h>

#include <string>
#include <vector>

#include "setup/wizard/win32/wizard_context.h"

namespace zuvo::setup {

enum class TStartFolderKindEnum { tfkStart, tfkFolder };

// The start menu's common programs folder (CSIDL_COMMON_PROGRAMS).
std::wstring CommonProgramsFolder();

class TfrmSelectFolder {
 public:
  TfrmSelectFolder(WizardContext& ctx, HWND owner);
  ~TfrmSelectFolder();
  TfrmSelectFolder(const TfrmSelectFolder&) = delete;
  TfrmSelectFolder& operator=(const TfrmSelectFolder&) = delete;

  // A folder path; empty: the desktop.
  void SetRoot(const std::wstring& root) { root_ = root; }
  void SetKind(TStartFolderKindEnum kind) { kind_ = kind; }
  void SetValue(const std::wstring& value) { value_ = value; }
  const std::wstring& Value() const { return value_; }
  HWND Hwnd() const { return hwnd_; }
  HWND Tree() const { return tree_; }

  // True when closed with OK; Value() is then the edit box's text.
  bool ShowModal();

 private:
  template <typename T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Takes `pidl` (an absolute item id list) into nodes_.
  HTREEITEM AddNode(HTREEITEM parent, PIDLIST_ABSOLUTE pidl);
  void Expand(HTREEITEM item);
  void FreeNodes();

  struct Node {
    PIDLIST_ABSOLUTE pidl;
    std::wstring name;  // the display name
    std::wstring path;  // the file system path; empty for a virtual folder
    bool expanded;
  };

  WizardContext& ctx_;
  HWND owner_;
  HWND hwnd_ = nullptr, edit_ = nullptr, tree_ = nullptr;
  std::wstring root_, value_;
  TStartFolderKindEnum kind_ = TStartFolderKindEnum::tfkStart;
  std::vector<Node> nodes_;  // by a node's lParam
  bool done_ = false, ok_ = false;
};

}  // namespace zuvo::setup
