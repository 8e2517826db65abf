/*
 * Three helper windows for Setup: a background window covering the work area that paints the page
 * picture; a loading window with a progress bar that is fed while loading runs; and a modal
 * language dialog whose captions follow the chosen language. Each class registers its window class
 * once and destroys its window in its destructor. The background and loading windows ignore
 * WM_CLOSE. The language dialog's loop ends on OK, Cancel or close, and the chooser is then told
 * whether the choice was accepted.
 */
#include "setup/wizard/win32/side_windows.h"

#include <windows.h>
#include <commctrl.h>

#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "setup/wizard/page_models.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_window.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kBackgroundClass[] = L"TfrmBackground";
constexpr wchar_t kLoadingClass[] = L"TfrmLoading";
constexpr wchar_t kLanguageClass[] = L"TfrmLanguage";
constexpr int kIdCombo = 20;

// A dialog-framed top-level window with the given client size, centred.
HWND MakeDialogWindow(const wchar_t* cls, const std::wstring& caption, int clientWidth, int clientHeight, HWND owner, void* self) {
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP | DS_MODALFRAME;
  RECT rc{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&rc, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  return ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, cls, caption.c_str(), style,
                           (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                           height, owner, nullptr, ::GetModuleHandleW(nullptr), self);
}

// Used by the loading window, which has no object attached, so nothing but the default handling
// and the WM_CLOSE refusal happens here.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) return 0;  // the loading window closes with the load
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// --- background ---

TfrmBackground::TfrmBackground(std::shared_ptr<const PagePicture> picture) : picture_(std::move(picture)) {
  RegisterWindowClassOnce(kBackgroundClass, &TfrmBackground::Proc, ::GetSysColorBrush(COLOR_BTNFACE));
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Sized to the work area, so the taskbar stays uncovered.
  hwnd_ = ::CreateWindowExW(0, kBackgroundClass, L"背景窗口", WS_OVERLAPPEDWINDOW, work.left, work.top, work.right - work.left,
                            work.bottom - work.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
}

TfrmBackground::~TfrmBackground() {
  DestroyTopLevelNow(hwnd_);
}

// Placing the window at HWND_TOP with its own rectangle and SWP_SHOWWINDOW both shows it and
// raises it, and UpdateWindow paints it at once.
void TfrmBackground::Show() {
  RECT rc;
  ::GetWindowRect(hwnd_, &rc);
  ::SetWindowPos(hwnd_, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_SHOWWINDOW);
  ::UpdateWindow(hwnd_);
}

// Painting fills the dirty area with the button face colour, then draws the picture at the origin.
// WM_ERASEBKGND returns 1 because WM_PAINT fills the background itself.
LRESULT CALLBACK TfrmBackground::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = WindowObject<TfrmBackground>(hwnd, msg, lp);
  if (msg == WM_PAINT && self) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
    if (self->picture_) self->picture_->Draw(dc, 0, 0);
    ::EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_CLOSE) return 0;  // it goes when Setup ends
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// --- loading ---

TfrmLoading::TfrmLoading(const std::wstring& caption, const std::wstring& text) {
  RegisterWindowClassOnce(kLoadingClass, PlainProc, ::GetSysColorBrush(COLOR_BTNFACE));
  // No owner and no object pointer, since PlainProc needs no object.
  hwnd_ = MakeDialogWindow(kLoadingClass, caption, 382, 122, nullptr, nullptr);
  NoteTiming(L"loading-window-made");
  CreateLabel(hwnd_, 1, 24, 32, 0, 0, text, kLabelPlain, 370);
  NoteTiming(L"loading-label-made");
  // The range is 0..0 until the first ShowProgress sets it.
  bar_ = CreateControl(hwnd_, PROGRESS_CLASSW, 2, 24, 56, 337, 17, L"", 0);
  ::SendMessageW(bar_, PBM_SETRANGE32, 0, 0);
}

TfrmLoading::~TfrmLoading() {
  DestroyTopLevelNow(hwnd_);
}

void TfrmLoading::Show() {
  ::ShowWindow(hwnd_, SW_SHOW);
  NoteTiming(L"loading-window-mapped");
  ::UpdateWindow(hwnd_);
  LogEvent(L"setup: loading window shown");
}

// Both handles are cleared, so the destructor then passes a null handle.
void TfrmLoading::Close() {
  DestroyTopLevelNow(hwnd_);
  hwnd_ = bar_ = nullptr;
}

// ScaleLoadingProgress maps the 64-bit counts to the bar's int range and position. Messages are
// pumped so the bar repaints while loading holds the thread.
void TfrmLoading::ShowProgress(std::int64_t total, std::int64_t done) {
  const LoadingBarPosition position = ScaleLoadingProgress(total, done);
  ::SendMessageW(bar_, PBM_SETRANGE32, 0, position.maximum);
  ::SendMessageW(bar_, PBM_SETPOS, position.position, 0);
  PumpPendingMessages();
}

// --- language ---

TfrmLanguage::TfrmLanguage(LanguageTexts& texts, const IniFile* file, const std::u16string& languages, std::u16string productName)
    : texts_(texts), chooser_(texts, file, languages), productName_(std::move(productName)) {
  RegisterWindowClassOnce(kLanguageClass, &ObjectWindowProc<TfrmLanguage>, ::GetSysColorBrush(COLOR_BTNFACE));
}

TfrmLanguage::~TfrmLanguage() {
  DestroyTopLevelNow(hwnd_);
}

// Each caption is fetched by text id, with the window's current text and the product name passed
// along to GetText.
void TfrmLanguage::LocalizeForm() {
  const auto text = [this](std::u16string_view id, HWND window) {
    const std::u16string current = FromWide(WindowText(window));
    ::SetWindowTextW(window, ToWide(texts_.GetText(id, current, productName_)).c_str());
  };
  text(u"052", hwnd_);
  text(u"053", label_);
  text(u"058", ok_);
  text(u"040", cancel_);
}

// The controls start with the default texts. They are localised only if the chooser already has a
// selection.
bool TfrmLanguage::ShowModal(HWND owner, const std::function<void()>& onShown) {
  hwnd_ = MakeDialogWindow(kLanguageClass, L"语言选择", 396, 141, owner, this);
  label_ = CreateLabel(hwnd_, 1, 64, 17, 320, 37, ToWide(DefaultText(u"053")), kLabelWrap);
  combo_ = CreateControl(hwnd_, WC_COMBOBOXW, kIdCombo, 73, 69, 289, 200, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
  // Its drop-down list is a top-level window of its own: under Wine about
  // half of the dialog's making, and not cheaper for a second combo box.
  NoteTiming(L"language-combo-made");
  ok_ = CreateControl(hwnd_, L"BUTTON", IDOK, 192, 104, 75, 25, ToWide(DefaultText(u"058")), WS_TABSTOP | BS_DEFPUSHBUTTON);
  cancel_ = CreatePushButton(hwnd_, IDCANCEL, 280, 104, 75, 25, ToWide(DefaultText(u"040")));
  NoteTiming(L"language-dialog-made");
  // The items are appended in the chooser's order to a combo box without CBS_SORT, so a combo
  // index equals the chooser's index.
  for (const auto& item : chooser_.Items()) ::SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
  // A negative Selected() means there is no selection, and the default texts stay.
  if (chooser_.Selected() >= 0) {
    ::SendMessageW(combo_, CB_SETCURSEL, chooser_.Selected(), 0);
    LocalizeForm();
  }
  NoteTiming(L"language-dialog-filled");
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetForegroundWindow(hwnd_);
  ::SetFocus(combo_);
  ::UpdateWindow(hwnd_);
  LogEvent(L"setup: language dialog shown");
  LogTiming(L"language-dialog-shown");
  // onShown runs after the dialog is visible and before the modal loop begins.
  if (onShown) onShown();
  RunModalLoop(hwnd_, owner, done_);
  LogTiming(L"language-dialog-closed");
  // The chooser is told the outcome before the window is destroyed.
  chooser_.Close(accepted_);
  DestroyTopLevelNow(hwnd_);
  hwnd_ = nullptr;
  LogEvent(accepted_ ? L"setup: language chosen" : L"setup: language dialog cancelled");
  return accepted_;
}

// As in the folder dialog, hwnd_ is taken from the first message, because messages sent during
// creation arrive before ShowModal stores the handle.
LRESULT TfrmLanguage::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!hwnd_) hwnd_ = hwnd;
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) accepted_ = done_ = true;
      else if (LOWORD(wp) == IDCANCEL) done_ = true;
      else if (LOWORD(wp) == kIdCombo && HIWORD(wp) == CBN_SELCHANGE) {
        // Every change of selection goes to the chooser and relocalises all four captions at once.
        chooser_.Select(static_cast<int>(::SendMessageW(combo_, CB_GETCURSEL, 0, 0)));
        LocalizeForm();
      }
      return 0;
    case WM_CLOSE: done_ = true; return 0;
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace zuvo::setup
