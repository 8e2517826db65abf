// The pages that edit the install choices: start-menu folder, components,
// install folder and extra tasks.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <tuple>

#include "common/win32/wide.h"
#include "setup/install/install_values.h"
#include "setup/script/script_keys.h"
#include "setup/wizard/folder_checks.h"
#include "setup/wizard/page_models.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/select_folder.h"
#include "setup/wizard/win32/win32_folder_probe.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_page_set.h"

namespace zuvo::setup {
namespace {

// These are control ids of the page's own edit, browse and check boxes. Labels use small ids such
// as 1 to 4 and 10, and the clicks of labels 3 and 4 arrive in OnCommand as STN_CLICKED.
constexpr int kIdEdit = 40;
constexpr int kIdBrowse = 41;
constexpr int kIdCheck1 = 42;
constexpr int kIdCheck2 = 43;

// Only BST_CHECKED counts, so an indeterminate state reads as unticked.
bool Checked(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND box, bool on) { ::SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// Where a folder page puts its four texts, its edit box and its browse
// button; the two folder pages differ only in places and text ids.
struct FolderPageLayout {
  const char16_t* ids[4];  // title, intro, the folder line, the browse hint
  // The RECT fields hold width and height in right and bottom, not corner coordinates, since they
  // are passed as the width and height arguments. For example, the start folder's edit box is at x
  // 29, y 160, 356 wide and 20 tall.
  RECT intro, line, hint;  // x, y, width, height
  RECT edit, browse;
};
constexpr FolderPageLayout kStartFolderLayout{
    {u"015", u"016", u"017", u"018"}, {29, 33, 444, 32}, {77, 80, 396, 28}, {29, 120, 439, 34}, {29, 160, 356, 20}, {391, 155, 81, 25}};
constexpr FolderPageLayout kInstallFolderLayout{
    {u"022", u"023", u"024", u"025"}, {29, 33, 460, 32}, {79, 76, 417, 29}, {33, 117, 439, 28}, {33, 154, 355, 20}, {394, 149, 81, 25}};

// The start-menu and install-folder pages: a folder in an edit box that the
// folder dialog can fill.
class FolderPage : public TfrmBasePage {
 public:
  using TfrmBasePage::TfrmBasePage;

 protected:
  void AddFolderControls(const FolderPageLayout& l) {
    // The first text id is the bold title with label id 10. The intro, folder line and hint follow
    // with label ids 11, 1 and 2.
    AddLabel(10, 16, 14, 0, 0, l.ids[0], DefaultText(l.ids[0]), kLabelBold);
    const RECT* boxes[3] = {&l.intro, &l.line, &l.hint};
    const int labelIds[3] = {11, 1, 2};
    for (int i = 0; i < 3; ++i)
      AddLabel(labelIds[i], boxes[i]->left, boxes[i]->top, boxes[i]->right, boxes[i]->bottom, l.ids[i + 1],
               DefaultText(l.ids[i + 1]), kLabelWrap);
    edit_ = CreateControl(Hwnd(), L"EDIT", kIdEdit, l.edit.left, l.edit.top, l.edit.right, l.edit.bottom, L"",
                          WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    browse_ = CreatePushButton(Hwnd(), kIdBrowse, l.browse.left, l.browse.top, l.browse.right, l.browse.bottom, L"");
  }
  // The browse button takes "057" itself (labels are localised by the base);
  // both controls follow whether the user may change the folder.
  void InitFolderControls(bool mayChange) {
    ::SetWindowTextW(browse_, ctx_.Text(u"057").c_str());
    ::SendMessageW(edit_, EM_SETREADONLY, !mayChange, 0);
    ::EnableWindow(browse_, mayChange);
  }
  // The folder dialog over the edit box's text; OK puts its value back.
  void Browse(TStartFolderKindEnum kind, const std::wstring& root) {
    TfrmSelectFolder dialog(ctx_, frame_.Hwnd());
    dialog.SetKind(kind);
    dialog.SetRoot(root);
    dialog.SetValue(WindowText(edit_));
    // Cancel leaves the edit box untouched. On OK, setting the text raises EN_CHANGE, which the
    // pages' OnCommand handlers turn into the stored folder.
    if (dialog.ShowModal()) ::SetWindowTextW(edit_, dialog.Value().c_str());
  }

  HWND edit_ = nullptr, browse_ = nullptr;
};

class TfrmStartFolder : public FolderPage {
 public:
  using FolderPage::FolderPage;

  bool CanGoNext() override {
    const std::u16string& folder = ctx_.parms->startMenuFolder;
    // The links made in it are recorded in the uninstall log.
    const bool logged = ctx_.script->UninstallEnabled() && ctx_.parms->startMenuShortcuts;
    // The first refusal wins. A folder name that is not acceptable is reported before the
    // uninstall-log check, which runs only when both uninstall and start-menu shortcuts are on.
    const char16_t* refusal = !StartMenuFolderAcceptable(folder)                  ? kTextStartFolderBad
                              : logged && !FolderFitsUninstallLog(folder) ? kTextFolderNotInLog
                                                                          : nullptr;
    if (!refusal) return true;
    ctx_.showInfo(ctx_.Text(refusal));
    ::SetFocus(edit_);
    return false;
  }

 protected:
  void CreateControls() override {
    AddFolderControls(kStartFolderLayout);
    check_ = CreateCheckBox(Hwnd(), kIdCheck1, 29, 258, 14, 15);
    label3_ = AddLabel(3, 48, 259, 0, 0, u"056", DefaultText(u"056"));
  }
  void InitPage() override {
    const bool mayRename = SettingYes(keys::kAllowFolderNameChange);
    const bool showOption = SettingYes(keys::kShowUserOptions);
    ::SetWindowTextW(edit_, ToWide(ctx_.parms->startMenuFolder).c_str());
    SetBgFile(Setting(keys::kPicture));
    // The base InitPage runs after the edit box is filled and before the label-3 test below, since
    // only localised text is checked for emptiness.
    TfrmBasePage::InitPage();
    InitFolderControls(mayRename);
    ::ShowWindow(label3_, showOption && !WindowText(label3_).empty() ? SW_SHOW : SW_HIDE);
    ::ShowWindow(check_, showOption ? SW_SHOW : SW_HIDE);
    SetChecked(check_, ctx_.parms->startMenuShortcuts != 0);
  }
  void OnCommand(int id, int code, HWND) override {
    if (id == kIdEdit && code == EN_CHANGE) ctx_.parms->startMenuFolder = FromWide(WindowText(edit_));
    if (id == kIdCheck1 && code == BN_CLICKED) ctx_.parms->startMenuShortcuts = Checked(check_);
    // A click on label 3 toggles the box by hand and stores the new state, so the label acts as
    // part of the check box.
    if (id == 3 && code == STN_CLICKED) {
      SetChecked(check_, !Checked(check_));
      ctx_.parms->startMenuShortcuts = Checked(check_);
    }
    if (id == kIdBrowse && code == BN_CLICKED) Browse(TStartFolderKindEnum::tfkStart, CommonProgramsFolder());
  }

 private:
  HWND check_ = nullptr, label3_ = nullptr;
};

class TfrmComponent : public TfrmBasePage {
 public:
  using TfrmBasePage::TfrmBasePage;

 protected:
  void CreateControls() override {
    AddLabel(18, 20, 8, 0, 0, u"019", DefaultText(u"019"), kLabelBold);
    AddLabel(19, 20, 29, 0, 0, u"020", DefaultText(u"020"));
    AddLabel(4, 20, 73, 257, 14, u"021", DefaultText(u"021"));
    // A single column of 400 pixels, with check boxes and full-row selection added below, makes
    // each component one tickable row.
    list_ = CreateControl(Hwnd(), WC_LISTVIEWW, 44, 20, 94, 466, 157, L"",
                          WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 400;
    column.pszText = const_cast<wchar_t*>(L"组件名称");
    ListView_InsertColumn(list_, 0, &column);
    AddLabel(9, 20, 263, 0, 0, u"047", DefaultText(u"047"));
    size_ = AddValueLabel(45, 159, 263, 0, 0);
  }
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    TfrmBasePage::InitPage();
    FillComponents();
    UpdateSelection();
  }
  LRESULT OnNotify(NMHDR* header) override {
    // Notifications during FillComponents or the re-tick are ignored. Only changes of the state
    // image, which is the tick, go further.
    if (header->hwndFrom != list_ || header->code != LVN_ITEMCHANGED || filling_) return 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) == 0) return 0;
    // When RowMayUntick refuses the changed row, row 0 is ticked again if it is unticked, and the
    // selection is left as it was.
    if (!RowMayUntick(static_cast<std::size_t>(change->iItem))) {
      if (!ListView_GetCheckState(list_, 0)) {
        filling_ = true;  // the re-tick must not come back here
        ListView_SetCheckState(list_, 0, TRUE);
        filling_ = false;
      }
      return 0;
    }
    UpdateSelection();
    return 0;
  }

 private:
  void FillComponents() {
    // Every row is inserted ticked. filling_ keeps the LVN_ITEMCHANGED notifications raised by
    // these inserts and ticks from reaching UpdateSelection.
    filling_ = true;
    rows_ = zuvo::setup::FillComponents(*ctx_.script);
    ListView_DeleteAllItems(list_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      std::wstring name = ToWide(rows_[i].name);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      item.pszText = name.data();
      ListView_InsertItem(list_, &item);
      ListView_SetCheckState(list_, static_cast<int>(i), TRUE);
    }
    filling_ = false;
  }
  void UpdateSelection() {
    // The ticks are read back into rows_ first, because UpdateSelection derives the size text and
    // the chosen components from rows_ alone.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].ticked = ListView_GetCheckState(list_, static_cast<int>(i)) != 0;
    const ComponentSelection selection = zuvo::setup::UpdateSelection(rows_);
    SetLabelText(size_, ToWide(selection.sizeText));
    ctx_.parms->components = selection.components;
  }

  HWND list_ = nullptr, size_ = nullptr;
  std::vector<ComponentRow> rows_;
  bool filling_ = false;
};

class TfrmSelectInsFolder : public FolderPage {
 public:
  using FolderPage::FolderPage;

