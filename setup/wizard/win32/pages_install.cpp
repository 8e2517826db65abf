// The summary, the progress page that runs the install, and the finish page
// (which also shows the failed form).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "common/win32/handles.h"
#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "setup/script/script_keys.h"
#include "setup/wizard/page_models.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_page_set.h"

namespace zuvo::setup {
namespace {

// The failure message label's starting height on the finish page; ShowFailed lets the label fit a
// longer text by growing down into the space the hidden option rows leave.
constexpr int kFailureMessageHeight = 46;

// The summary page: a read-only multiline edit box filled with SummaryLines, built from the
// wizard's parameters and source.
class TfrmReady : public TfrmBasePage {
 public:
  using TfrmBasePage::TfrmBasePage;

  // The memo is rebuilt on every show, so choices changed on earlier pages since the last visit
  // appear here.
  void ShowPage() override {
    TfrmBasePage::ShowPage();
    std::wstring text;
    const auto lines = SummaryLines(*ctx_.parms, ctx_.Source());
    // Edit controls break lines only on "\r\n", so lines are joined with that and no separator
    // goes before the first; for example {"a","b"} gives "a\r\nb", and an empty list leaves the
    // memo empty.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? L"\r\n" : L"") + ToWide(lines[i]);
    ::SetWindowTextW(memo_, text.c_str());
  }

 protected:
  void CreateControls() override {
    AddLabel(10, 16, 8, 0, 0, u"030", DefaultText(u"030"), kLabelBold);
    AddLabel(11, 16, 29, 433, 27, u"031", DefaultText(u"031"), kLabelWrap);
    AddLabel(27, 24, 69, 459, 49, u"032", DefaultText(u"032"), kLabelWrap);
    memo_ = CreateControl(Hwnd(), L"EDIT", 60, 25, 121, 459, 143, L"", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                          WS_EX_CLIENTEDGE);
  }
  // The background picture is set from the script's kPicture setting before the base class's own
  // initialisation.
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    TfrmBasePage::InitPage();
  }

 private:
  HWND memo_ = nullptr;
};

// The progress page runs the install itself and passes itself to the install as the
// IInstallProgress that receives each report.
class TfrmStartIns : public TfrmBasePage, public IInstallProgress {
 public:
  using TfrmBasePage::TfrmBasePage;

  // The frame is painted and pending messages are pumped first, so the page shows before
  // runInstall holds this thread. Any exception is passed to the frame through SetInstallError and
  // does not leave ShowPage; "install ended" is logged only on a normal return.
  void ShowPage() override {
    TfrmBasePage::ShowPage();
    ::UpdateWindow(frame_.Hwnd());
    PumpPendingMessages();
    try {
      ctx_.runInstall(this);
      LogEvent(L"setup: install ended");
    } catch (...) {
      frame_.SetInstallError(std::current_exception());
    }
  }

  // The bar's range is reset to 0..100 on each report and takes ProgressPercent of the counts.
  // Messages are pumped because the install runs on this thread, so without this the labels and
  // bar would not repaint until it ends.
  void OnInstallProgress(const std::u16string& name, std::int64_t total, std::int64_t done) override {
    const int percent = ProgressPercent(total, done);
    ::SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    ::SendMessageW(bar_, PBM_SETPOS, percent, 0);
    ::ShowWindow(current_, SW_SHOW);
    SetLabelText(current_, ToWide(name));
    SetLabelText(percent_, std::to_wstring(percent) + L"%");
    PumpPendingMessages();
    // When the list is hidden, Report is never called, so detailsLines_ sees only the names
    // reported while the list shows.
    if (!::IsWindowVisible(details_)) return;
    // Report decides whether a name becomes a line; when it yields nothing, nothing is appended.
    if (const auto item = detailsLines_.Report(name)) {
      // The caret moves to the end and the selection is replaced there, which appends without
      // resending the whole text. A leading break is added only when the box already has text:
      // with end 0 the first line goes in bare.
      const int end = ::GetWindowTextLengthW(details_);
      ::SendMessageW(details_, EM_SETSEL, end, end);
      const std::wstring line = (end ? L"\r\n" : L"") + ToWide(*item);
      ::SendMessageW(details_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
      ::SendMessageW(details_, EM_SCROLLCARET, 0, 0);  // the newest line stays in view
    }
  }

 protected:
  // The details list is hidden here, and InitPage decides whether it shows.
  void CreateControls() override {
    AddLabel(28, 16, 8, 0, 0, u"033", DefaultText(u"033"), kLabelBold);
    AddLabel(29, 16, 28, 0, 0, u"034", DefaultText(u"034"));
    current_ = AddValueLabel(30, 16, 74, 459, 14, kLabelPathEllipsis);
    ::ShowWindow(current_, SW_HIDE);  // until the first report
    percent_ = AddValueLabel(31, 480, 75, 0, 0);
    bar_ = CreateControl(Hwnd(), PROGRESS_CLASSW, 61, 16, 103, 481, 19, L"", 0);
    details_ = CreateControl(Hwnd(), L"EDIT", 62, 16, 133, 480, 140, L"", WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                             WS_EX_CLIENTEDGE);
    // No limit of its own: the default 30,000 characters stopped a long
    // install's list half-way.
    ::SendMessageW(details_, EM_SETLIMITTEXT, 0, 0);
    ::ShowWindow(details_, SW_HIDE);
  }
  // Shows or hides the details list according to the script's ShowInstallDetails.
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    // The list follows 显示安装详细信息.
    ::ShowWindow(details_, ctx_.script->ShowInstallDetails() ? SW_SHOW : SW_HIDE);
    TfrmBasePage::InitPage();
  }

