/*
 * Runs one portal request at a time for an account dialog. Submit starts the host's reply timer
 * and navigation. Whichever of document-complete, navigation error or time-out arrives first ends
 * the request through Finish, which stops the timer and then either reports success or shows the
 * message. The sending_ and closed_ flags gate every event, so later events for a finished or
 * closed request do nothing.
 */
#include "client/core/account_request.h"

#include "client/core/reply_timeout.h"
#include "client/core/update_check.h"

namespace zuvo::client {

AccountOutcome EvaluateAccountReply(std::u16string_view outerHtml, bool navigationFailed) {
  const std::u16string reduced = ReduceReply(outerHtml);
  // A failed load never counts as success, even when the reduced text is "0".
  if (!navigationFailed && reduced == u"0") return {true, {}};
  // An empty reduced reply, or one that Lenstr measures above 1000, shows the time-out text
  // instead of the page's text.
  if (navigationFailed || reduced.empty() || Lenstr(reduced) > 1000) return {false, std::u16string(kServerTimeoutText)};
  return {false, reduced};
}

AccountRequest::AccountRequest(IAccountRequestHost& host, bool disablesInputs)
    : host_(host), disablesInputs_(disablesInputs) {}

bool AccountRequest::Submit(const std::u16string& url) {
  if (sending_ || closed_) return false;
  sending_ = true;
  if (disablesInputs_) {
    host_.ShowMessage(kLoggingInText);
    host_.SetInputsEnabled(false);
  }
  host_.StartReplyTimer(kPortalReplyTimeoutMs);
  host_.Navigate(url);
  return true;
}

void AccountRequest::OnDocumentComplete(std::u16string_view outerHtml) {
  if (!sending_ || closed_) return;
  Finish(EvaluateAccountReply(outerHtml, false));
}

void AccountRequest::OnNavigateError() {
  // The browser loads its error page next; the request is already over then.
  if (!sending_ || closed_) return;
  Finish(EvaluateAccountReply(u"", true));
}

void AccountRequest::OnReplyTimeout() {
  if (!sending_ || closed_) return;
  host_.StopNavigation();  // a late reply for this request is dropped
  Finish(EvaluateAccountReply(u"", true));
}

void AccountRequest::Close() {
  if (sending_) {
    host_.StopReplyTimer();
    host_.StopNavigation();
  }
  sending_ = false;
  closed_ = true;
}

void AccountRequest::Finish(const AccountOutcome& outcome) {
  // Cleared before any host call, so a Submit made from Succeeded or ShowMessage is accepted.
  sending_ = false;
  host_.StopReplyTimer();
  if (outcome.success) {
    host_.Succeeded();
    return;
  }
  host_.ShowMessage(outcome.message);
  if (disablesInputs_) host_.SetInputsEnabled(true);
}

}  // namespace zuvo::client
