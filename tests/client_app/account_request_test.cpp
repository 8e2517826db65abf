// Account requests: addresses, reading the reply, the request's life with a
// fake browser and timer, the registration checks and the verification code.
#include "client/core/account_request.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "client/core/register_checks.h"
#include "client/core/reply_timeout.h"
#include "client/core/url_builders.h"

namespace zuvo::client {
namespace {

Settings Channel(std::u16string code) {
  Settings s;
  s.baseUrl = u"http://127.0.0.1:8080/";
  s.channelCode = std::move(code);
  return s;
}

// Channel code 3366 puts both pages under /my/, while 2144 puts them at the root. The expected
// addresses add a path that has its own leading slash to a base that already ends in one, so every
// expected address contains a double slash.
TEST(AccountAddress, LoginAndRegisterTable) {
  struct Case {
    std::u16string channel, user, password, email;
    bool keep;
    std::u16string login, registration;
  };
  const std::u16string b = u"http://127.0.0.1:8080/";
  // Each row checks the escaping. A space becomes %20, & becomes %26, # %23, = %3D, + %2B, % %25,
  // ' %27 and @ %40, while - _ . ~ stay as they are. Non-ASCII text is sent as percent-escaped
  // UTF-8, so 玩 becomes %E7%8E%A9. The keep flag is sent as cookiesstate=1 or cookiesstate=0.
  const Case cases[] = {
      {u"3366", u"player", u"secret", u"p@x.com", true, b + u"/my/login.php?username=player&password=secret&cookiesstate=1",
       b + u"/my/register.php?username=player&password=secret&email=p%40x.com"},
      {u"3366", u" player ", u"secret", u"e", false, b + u"/my/login.php?username=%20player%20&password=secret&cookiesstate=0",
       b + u"/my/register.php?username=%20player%20&password=secret&email=e"},
      {u"3366", u"a&b #1", u"p=q+1%", u"a+b@x.com", true,
       b + u"/my/login.php?username=a%26b%20%231&password=p%3Dq%2B1%25&cookiesstate=1",
       b + u"/my/register.php?username=a%26b%20%231&password=p%3Dq%2B1%25&email=a%2Bb%40x.com"},
      {u"3366", u"O'Brien", u"x-y_z.~", u"o@b.ie", false, b + u"/my/login.php?username=O%27Brien&password=x-y_z.~&cookiesstate=0",
       b + u"/my/register.php?username=O%27Brien&password=x-y_z.~&email=o%40b.ie"},
      {u"3366", u"玩家", u"密码123", u"w@x.cn", true,
       b + u"/my/login.php?username=%E7%8E%A9%E5%AE%B6&password=%E5%AF%86%E7%A0%81123&cookiesstate=1",
       b + u"/my/register.php?username=%E7%8E%A9%E5%AE%B6&password=%E5%AF%86%E7%A0%81123&email=w%40x.cn"},
      {u"2144", u"player", u"secret", u"p@x.com", false, b + u"/login.php?username=player&password=secret&cookiesstate=0",
       b + u"/register.php?username=player&password=secret&email=p%40x.com"},
  };
  for (const auto& c : cases) {
    const Settings s = Channel(c.channel);
    EXPECT_EQ(SubMain::GetLoginUrl(c.user, c.password, c.keep, s), c.login);
    EXPECT_EQ(SubMain::GetRegisterUrl(c.user, c.password, c.email, s), c.registration);
  }
}

// EvaluateAccountReply turns the reply page, plus whether the navigation failed, into an outcome:
// success with an empty message, or failure with the text to show.
TEST(AccountReply, OutcomeTable) {
  const std::u16string fail(kServerTimeoutText);
  // A body of exactly 1000 characters is still shown as the message. One more character turns the
  // outcome into the time-out text.
  const std::u16string exactly1000(1000, u'x'), over1000(1001, u'x');
  struct Case {
    std::u16string html;
    bool navFailed;
    AccountOutcome want;
  };
  // A body of 0 with only HTML, HEAD and BODY tags succeeds. Otherwise the message drops angle
  // brackets, slashes, spaces and line breaks but keeps inner tag names, as TITLETITLE0 and
  // PbadnameP show. An empty body, an empty reply and a failed navigation all give the time-out
  // text, even when the page says 0.
  const Case cases[] = {
      {u"<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>", false, {true, u""}},
      {u"<HTML><HEAD><TITLE></TITLE></HEAD>\r\n<BODY>0</BODY></HTML>", false, {false, u"TITLETITLE0"}},
      {u"<HTML><HEAD></HEAD>\r\n<BODY>用户名或密码错误</BODY></HTML>", false, {false, u"用户名或密码错误"}},
      {u"<HTML><BODY><P>bad name</P></BODY></HTML>", false, {false, u"PbadnameP"}},
      {u"<BODY>" + exactly1000 + u"</BODY>", false, {false, exactly1000}},
      {u"<BODY>" + over1000 + u"</BODY>", false, {false, fail}},
      {u"<HTML><HEAD></HEAD>\r\n<BODY></BODY></HTML>", false, {false, fail}},
      {u"", false, {false, fail}},
      {u"<HTML><HEAD></HEAD><BODY>0</BODY></HTML>", true, {false, fail}},
  };
  // The failure note narrows at most the first 40 UTF-16 units to char, only to tell the rows
  // apart.
  for (const auto& c : cases) EXPECT_EQ(EvaluateAccountReply(c.html, c.navFailed), c.want) << std::string(c.html.begin(), c.html.begin() + std::min<size_t>(c.html.size(), 40));
}

// Records what the request asked of its dialog.
struct FakeHost : IAccountRequestHost {
  // Every address the request navigated to, in order. The tests count these to see whether a
  // Submit really sent anything.
  std::vector<std::u16string> navigated;
  int stops = 0;
  // Mirrors the reply timer: StartReplyTimer sets it and keeps the asked length in timerMs, and
  // StopReplyTimer clears it.
  bool timerRunning = false;
  unsigned timerMs = 0;
  std::vector<std::u16string> messages;
  bool inputsEnabled = true;
  // Each SetInputsEnabled call in order, so a test can tell "never touched" apart from "set back
  // to the same value".
  std::vector<bool> enabledHistory;
  int successes = 0;
  void Navigate(const std::u16string& url) override { navigated.push_back(url); }
  void StopNavigation() override { ++stops; }
  void StartReplyTimer(unsigned ms) override { timerRunning = true; timerMs = ms; }
  void StopReplyTimer() override { timerRunning = false; }
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
  void SetInputsEnabled(bool e) override { inputsEnabled = e; enabledHistory.push_back(e); }
  void Succeeded() override { ++successes; }
};

// kZero is a reply that succeeds; kWrong is one that fails with the server's own message, which
// becomes the text shown.
const std::u16string kZero = u"<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>";
const std::u16string kWrong = u"<HTML><HEAD></HEAD>\r\n<BODY>用户名或密码错误</BODY></HTML>";

// Runs for login and for registration. While a request is sending, a second Submit returns false
// and navigates nowhere. A failed reply ends the sending state and lets the next Submit through.
TEST(AccountRequestFlow, SecondSubmitWhileSendingSendsNothing) {
  for (bool login : {true, false}) {
    FakeHost host;
    AccountRequest r(host, login);
    EXPECT_TRUE(r.Submit(u"http://a/1"));
    EXPECT_FALSE(r.Submit(u"http://a/2"));
    EXPECT_EQ(host.navigated.size(), 1u);
    r.OnDocumentComplete(kWrong);
    EXPECT_FALSE(r.Sending());
    EXPECT_TRUE(r.Submit(u"http://a/3"));
    EXPECT_EQ(host.navigated.size(), 2u);
  }
}

// The time-out stops navigation once, stops the timer and re-enables the inputs. The copy of
// messages taken afterwards proves that a late reply, a late error or a second time-out adds no
// message and no success.
TEST(AccountRequestFlow, TimeoutEndsRequestAndLateReplyChangesNothing) {
  FakeHost host;
  AccountRequest r(host, true);
  ASSERT_TRUE(r.Submit(u"http://a/1"));
  EXPECT_TRUE(host.timerRunning);
  EXPECT_EQ(host.timerMs, kPortalReplyTimeoutMs);
  EXPECT_FALSE(host.inputsEnabled);
  r.OnReplyTimeout();
  EXPECT_FALSE(r.Sending());
  EXPECT_EQ(host.messages.back(), kServerTimeoutText);
  EXPECT_TRUE(host.inputsEnabled);
  EXPECT_EQ(host.stops, 1);
  EXPECT_FALSE(host.timerRunning);
  const auto messages = host.messages;
  r.OnDocumentComplete(kZero);
  r.OnNavigateError();
  r.OnReplyTimeout();
  EXPECT_EQ(host.successes, 0);
  EXPECT_EQ(host.messages, messages);
}

// Close ends the request like a time-out but adds no message. It also refuses any later Submit, so
// only the first address was ever navigated.
TEST(AccountRequestFlow, ReplyAfterCloseChangesNothing) {
  FakeHost host;
  AccountRequest r(host, true);
  ASSERT_TRUE(r.Submit(u"http://a/1"));
  r.Close();
  EXPECT_FALSE(host.timerRunning);
  EXPECT_EQ(host.stops, 1);
  const auto messages = host.messages;
  r.OnDocumentComplete(kZero);
  r.OnReplyTimeout();
  EXPECT_EQ(host.successes, 0);
  EXPECT_EQ(host.messages, messages);
  EXPECT_FALSE(r.Submit(u"http://a/2"));
  EXPECT_EQ(host.navigated.size(), 1u);
}

// A navigation error ends the request at once. The error page that the browser completes
// afterwards is therefore not read as a reply, even though its body is 0.
TEST(AccountRequestFlow, NavigationErrorEndsBeforeTheErrorPage) {
  FakeHost host;
  AccountRequest r(host, true);
  ASSERT_TRUE(r.Submit(u"http://a/1"));
  r.OnNavigateError();
  EXPECT_EQ(host.messages.back(), kServerTimeoutText);
  EXPECT_TRUE(host.inputsEnabled);
  r.OnDocumentComplete(u"<BODY>0</BODY>");  // the browser's error page, whatever it holds
  EXPECT_EQ(host.successes, 0);
}

// Login disables the inputs and shows the progress text on each Submit, and re-enables them on a
// failed reply. After success they stay disabled, so the recorded history is false, true, false.
TEST(AccountRequestFlow, LoginBoxesDisabledOnlyWhileSending) {
  FakeHost host;
  AccountRequest r(host, true);
  ASSERT_TRUE(r.Submit(u"http://a/1"));
  EXPECT_EQ(host.messages.back(), kLoggingInText);
  EXPECT_FALSE(host.inputsEnabled);
  r.OnDocumentComplete(kWrong);
  EXPECT_TRUE(host.inputsEnabled);
  EXPECT_EQ(host.messages.back(), u"用户名或密码错误");
  ASSERT_TRUE(r.Submit(u"http://a/2"));
  r.OnDocumentComplete(kZero);
  EXPECT_EQ(host.successes, 1);
  EXPECT_EQ(host.enabledHistory, (std::vector<bool>{false, true, false}));
}

// Registration never calls SetInputsEnabled and shows no progress text. Only the server's reply
// and the time-out text reach the message list.
TEST(AccountRequestFlow, RegistrationNeverDisablesAndShowsNoProgress) {
  FakeHost host;
  AccountRequest r(host, false);
  ASSERT_TRUE(r.Submit(u"http://a/1"));
  EXPECT_TRUE(host.messages.empty());
  r.OnDocumentComplete(u"<BODY>该用户名已被注册</BODY>");
  ASSERT_TRUE(r.Submit(u"http://a/2"));
  r.OnReplyTimeout();
  EXPECT_TRUE(host.enabledHistory.empty());
  EXPECT_EQ(host.messages, (std::vector<std::u16string>{u"该用户名已被注册", std::u16string(kServerTimeoutText)}));
}

// Labels are, in order: user name, password, repeated password, email and code. A field that
// passes shows kCheckPassed; the code to match is always AB12.
TEST(RegisterChecks, Table) {
  struct Case {
    RegisterFields fields;
    RegisterLabels before;
    bool ok;
    RegisterLabels after;
  };
  RegisterLabels oldRepeat;
  oldRepeat.passWord1 = u"两次输入的密码不一致！";
  const std::u16string ok(kCheckPassed);
  // The password comparison is case-sensitive (Secret against secret fails), but the code
  // comparison is not (ab12 passes against AB12). A field holding only spaces counts as filled.
  // When fields are empty, the repeat label is left as it was.
  const Case cases[] = {
      // all empty: four messages; the repeat label keeps what it showed
      {{}, oldRepeat, false, {u"请输入用户名！", u"请输入密码！", u"两次输入的密码不一致！", u"请输入邮箱！", u"请输入验证码！"}},
      {{u"u", u"Secret", u"secret", u"e", u"AB12"}, {}, false, {ok, ok, u"两次输入的密码不一致！", ok, ok}},
      {{u"u", u"p", u"p", u"e", u"AB13"}, {}, false, {ok, ok, ok, ok, u"您输入的验证码错误！"}},
      {{u"u", u"p", u"p", u"e", u"ab12"}, {}, true, {ok, ok, ok, ok, ok}},
      {{u" ", u" ", u" ", u"x", u"AB12"}, {}, true, {ok, ok, ok, ok, ok}},
  };
  for (const auto& c : cases) {
    RegisterLabels labels = c.before;
    EXPECT_EQ(CheckRegistration(c.fields, u"AB12", labels), c.ok);
    EXPECT_EQ(labels, c.after);
  }
}

// Only a registration that passes every check reaches Submit. Q7W9 is refused against Q7W8, and
// q7w8 is accepted.
TEST(RegisterChecks, AllValidSendsOneRequestAndWrongCodeSendsNone) {
  FakeHost host;
  AccountRequest r(host, false);
  auto submit = [&](const RegisterFields& f) {
    RegisterLabels labels;
    if (CheckRegistration(f, u"Q7W8", labels)) r.Submit(SubMain::GetRegisterUrl(f.userName, f.passWord, f.email, Channel(u"3366")));
  };
  submit({u"u", u"p", u"p", u"e@x", u"Q7W9"});
  EXPECT_TRUE(host.navigated.empty());
  submit({u"u", u"p", u"p", u"e@x", u"q7w8"});
  EXPECT_EQ(host.navigated.size(), 1u);
}

TEST(VerifyCode, FourDifferentCharactersAndEveryCharacterAppears) {
  std::mt19937 engine(12345);
  // The fixed seed gives the same 2000 codes on every run. RandomIndex must return a value from 0
  // to n - 1, which the distribution here guarantees.
  const RandomIndex random = [&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); };
  std::set<char16_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::u16string code = MakeVerifyCode(random);
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(std::set<char16_t>(code.begin(), code.end()).size(), 4u);
    for (char16_t c : code) {
      EXPECT_NE(kVerifyCodeAlphabet.find(c), std::u16string_view::npos);
      EXPECT_NE(c, u'0');
      seen.insert(c);
    }
  }
  // Every character seen is in the alphabet and none is 0, and every alphabet character was seen.
  // Together these show that the alphabet itself holds no 0.
  EXPECT_EQ(seen.size(), kVerifyCodeAlphabet.size());
  EXPECT_TRUE(seen.count(u'1') && seen.count(u'M'));
}

}  // namespace
}  // namespace zuvo::client
