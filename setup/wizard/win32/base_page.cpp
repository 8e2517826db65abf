/*
 * Win32 base of the wizard pages. Build registers the page class, creates the child window passing
 * this as the creation parameter for ObjectWindowProc, lets the page add its controls, then
 * localizes them. Labels from AddLabel are kept with their text hint, so InitPage can translate
 * them, hide empty ones and size the rest. Background files queued by SetBgFile are decoded only
 * when the picture is first needed for painting. Handle routes painting and backdrop messages
 * itself and passes commands, notifications and timers to the page's hooks.
 */
#include "setup/wizard/win32/base_page.h"

#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_window.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kPageClass[] = L"ZuvoWizardPage";

}  // namespace

TfrmBasePage::~TfrmBasePage() {
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
}

void TfrmBasePage::Build(HWND parent) {
  RegisterWindowClassOnce(kPageClass, &ObjectWindowProc<TfrmBasePage>);
  // The page fills kPageWidth by kPageHeight from the parent's corner, captioned by its kind.
  hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, ToWide(PageCaption(kind_)).c_str(), WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                            kPageWidth, kPageHeight, parent, nullptr, ::GetModuleHandleW(nullptr), this);
  // Controls must exist before InitPage, which walks the labels they added.
  CreateControls();
  InitPage();
}

void TfrmBasePage::InitPage() {
  for (const LabelRecord& label : labels_) {
    LocalizeControl(label.hwnd);
    if (WindowText(label.hwnd).empty()) ::ShowWindow(label.hwnd, SW_HIDE);
  }
  // Once every label has its text and the empty ones are hidden, each box
  // takes the room its text needs among the others.
  for (const LabelRecord& label : labels_) FitLabelBox(label.hwnd);
}

void TfrmBasePage::ShowPage() {
  ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void TfrmBasePage::SetBgFile(const std::u16string& file) {
  // Empty names are ignored; the file is only queued, and a repaint is asked for once the window
  // exists.
  if (file.empty()) return;
  pendingFiles_.push_back(file);
  if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// Tries the newest queued file first; the first that decodes clears the rest. With a, b, c queued
// and c failing, b wins and a is dropped; if all fail, the earlier picture stays.
const std::shared_ptr<const PagePicture>& TfrmBasePage::Picture() {
  // The last file that decodes wins, as if each had been loaded when set.
  while (!pendingFiles_.empty()) {
    std::shared_ptr<const PagePicture> picture = LoadPagePicture(ToWide(pendingFiles_.back()));
    pendingFiles_.pop_back();
    if (picture) {
      picture_ = std::move(picture);
      pendingFiles_.clear();
    }
  }
  return picture_;
}

HWND TfrmBasePage::AddLabel(int id, int x, int y, int width, int height, std::u16string_view hint, std::u16string_view design,
                            unsigned style) {
  // Texts of the language table mark access letters with "&"; others (a
  // company name, an option's caption) show as they are.
  if (!hint.empty()) style |= kLabelMnemonic;
  HWND label = CreateLabel(hwnd_, id, x, y, width, height, ToWide(design), style, kPageWidth - 4);
  // Recorded so InitPage localizes, hides and fits it; AddValueLabel's labels are not recorded and
  // are left alone.
  labels_.push_back({label, std::u16string(hint)});
  return label;
}

HWND TfrmBasePage::AddValueLabel(int id, int x, int y, int width, int height, unsigned style) {
  return CreateLabel(hwnd_, id, x, y, width, height, L"", style, kPageWidth - 4);
}

void TfrmBasePage::LocalizeControl(HWND label) {
  // A handle without a record keeps its text.
  for (const LabelRecord& record : labels_) {
    if (record.hwnd != label) continue;
    // The product name goes into a text with access letters as it is spelt.
    const TextSource source = MakeTextSource(*ctx_.texts, FromWide(EscapeMnemonics(ToWide(ctx_.ProductName()))));
    // The hint and the label's current design text are handed to the free LocalizeControl.
    const LocalizedText text = zuvo::setup::LocalizeControl(record.hint, FromWide(WindowText(label)), source);
    SetLabelText(label, ToWide(text.text));
  }
}

void TfrmBasePage::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
  const std::shared_ptr<const PagePicture>& picture = Picture();
  if (picture) picture->Draw(dc, 0, 0);
  ::EndPaint(hwnd_, &ps);
  // The frame is told of the picture after painting ends, and only when one exists.
  if (picture) frame_.PagePaint(picture);
  // Only the first paint is timed, and only for the welcome page.
  if (!painted_) {
    painted_ = true;
    if (kind_ == PageKind::kWelcome) LogTiming(L"welcome-painted");
  }
}

LRESULT TfrmBasePage::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages arrive during CreateWindowExW, before it returns, so the handle is taken from the
  // first one.
  if (!hwnd_) hwnd_ = hwnd;
  switch (msg) {
    // Skipping the erase is safe because WM_PAINT fills the whole update area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case kMsgPaintBackdrop:
      // wp carries the control's DC and lp the control; the page's picture, which may be null, is
      // drawn behind it.
      PaintPictureBackdrop(hwnd_, reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp), Picture().get());
      return 1;
    case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)); return 0;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lp));
    case WM_TIMER: OnTimer(wp); return 0;
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace zuvo::setup