  void ShowPage() override {
    TfrmBasePage::ShowPage();
    // The needed size is refreshed on each entry, since it includes the component selection. The
    // search is delayed by a 100 ms timer so the page is shown before it starts.
    SetLabelText(needs_, ToWide(FormatByteSize(NeededBytes())));
    if (InstallSearchWanted(search_)) ::SetTimer(Hwnd(), 1, 100, nullptr);
  }

  bool CanGoNext() override {
    // An empty edit box keeps the last folder, which is the one checked.
    const std::u16string folder = ctx_.parms->installFolder;
    Win32FolderProbe probe;
    // A folder problem only informs and keeps the page. Low free space asks, and a no keeps the
    // page, with the focus back on the edit box either way.
    const FolderCheck check = CheckInstallFolder(folder, LongestInstalledRelativePath(*ctx_.script, ctx_.env), NeededBytes(),
                                                 ctx_.script->UninstallEnabled(), probe);
    bool ok = true;
    if (check.problem != FolderProblem::kNone) {
      ctx_.showInfo(ToWide(FolderProblemText(check.problem, ctx_.Source())));
      ok = false;
    } else if (check.lowFreeBytes) {
      ok = ctx_.askYesNo(ToWide(LowSpaceQuestion(NeededBytes(), *check.lowFreeBytes, ctx_.Source())));
    }
    if (!ok) ::SetFocus(edit_);
    return ok;
  }

