/*
 * Builds and runs the wizard's frame window. The constructor makes a centred top-level window with
 * a page panel, an etched strip and three buttons. It then builds one page object per page-list
 * record and adds the author link. ShowModal enters page 0 and runs the modal loop until ended_ is
 * set. GotoPage gets button states and close tags from PlanGotoPage, shows only the chosen page
 * and, on a page that runs the install, lets DecideAfterInstall pick the next step. tag_, busy_
 * and closePending_ are shared by navigation, SetBusy and CloseRequest: while busy_ is above zero
 * the buttons stay disabled and a close request waits.
 */
#include "setup/wizard/win32/frm_setup.h"

#include <windows.h>
#include <commctrl.h>

#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "setup/wizard/win32/wizard_page_set.h"
#include "setup/wizard/win32/wizard_window.h"

namespace zuvo::setup {
namespace {

constexpr wchar_t kFrameClass[] = L"TFrmSetup";
constexpr COLORREF kLinkHover = RGB(0x80, 0x40, 0x00);
constexpr COLORREF kLinkBlue = RGB(0x00, 0x00, 0xFF);

}  // namespace

TFrmSetup::TFrmSetup(WizardContext& ctx, HWND owner) : ctx_(ctx), owner_(owner) {
  RegisterWindowClassOnce(kFrameClass, &ObjectWindowProc<TFrmSetup>);
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT rc{0, 0, kFrameClientWidth, kFrameClientHeight};
  ::AdjustWindowRectEx(&rc, style, FALSE, WS_EX_CONTROLPARENT);
  // The client size of 511 by 335 is grown to the outer size for this style, and the outer
  // rectangle is centred on the primary screen. For example, on a 1920-wide screen with an outer
  // width of 527, x is (1920 - 527) / 2 = 696.
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  const std::wstring caption = ctx_.Text(u"059");
  hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, caption.c_str(), style, x, y, width, height, owner_, nullptr,
                            ::GetModuleHandleW(nullptr), this);
  // The page panel covers the top 296 pixels, which is kPageHeight. Pages become its children, and
  // the strip from 296 to 335 holds the etched line and the buttons.
  parent_ = CreateControl(hwnd_, ContainerClass(), 0, 0, 0, kFrameClientWidth, 296, L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  CreateControl(hwnd_, L"STATIC", 0, 1, 296, 508, 4, L"", SS_ETCHEDHORZ);
  back_ = CreatePushButton(hwnd_, kIdPrevious, 252, 303, 75, 25, ctx_.Text(u"038"));
  next_ = CreatePushButton(hwnd_, kIdNext, 332, 303, 75, 25, ctx_.Text(u"039"));
  cancel_ = CreatePushButton(hwnd_, kIdCancel, 423, 303, 75, 25, ctx_.Text(u"060"));
  NoteTiming(L"frame-made");
  // Pages are built last because they are parented to parent_ and are given this frame, so both
  // must already exist.
  CreatePages();
}

TFrmSetup::~TFrmSetup() {
  // The window's user-data slot is zeroed before destruction starts. pages_ is cleared inside the
  // callback passed to DestroyTopLevelNow.
  if (hwnd_) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyTopLevelNow(hwnd_, [this] { pages_.clear(); });
}

void TFrmSetup::CreatePages() {
  // pages_ is filled in pageList_ order, so an index means the same page in both vectors.
  // GotoPage, NextClick and ShowFailurePage all rely on this.
  pageList_ = BuildPageList(ctx_.script->GetEnabledPages(), ctx_.Source());
  for (const auto& record : pageList_) {
    pages_.push_back(CreateWizardPage(record.kind, *this, ctx_));
    pages_.back()->Build(parent_);
    NoteTiming(L"page-built-" + std::to_wstring(pages_.size() - 1));
  }
  ShowAuthorLink();
}

void TFrmSetup::ShowAuthorLink() {
  const std::u16string name = ctx_.script->GetAuthorName();
  // With no author name there is no link, and authorSite_ stays empty, which the kIdAuthorLink
  // handler checks before opening anything.
  if (name.empty()) return;
  authorSite_ = ToWide(ctx_.script->GetAuthorUrl());
  // A link by its colours and hand cursor only: the author's name is not underlined.
  authorLink_ = CreateLabel(hwnd_, kIdAuthorLink, 9, 308, 0, 0, ToWide(name), kLabelLink | kLabelNoUnderline, 250);
  SetLinkColors(authorLink_, kLinkHover, kLinkBlue);
}

TFrmSetup::Outcome TFrmSetup::ShowModal() {
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetForegroundWindow(hwnd_);
  NoteTiming(L"frame-shown");
  GotoPage(0);  // the welcome page, enabled or not
  NoteTiming(L"welcome-entered");
  RunModalLoop(hwnd_, owner_, ended_);  // the destructor removes the window
  // outcome_ starts as kCancelled, so a loop ended by a close before the finish page, or before a
  // failed install, reports a cancel.
  return outcome_;
}

void TFrmSetup::ApplyButtons(const GotoPagePlan& plan) {
  const TPAGE_BUTTON_STAT* states[3] = {&plan.back, &plan.next, &plan.cancel};
  HWND buttons[3] = {back_, next_, cancel_};
  for (int i = 0; i < 3; ++i) {
    ::ShowWindow(buttons[i], states[i]->Visible ? SW_SHOW : SW_HIDE);
    ::EnableWindow(buttons[i], states[i]->Enabled && busy_ == 0);
    // The plan's wish is kept apart from the real enabled state, so SetBusy can give each button
    // back its planned state once busy_ returns to zero.
    buttonsHeld_[i] = states[i]->Enabled;
    ::SetWindowTextW(buttons[i], ToWide(states[i]->Caption).c_str());
  }
  // Enter presses next while it can be pressed, else the close button.
  ::SendMessageW(hwnd_, DM_SETDEFID, plan.next.Enabled ? kIdNext : kIdCancel, 0);
}

void TFrmSetup::ShowOnly(int index) {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
    if (i != index) ::ShowWindow(pages_[i]->Hwnd(), SW_HIDE);
}

void TFrmSetup::GotoPage(int index) {
  const TPAGE_CHILD_FORM_DATA& record = pageList_[index];
  const GotoPagePlan plan = PlanGotoPage(record);
  // The page's ShowPage runs under tagWhileShown, so a close request that arrives while it pumps
  // messages is judged by that tag. tagAfter applies only once ShowPage has returned.
  tag_ = kTagAsk;
  ApplyButtons(plan);
  tag_ = plan.tagWhileShown;
  ShowOnly(index);
  LogEvent(L"setup: page " + std::to_wstring(index) + L" " + ToWide(PageCaption(record.kind)));
  pages_[index]->ShowPage();
  if (plan.runsInstall) {
    const AfterInstall after = DecideAfterInstall(navigator_, installError_ == nullptr);
    switch (after.step) {
      case AfterInstallStep::kShowFailurePage: ShowFailurePage(); return;
      case AfterInstallStep::kCloseWizard:
        outcome_ = Outcome::kFinished;
        ended_ = true;
        return;
      // Each case returns, so this plan's tagAfter and focus step are skipped. A recursive
      // GotoPage into the chosen page sets its own.
      case AfterInstallStep::kShowPage: GotoPage(after.pageIndex); return;
    }
  }
  tag_ = plan.tagAfter;
  // Entering the finish page sets the outcome, so closing from there reports kFinished.
  if (record.kind == PageKind::kFinish) outcome_ = Outcome::kFinished;
  FocusDefaultButton();
  // The page's work is done (a document page has made its view): input now
  // reaches it. Tests wait for this line rather than guess a delay.
  LogEvent(L"setup: ready page " + std::to_wstring(index));
}

void TFrmSetup::ShowFailurePage() {
  const int finish = static_cast<int>(PageKind::kFinish);
  std::u16string error = u"?";
  // Rethrowing is the only way to reach what() through an exception_ptr. A thrown type not derived
  // from std::exception leaves "?" as the logged text.
  try {
    std::rethrow_exception(installError_);
  } catch (const std::exception& e) {
    error = Utf8ToUtf16(e.what());
  } catch (...) {
  }
  LogEvent(L"setup: install failed " + ToWide(error));
  // A failureText callback, when set, replaces the logged text with the one the page shows.
  if (ctx_.failureText) error = ctx_.failureText(installError_);
  ApplyButtons(FailurePagePlan(ctx_.Source()));
  // The failure page reuses the page at the numeric index of PageKind::kFinish, so the page list
  // must hold that kind at that position.
  ShowOnly(finish);
  ShowFailure(*pages_[finish], MakeFailurePageTexts(ctx_.Source(), error));
  pages_[finish]->ShowPage();
  // With kTagClose, an IDOK in Handle closes the wizard when the cancel button is enabled.
  tag_ = kTagClose;
  outcome_ = Outcome::kFailed;
  FocusDefaultButton();
  LogEvent(L"setup: ready failure page");
}

void TFrmSetup::NextClick() {
  // The page may refuse, as the folder pages do after showing a message; the navigator then never
  // moves.
  if (!pages_[navigator_.Current()]->CanGoNext()) return;
  GotoPage(navigator_.NextPageIndex());
}

void TFrmSetup::PreviousClick() { GotoPage(navigator_.PrevPageIndex()); }

void TFrmSetup::CloseRequest() {
  // While a handler pumps messages, the request is only recorded. SetBusy replays it once the busy
  // count returns to zero.
  if (busy_ > 0) {
    closePending_ = true;
    return;
  }
  switch (DecideClose(tag_)) {
    case CloseDecision::kRefuse: return;
    case CloseDecision::kAsk:
      if (!ctx_.askYesNo(ctx_.Text(u"062"))) return;
      break;
    case CloseDecision::kClose: break;
  }
  // ended_ is the flag RunModalLoop was given in ShowModal.
  ended_ = true;
}

void TFrmSetup::SetBusy(bool busy) {
  // Holds are counted, and the focus is saved only by the first one. For example, true, true,
  // false leaves busy_ at 1 with the buttons still disabled.
  if (busy && busy_ == 0) focusBeforeBusy_ = ::GetFocus();
  busy_ += busy ? 1 : -1;
  HWND buttons[3] = {back_, next_, cancel_};
  for (int i = 0; i < 3; ++i) ::EnableWindow(buttons[i], busy_ == 0 && buttonsHeld_[i]);
  // The pending close is replayed only after the buttons and focus are restored, so a kAsk
  // question opens over a usable frame.
  if (busy_ == 0) RestoreFocus();
  if (busy_ == 0 && closePending_) {
    closePending_ = false;
    CloseRequest();
  }
}

void TFrmSetup::RestoreFocus() {
  // Disabling the focused button took the focus away: keys then reach the
  // frame as system keys, which the dialog manager ignores, so Esc and Enter
  // did nothing after a search or a browser check until the user clicked.
  HWND focus = ::GetFocus();
  // Nothing is done when another window is active or the focus is already inside the frame.
  // Otherwise the focus goes to the first child among the saved focus, next and cancel that still
  // exists, is visible and is enabled, and to the frame as a last resort.
  if (::GetActiveWindow() != hwnd_ || (focus && (focus == hwnd_ || ::IsChild(hwnd_, focus)))) return;
  for (HWND candidate : {focusBeforeBusy_, next_, cancel_}) {
    if (candidate && ::IsWindow(candidate) && ::IsChild(hwnd_, candidate) && ::IsWindowVisible(candidate) &&
        ::IsWindowEnabled(candidate)) {
      ::SetFocus(candidate);
      return;
    }
  }
  ::SetFocus(hwnd_);
}

void TFrmSetup::FocusDefaultButton() {
  // The progress page disabled the focused button and Wine then left no
  // window with the focus: Enter and Esc reached the frame as system keys
  // and did nothing on the finish page. Each page starts with the focus on
  // its default button: next while it can be pressed, else the close button.
  if (busy_ > 0 || ::GetActiveWindow() != hwnd_) return;
  for (HWND candidate : {next_, cancel_}) {
    if (::IsWindowVisible(candidate) && ::IsWindowEnabled(candidate)) {
      ::SetFocus(candidate);
      return;
    }
  }
  ::SetFocus(hwnd_);
}

void TFrmSetup::SetWaitCursor(bool wait) {
  // The count is kept like busy_, so nested waits keep the hourglass until the last one ends.
  // SetCursor shows it at once, and WM_SETCURSOR keeps it.
  waitCursor_ += wait ? 1 : -1;
  ::SetCursor(::LoadCursorW(nullptr, waitCursor_ > 0 ? IDC_WAIT : IDC_ARROW));
}

void TFrmSetup::PagePaint(const std::shared_ptr<const PagePicture>& picture) {
  // Pointers are compared, so pages sharing one picture object cause no redraw. Only the strip
  // below the panel is repainted, together with its child buttons, and RDW_UPDATENOW paints it
  // before returning.
  if (picture == remembered_) return;
  remembered_ = picture;
  RECT strip{0, 296, kFrameClientWidth, kFrameClientHeight};
  ::RedrawWindow(hwnd_, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TFrmSetup::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
  // The picture is drawn unscaled from the client origin, so it lies behind both the panel and the
  // strip. WM_ERASEBKGND returning 1 avoids a separate erase before this fill.
  if (remembered_) remembered_->Draw(dc, 0, 0);
  ::EndPaint(hwnd_, &ps);
}

LRESULT TFrmSetup::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages reach Handle while CreateWindowExW is still running, before it returns the handle, so
  // hwnd_ is taken from the first one.
  if (!hwnd_) hwnd_ = hwnd;
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case kMsgPaintBackdrop:
      // A child asks the frame to paint the remembered picture behind it: wp carries the DC and lp
      // the child window.
      PaintPictureBackdrop(hwnd_, reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp), remembered_.get());
      return 1;
    case WM_CLOSE: CloseRequest(); return 0;
    case WM_SETCURSOR:
      // Children ask their parents first, so this covers the whole frame.
      if (waitCursor_ > 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kIdNext:
        case IDOK:
          if (busy_ == 0 && ::IsWindowEnabled(next_) && ::IsWindowVisible(next_)) NextClick();
          else if (LOWORD(wp) == IDOK && ::IsWindowEnabled(cancel_) && tag_ == kTagClose) CloseRequest();
          return 0;
        case kIdPrevious:
          if (busy_ == 0 && ::IsWindowEnabled(back_)) PreviousClick();
          return 0;
        case kIdCancel:
        case IDCANCEL:
          // While busy, the disabled cancel still reaches CloseRequest, so the request is recorded
          // as pending instead of being lost.
          if (::IsWindowEnabled(cancel_) || busy_ > 0) CloseRequest();
          return 0;
        case kIdAuthorLink:
          if (HIWORD(wp) == STN_CLICKED && !authorSite_.empty()) ctx_.openWebLink(authorSite_);
          return 0;
      }
      break;
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace zuvo::setup
