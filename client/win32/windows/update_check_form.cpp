// FUpload: loads the maker's update page unseen and tells the outcome.
#include <memory>

#include "client/core/reply_timeout.h"
#include "common/win32/quick_close.h"
#include "client/core/settings.h"
#include "client/core/update_check.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/form_window.h"
#include "client/win32/services/launch_process.h"
#include "client/win32/windows/main_frm.h"
#include "wide.h"

namespace zuvo::client {

namespace {
// FUpload makes an invisible tool window whose browser loads the update URL. The first of two
// events decides the outcome exactly once: the top document completing, or the give-up timer
// firing. The decision reduces the page HTML, tells the result in message boxes, opens the home
// site when an update is needed, and then posts WM_CLOSE. A navigation error sets failed_, so an
// error page that still completes counts as a failed connection. Without a browser the check
// decides at once as failed. StartUpdateCheck lets only one check run at a time.
constexpr UINT_PTR kTimerGiveUp = 1;
constexpr UINT kGiveUpMs = kPortalReplyTimeoutMs;

class FUpload final : public FormWindow, public BrowserEvents {
 public:
  bool Load(MainFrm& main) {
    if (!CreateForm(main.hWnd(), 0, 0, 0, 0, L"", WS_EX_TOOLWINDOW)) return false;
    if (!wb_.Create(hwnd_, RECT{0, 0, 400, 300}, false)) return false;
    wb_.SetEvents(this);
    wb_.Navigate(ToWide(gSettings.updateUrl));
    ::SetTimer(hwnd_, kTimerGiveUp, kGiveUpMs, nullptr);
#if !ZUVO_HAVE_BROWSER
    Decide(L"", true);
#endif
    return true;
  }
#if ZUVO_HAVE_BROWSER
  // This flag stays set; it is read when the document completes.
  void OnNavigateError(const std::wstring&, int) override { failed_ = true; }
  void OnDocumentComplete(const std::wstring&, int frameIndex) override {
    // Frames complete too; only the top document holds the reply.
    if (frameIndex != zuvo::browser::kTopDocument) return;
    Decide(wb_.OuterHtml(), failed_);
  }
#endif

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIMER && wParam == kTimerGiveUp) {
      Decide(L"", true);
      return 0;
    }
    return FormWindow::Handle(msg, wParam, lParam);
  }
  void OnClosed() override;

 private:
  static void Tell(std::u16string_view text) {
    const std::wstring wide = ToWide(text);
    LogEvent(L"message " + wide);
    MessageBoxNow(nullptr, wide.c_str(), ToWide(gSettings.appTitle).c_str(), MB_OK);
  }
  void Decide(const std::wstring& outerHtml, bool failed) {
    // The timer and the completion can both arrive; every call after the first is ignored.
    if (decided_) return;
    decided_ = true;
    ::KillTimer(hwnd_, kTimerGiveUp);
    const UpdateOutcome o = EvaluateUpdateReply(ReduceReply(FromWide(outerHtml)), failed);
    // Each flag is checked on its own, so more than one message can be shown.
    if (o.version == UpdateOutcome::UpToDate) Tell(kUpToDateText);
    if (o.version == UpdateOutcome::NeedUpdate) {
      Tell(kNeedUpdateText);
      OpenInExplorer(ToWide(gSettings.homeSiteUrl));
    }
    if (o.connectionFailed) Tell(kConnectionFailedText);
    // Not from inside the browser's own event: close on a later message.
    if (hwnd_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  }
  BrowserPage wb_;
  bool failed_ = false;
  bool decided_ = false;
};

std::unique_ptr<FUpload> gUpdate;
void FUpload::OnClosed() {
  // Freed later: this runs inside the form's own window procedure.
}
}  // namespace

void StartUpdateCheck(MainFrm& main) {
  // A check whose window is still alive blocks a new one.
  if (gUpdate && gUpdate->hWnd()) return;
  gUpdate = std::make_unique<FUpload>();
  if (!gUpdate->Load(main)) gUpdate.reset();
}

}  // namespace zuvo::client