 protected:
  void CreateControls() override {
    AddFolderControls(kInstallFolderLayout);
    AddLabel(14, 33, 200, 0, 0, u"048", DefaultText(u"048"));
    needs_ = AddValueLabel(46, 33, 220, 0, 0);
    AddLabel(20, 33, 244, 0, 0, u"049", DefaultText(u"049"));
    drive_ = AddValueLabel(47, 33, 268, 0, 0);
    panel_ = CreateControl(Hwnd(), ContainerClass(), 48, 48, 112, 433, 105, L"", WS_CLIPCHILDREN, WS_EX_CLIENTEDGE);
    ::ShowWindow(panel_, SW_HIDE);
    CreateLabel(panel_, 3, 24, 24, 0, 0, L"安装程序正在自动搜索默认安装路径，请稍候......", kLabelPlain, 420);
    searchPath_ = CreateLabel(panel_, 4, 24, 64, 385, 14, L"", kLabelPathEllipsis);
  }
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    TfrmBasePage::InitPage();
    ::SetWindowTextW(edit_, ToWide(ctx_.parms->installFolder).c_str());
    InitFolderControls(SettingYes(keys::kAllowInstallPathChange));
    search_ = ctx_.script->GetInstallSearch();
    // Without a configured search, search_ is value-initialised, so searchDrives is false and the
    // panel stays hidden.
    if (!ctx_.script->HasInstallSearch()) search_ = {};
    ::ShowWindow(panel_, search_.searchDrives ? SW_SHOW : SW_HIDE);
  }
  void OnCommand(int id, int code, HWND) override {
    if (id == kIdEdit && code == EN_CHANGE) {
      const std::wstring text = WindowText(edit_);
      // Empty text is ignored, so installFolder keeps its last value. Other text updates the
      // folder and the drive's free-space line on each change.
      if (text.empty()) return;
      ctx_.parms->installFolder = FromWide(text);
      Win32FolderProbe probe;
      SetLabelText(drive_, ToWide(DriveFreeText(FromWide(text), probe)));
    }
    if (id == kIdBrowse && code == BN_CLICKED) Browse(TStartFolderKindEnum::tfkFolder, L"");
  }
  void OnTimer(UINT_PTR id) override {
    ::KillTimer(Hwnd(), id);
    frame_.SetBusy(true);
    frame_.SetWaitCursor(true);  // until the search ends, through its pumping
    struct Restore {
      TfrmSelectInsFolder& page;
      ~Restore() {
        ::ShowWindow(page.panel_, SW_HIDE);
        page.frame_.SetWaitCursor(false);
        page.frame_.SetBusy(false);
      }
    } restore{*this};
    const auto progress = [this](const std::u16string& path) {
      ::ShowWindow(searchPath_, SW_SHOW);
      SetLabelText(searchPath_, ToWide(path));
      // Pumping keeps the frame painting during the search. The SetBusy hold is what stops clicks
      // made during this pumping from navigating.
      PumpPendingMessages();
    };
    const InstallSearchOutcome outcome = RunInstallSearch(
        search_, [this] { return ctx_.findInRegistry(search_); }, [this, &progress] { return ctx_.findOnDisk(search_, progress); });
    // The messages are shown before a possible quit and before the edit box is filled, which
    // raises EN_CHANGE and stores the found folder.
    for (const auto& message : outcome.messages) ctx_.showInfo(ToWide(message));
    if (outcome.quit) ctx_.quit();
    if (outcome.editText) ::SetWindowTextW(edit_, ToWide(*outcome.editText).c_str());
  }

