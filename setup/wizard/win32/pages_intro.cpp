// The welcome page and the two document pages (agreement, read-me).
#include <memory>

#include "common/win32/wide.h"
#include "platform/browser/browser_view.h"
#include "setup/script/script_keys.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_page_set.h"

namespace zuvo::setup {
namespace {

// The link label's colour while the mouse is over it.
constexpr COLORREF kLinkHover = RGB(0x80, 0x40, 0x00);
// The link's normal colour, used both for the label text and for the link's resting state.
constexpr COLORREF kLinkBlue = RGB(0x00, 0x00, 0xFF);

// The welcome page: three fixed texts, then the company name and a clickable link taken from the
// script.
class TfrmFirst : public TfrmBasePage {
 public:
  using TfrmBasePage::TfrmBasePage;

 protected:
  // The company and link labels start empty; InitPage fills them from the settings.
  void CreateControls() override {
    AddLabel(1, 168, 16, 329, 54, u"001", DefaultText(u"001"), kLabelLarge | kLabelWrap);
    AddLabel(2, 168, 78, 334, 62, u"002", DefaultText(u"002"), kLabelWrap);
    AddLabel(3, 168, 149, 334, 52, u"003", DefaultText(u"003"), kLabelWrap);
    company_ = AddLabel(4, 168, 237, 320, 28, u"", u"", kLabelWrap);
    link_ = AddLabel(5, 168, 267, 0, 0, u"", u"", kLabelLink);
    SetLabelColor(link_, kLinkBlue);
    SetLinkColors(link_, kLinkBlue, kLinkHover);
  }
  void InitPage() override {
    SetLabelText(company_, ToWide(Setting(keys::kCompanyName)));
    SetLabelText(link_, ToWide(Setting(keys::kLink)));
    SetBgFile(Setting(keys::kPicture));
    TfrmBasePage::InitPage();
  }
  // Id 5 is the link label. The click opens whatever text the label currently shows, which is the
  // kLink setting.
  void OnCommand(int id, int code, HWND) override {
    if (id == 5 && code == STN_CLICKED) ctx_.openWebLink(WindowText(link_));
  }

 private:
  HWND company_ = nullptr, link_ = nullptr;
};

// A document shown in the browser view, made when the page is first shown:
// choosing the engine pumps messages, so the frame's buttons are held then.
class DocumentPage : public TfrmBasePage {
 public:
  // fileKey_ names the script value that holds the document's file path. box is the panel's
  // rectangle as left, top, right and bottom in page coordinates.
  DocumentPage(TFrmSetup& frame, WizardContext& ctx, PageKind kind, std::u16string_view fileKey, RECT box)
      : TfrmBasePage(frame, ctx, kind), fileKey_(fileKey), box_(box) {}

  // The view is made only on the first show; later shows return here. The Release guard clears the
  // busy state on every way out, including an exception from making the view.
  void ShowPage() override {
    TfrmBasePage::ShowPage();
    if (view_) return;
    frame_.SetBusy(true);
    struct Release {
      TFrmSetup& f;
      ~Release() { f.SetBusy(false); }
    } release{frame_};
    browser::BrowserViewOptions options;
    // The panel's client area: inside its sunken edge, so the view's scroll
    // bar and the panel's border both show whole.
    ::GetClientRect(panel_, &options.bounds);
    view_ = browser::CreateBrowserView(panel_, options);
    view_->SetSilent(true);
    view_->SetBounds(options.bounds);
    // The path is read from the page's own section, named by PageCaption(Kind()). The view
    // navigates only to a non-empty path that exists; otherwise it stays blank.
    const std::wstring file = ToWide(ctx_.script->GetValue(PageCaption(Kind()), fileKey_));
    if (!file.empty() && ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) view_->Navigate(file);
  }
  // Null until the page has first been shown.
  const browser::IBrowserView* DocumentView() const override { return view_.get(); }

 protected:
  // Width and height come from the box: the agreement's {16, 93, 506, 264} gives a panel 490 by
  // 171.
  void CreateControls() override {
    panel_ = CreateControl(Hwnd(), ContainerClass(), 50, box_.left, box_.top, box_.right - box_.left, box_.bottom - box_.top, L"",
                           WS_CLIPCHILDREN | WS_TABSTOP, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE);
  }
  void InitPage() override {
    SetBgFile(Setting(keys::kPicture));
    TfrmBasePage::InitPage();
  }

 private:
  std::u16string fileKey_;
  RECT box_;
  HWND panel_ = nullptr;
  std::unique_ptr<browser::IBrowserView> view_;
};

// The licence agreement page, which shows the file named by kAgreementFile.
class TfrmProtect : public DocumentPage {
 public:
  // The licence view ends two rows higher than the read-me's so the notice's
  // two lines end above the picture's rule at the page's bottom.
  TfrmProtect(TFrmSetup& frame, WizardContext& ctx) : DocumentPage(frame, ctx, PageKind::kAgreement, keys::kAgreementFile, {16, 93, 506, 264}) {}

 protected:
  // The four labels are added first, then the base class adds the document panel.
  void CreateControls() override {
    AddLabel(7, 16, 11, 0, 0, u"004", DefaultText(u"004"), kLabelBold);
    AddLabel(8, 16, 30, 481, 28, u"005", DefaultText(u"005"), kLabelWrap);
    AddLabel(6, 16, 71, 398, 14, u"006", DefaultText(u"006"));
    AddLabel(5, 13, 270, 479, 24, u"007", DefaultText(u"007"), kLabelWrap);
    DocumentPage::CreateControls();
  }
};

// The read-me page, which shows the file named by kReadmeFile; its box {16, 97, 508, 268} gives a
// panel 492 by 171.
class TfrmSoftDescription : public DocumentPage {
 public:
  TfrmSoftDescription(TFrmSetup& frame, WizardContext& ctx)
      : DocumentPage(frame, ctx, PageKind::kReadme, keys::kReadmeFile, {16, 97, 508, 268}) {}

 protected:
  void CreateControls() override {
    AddLabel(8, 16, 13, 0, 0, u"011", DefaultText(u"011"), kLabelBold);
    AddLabel(15, 16, 32, 0, 0, u"012", DefaultText(u"012"));
    AddLabel(16, 16, 78, 391, 14, u"013", DefaultText(u"013"));
    AddLabel(17, 17, 271, 468, 24, u"014", DefaultText(u"014"), kLabelWrap);
    DocumentPage::CreateControls();
  }
};

}  // namespace

// Returns null for any kind other than welcome, agreement or read-me.
std::unique_ptr<TfrmBasePage> CreateIntroPage(PageKind kind, TFrmSetup& frame, WizardContext& ctx) {
  switch (kind) {
    case PageKind::kWelcome: return std::make_unique<TfrmFirst>(frame, ctx, kind);
    case PageKind::kAgreement: return std::make_unique<TfrmProtect>(frame, ctx);
    case PageKind::kReadme: return std::make_unique<TfrmSoftDescription>(frame, ctx);
    default: return nullptr;
  }
}

}  // namespace zuvo::setup
