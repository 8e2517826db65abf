#pragma once
// The account dialogs' request to the portal (login, registration): one
// request at a time, sent by an unseen browser, read back as a reduced reply,
// ended by the reply, a failed load or the reply time-out. Driven by events so
// it runs the same with the real browser and timer or with fakes.
#include <string>
#include <string_view>

namespace zuvo::client {

inline constexpr std::u16string_view kServerTimeoutText = u"服务器连接超时";
inline constexpr std::u16string_view kLoggingInText = u"系统登陆中...";

struct AccountOutcome {
  bool success = false;
  std::u16string message;  // shown when not success
  bool operator==(const AccountOutcome&) const = default;
};

// outerHtml: the top document's root in IE form ("" when there is none).
// Reduced "0" is success; another text of at most 1000 characters is the
// message; anything else (longer, empty, a failed load) is the time-out text.
AccountOutcome EvaluateAccountReply(std::u16string_view outerHtml, bool navigationFailed);

// What the request needs from its dialog: the browser, the timer and the
// places where the outcome shows.
class IAccountRequestHost {
 public:
  virtual ~IAccountRequestHost() = default;
  virtual void Navigate(const std::u16string& url) = 0;
  virtual void StopNavigation() = 0;
  virtual void StartReplyTimer(unsigned ms) = 0;
  virtual void StopReplyTimer() = 0;
  virtual void ShowMessage(std::u16string_view text) = 0;
  virtual void SetInputsEnabled(bool enabled) = 0;
  virtual void Succeeded() = 0;  // the reply was "0"
};

class AccountRequest {
 public:
  // disablesInputs: the login greys its boxes and shows a progress text while
  // sending; the registration does neither.
  AccountRequest(IAccountRequestHost& host, bool disablesInputs);

  // False (and nothing sent) while a request runs or after Close.
  bool Submit(const std::u16string& url);
  // The top document finished loading; "" when it has none.
  void OnDocumentComplete(std::u16string_view outerHtml);
  void OnNavigateError();
  void OnReplyTimeout();
  // The dialog closes: whatever comes later is ignored.
  void Close();
  bool Sending() const { return sending_; }

 private:
  void Finish(const AccountOutcome& outcome);
  IAccountRequestHost& host_;
  bool disablesInputs_;
  bool sending_ = false;
  bool closed_ = false;
};

}  // namespace zuvo::client