 private:
  // This is the selected components' size plus the fixed total, recomputed on each call so it
  // follows the current selection.
  std::int64_t NeededBytes() const { return GetComponentsSize(*ctx_.script, *ctx_.parms) + ctx_.parms->totalSize; }

  HWND needs_ = nullptr, drive_ = nullptr, panel_ = nullptr, searchPath_ = nullptr;
  TCOMPILE_INSSEARCH_PARMS search_;
};

class TfrmAddition : public TfrmBasePage {
 public:
  using TfrmBasePage::TfrmBasePage;

 protected:
  void CreateControls() override {
    AddLabel(10, 16, 14, 0, 0, u"026", DefaultText(u"026"), kLabelBold);
    AddLabel(11, 16, 33, 0, 0, u"027", DefaultText(u"027"));
    AddLabel(1, 28, 73, 453, 40, u"028", DefaultText(u"028"), kLabelWrap);
    AddLabel(2, 28, 125, 0, 0, u"029", DefaultText(u"029"));
    check1_ = CreateCheckBox(Hwnd(), kIdCheck1, 28, 160, 14, 15);
    label3_ = AddLabel(3, 45, 161, 0, 0, u"050", DefaultText(u"050"));
    check2_ = CreateCheckBox(Hwnd(), kIdCheck2, 28, 184, 14, 15);
    label4_ = AddLabel(4, 45, 185, 0, 0, u"051", DefaultText(u"051"));
  }
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    const bool desktop = ctx_.parms->desktopShortcuts != 0, quick = ctx_.parms->quickLaunchShortcuts != 0;
    TfrmBasePage::InitPage();
    // A box is shown and ticked only when its flag is non-zero. A hidden box is unticked and its
    // label is hidden too.
    for (auto [box, label, shown] : {std::tuple{check1_, label3_, desktop}, std::tuple{check2_, label4_, quick}}) {
      ::ShowWindow(box, shown ? SW_SHOW : SW_HIDE);
      if (!shown) ::ShowWindow(label, SW_HIDE);
      SetChecked(box, shown);
    }
  }
  void OnCommand(int id, int code, HWND) override {
    if (code == STN_CLICKED && (id == 3 || id == 4)) {
      HWND box = id == 3 ? check1_ : check2_;
      SetChecked(box, !Checked(box));
      Store();
    }
    if (code == BN_CLICKED && (id == kIdCheck1 || id == kIdCheck2)) Store();
  }

 private:
  void Store() {
    // Only visible boxes are written, so the flag of a hidden option keeps its zero value.
    if (::IsWindowVisible(check1_)) ctx_.parms->desktopShortcuts = Checked(check1_);
    if (::IsWindowVisible(check2_)) ctx_.parms->quickLaunchShortcuts = Checked(check2_);
  }
  HWND check1_ = nullptr, check2_ = nullptr, label3_ = nullptr, label4_ = nullptr;
};

}  // namespace

std::unique_ptr<TfrmBasePage> CreateChoicePage(PageKind kind, TFrmSetup& frame, WizardContext& ctx) {
  switch (kind) {
    case PageKind::kStartFolder: return std::make_unique<TfrmStartFolder>(frame, ctx, kind);
    case PageKind::kComponents: return std::make_unique<TfrmComponent>(frame, ctx, kind);
    case PageKind::kInstallFolder: return std::make_unique<TfrmSelectInsFolder>(frame, ctx, kind);
    case PageKind::kTasks: return std::make_unique<TfrmAddition>(frame, ctx, kind);
    // Kinds that are not choice pages give nullptr.
    default: return nullptr;
  }
}

}  // namespace zuvo::setup
