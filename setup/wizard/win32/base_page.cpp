#include "setup/wizard/win32/base_page.h"

#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kPageClass[] = L"ZuvoWizardPage";

void RegisterPageClass(WNDPROC proc) {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kPageClass;
  ::RegisterClassW(&wc);
}

}  // namespace

TfrmBasePage::~TfrmBasePage() {
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
}

void TfrmBasePage::Build(HWND parent) {
  RegisterPageClass(&TfrmBasePage::Proc);
  hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, ToWide(PageCaption(kind_)).c_str(), WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                            kPageWidth, kPageHeight, parent, nullptr, ::GetModuleHandleW(nullptr), this);
  CreateControls();
  InitPage();
}

void TfrmBasePage::InitPage() {
  for (const LabelRecord& label : labels_) {
    LocalizeControl(label.hwnd);
    if (WindowText(label.hwnd).empty()) ::ShowWindow(label.hwnd, SW_HIDE);
  }
}

void TfrmBasePage::ShowPage() {
  ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void TfrmBasePage::SetBgFile(const std::u16string& file) {
  if (file.empty()) return;
  if (auto picture = LoadPagePicture(ToWide(file))) picture_ = std::move(picture);
  if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

HWND TfrmBasePage::AddLabel(int id, int x, int y, int width, int height, std::u16string_view hint, std::u16string_view design,
                            unsigned style) {
  HWND label = CreateLabel(hwnd_, id, x, y, width, height, ToWide(design), style, kPageWidth - 4);
  labels_.push_back({label, std::u16string(hint)});
  return label;
}

HWND TfrmBasePage::AddValueLabel(int id, int x, int y, int width, int height, unsigned style) {
  return CreateLabel(hwnd_, id, x, y, width, height, L"", style, kPageWidth - 4);
}

void TfrmBasePage::LocalizeControl(HWND label) {
  for (const LabelRecord& record : labels_) {
    if (record.hwnd != label) continue;
    const LocalizedText text = zuvo::setup::LocalizeControl(record.hint, FromWide(WindowText(label)), ctx_.Source());
    SetLabelText(label, ToWide(text.text));
  }
}

void TfrmBasePage::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
  if (picture_) picture_->Draw(dc, 0, 0);
  ::EndPaint(hwnd_, &ps);
  if (picture_) frame_.PagePaint(picture_);
}

LRESULT CALLBACK TfrmBasePage::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  }
  auto* page = reinterpret_cast<TfrmBasePage*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!page) return ::DefWindowProcW(hwnd, msg, wp, lp);
  if (!page->hwnd_) page->hwnd_ = hwnd;
  try {
    return page->Handle(msg, wp, lp);
  } catch (const std::exception& e) {
    LogEvent(L"setup: page handler failed: " + ToWide(Utf8ToUtf16(e.what())));
    return 0;
  }
}

LRESULT TfrmBasePage::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case kMsgPaintBackdrop: {
      HWND child = reinterpret_cast<HWND>(lp);
      HDC dc = reinterpret_cast<HDC>(wp);
      RECT rc;
      ::GetClientRect(child, &rc);
      ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
      if (picture_) {
        POINT origin{0, 0};
        ::MapWindowPoints(child, hwnd_, &origin, 1);
        picture_->Draw(dc, -origin.x, -origin.y);
      }
      return 1;
    }
    case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)); return 0;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lp));
    case WM_TIMER: OnTimer(wp); return 0;
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace zuvo::setup