 private:
  HWND current_ = nullptr, percent_ = nullptr, bar_ = nullptr, details_ = nullptr;
  // Decides which progress names become lines in the details list.
  InstallDetailsLines detailsLines_;
};

}  // namespace

// The finish page. In its normal form it shows one checked option row for each entry from
// FinishOptionRows; ShowFailed switches it to the failed form.
class TfrmFinishIns : public TfrmBasePage {
 public:
  using TfrmBasePage::TfrmBasePage;

  void ShowFailed(const FailurePageTexts& texts) {
    // The option rows and the closing line go first: the message may grow into their place.
    ::ShowWindow(closing_, SW_HIDE);
    for (const Row& row : rows_) {
      ::ShowWindow(row.box, SW_HIDE);
      ::ShowWindow(row.label, SW_HIDE);
    }
    // The engine's message names paths: an "&" in one is shown, not an access mark.
    SetLabelText(title_, EscapeMnemonics(ToWide(texts.title)));
    // The engine's message (a long path and its reason) shows whole: a label
    // fits its box to a new text, growing down into the rows' free space.
    SetLabelText(body_, EscapeMnemonics(ToWide(texts.message)));
    ::ShowWindow(title_, SW_SHOW);
    ::ShowWindow(body_, SW_SHOW);
  }

 protected:
  // Only the three fixed labels are made here; the option rows depend on the parameters and are
  // made in InitPage.
  void CreateControls() override {
    title_ = AddLabel(3, 168, 16, 313, 57, u"035", DefaultText(u"035"), kLabelLarge | kLabelWrap);
    body_ = AddLabel(1, 168, 82, 321, kFailureMessageHeight, u"036", DefaultText(u"036"), kLabelWrap);
    closing_ = AddLabel(2, 168, 131, 0, 0, u"037", DefaultText(u"037"));
  }
  // ClearOptionsWithoutRow runs on the same parameters before FinishOptionRows lists them. Control
  // ids start at 70 and take two per row, box then label: row 0 gets 70 and 71, row 1 gets 72 and
  // 73.
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    ClearOptionsWithoutRow(*ctx_.parms);
    int id = 70;
    for (const FinishOptionRow& option : FinishOptionRows(*ctx_.parms)) {
      Row row{option.kind};
      row.box = CreateCheckBox(Hwnd(), id++, kFinishCheckLeft, option.top, kFinishCheckWidth, 15);
      row.label = AddLabel(id++, kFinishLabelLeft, option.top + 1, 0, 0, u"", option.caption);
      ::SendMessageW(row.box, BM_SETCHECK, BST_CHECKED, 0);
      rows_.push_back(row);
    }
    TfrmBasePage::InitPage();
  }
  // Clicking the caption toggles the box by hand, because the caption is a separate label.
  // Clicking the box itself reads its state after the click. Both paths store the new state
  // through StoreFinishOption.
  void OnCommand(int id, int code, HWND control) override {
    for (const Row& row : rows_) {
      if (control == row.label && code == STN_CLICKED) {
        // The new state is the opposite of the current one: a checked box becomes unchecked and
        // false is stored.
        const bool on = ::SendMessageW(row.box, BM_GETCHECK, 0, 0) != BST_CHECKED;
        ::SendMessageW(row.box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        StoreFinishOption(*ctx_.parms, row.kind, on);
      } else if (control == row.box && code == BN_CLICKED) {
        StoreFinishOption(*ctx_.parms, row.kind, ::SendMessageW(row.box, BM_GETCHECK, 0, 0) == BST_CHECKED);
      }
    }
  }

 private:
  // One finish option: which option it is, and its check box and caption label.
  struct Row {
    FinishOptionKind kind;
    HWND box = nullptr, label = nullptr;
  };
  HWND title_ = nullptr, body_ = nullptr, closing_ = nullptr;
  std::vector<Row> rows_;
};

// finishPage must be the page CreateInstallPage made for PageKind::kFinish, because the
// static_cast does not check its type.
void ShowFailure(TfrmBasePage& finishPage, const FailurePageTexts& texts) {
  static_cast<TfrmFinishIns&>(finishPage).ShowFailed(texts);
}

// Returns null for kinds it does not make, so CreateWizardPage can go on to the next factory.
std::unique_ptr<TfrmBasePage> CreateInstallPage(PageKind kind, TFrmSetup& frame, WizardContext& ctx) {
  switch (kind) {
    case PageKind::kSummary: return std::make_unique<TfrmReady>(frame, ctx, kind);
    case PageKind::kProgress: return std::make_unique<TfrmStartIns>(frame, ctx, kind);
    case PageKind::kFinish: return std::make_unique<TfrmFinishIns>(frame, ctx, kind);
    default: return nullptr;
  }
}

// Tries the intro, choice and install factories in that order and returns the first page made; it
// returns null if none knows the kind.
std::unique_ptr<TfrmBasePage> CreateWizardPage(PageKind kind, TFrmSetup& frame, WizardContext& ctx) {
  if (auto page = CreateIntroPage(kind, frame, ctx)) return page;
  if (auto page = CreateChoicePage(kind, frame, ctx)) return page;
  return CreateInstallPage(kind, frame, ctx);
}

}  // namespace zuvo::setup
