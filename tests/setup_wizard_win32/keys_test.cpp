// Enter and Esc on every page kind, as the keyboard delivers them: to the
// window with the focus, or to the active window as system keys when no
// window has it (as after the install disabled the clicked 安装 button). Each page starts with the focus on its default button;
// Enter presses it (next, or 完成 on the finish and failure pages) and Esc
// asks before closing, except where the wizard closes at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "setup/install/win32/install_wizard.h"
#include "tests/setup_wizard_win32/fake_setup.h"

namespace zuvo::setup {
namespace {
using namespace wizard_test;

void PressKey(WPARAM key) {
  HWND focus = ::GetFocus();
  const UINT down = focus ? WM_KEYDOWN : WM_SYSKEYDOWN, up = focus ? WM_KEYUP : WM_SYSKEYUP;
  HWND target = focus ? focus : ::GetActiveWindow();
  const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
  ::PostMessageW(target, down, key, scan | 1);
  ::PostMessageW(target, up, key, scan | 1 | 0xC0000000);
}

struct KeyCase {
  const char* name;
  std::vector<const char16_t*> pages;  // enabled besides the welcome page
  bool installFails;
  WPARAM lastKey;  // pressed on the finish or failure page
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

struct Walked {
  std::vector<int> pages;           // the pages met, in order
  std::vector<bool> focusOnDefault;  // per page met
  std::vector<bool> escAsked;        // per page met before the install
  std::size_t questionsDuringInstall = 0;
  bool lastKeyClosed = false;
  TFrmSetup::Outcome outcome = TFrmSetup::Outcome::kCancelled;
};

Walked Walk(const KeyCase& c) {
  ::SetEnvironmentVariableW(L"ZUVO_BROWSER_ENGINE", L"builtin");
  std::vector<const char16_t*> enabled{k::kPageWelcome};
  enabled.insert(enabled.end(), c.pages.begin(), c.pages.end());
  FakeSetup s({});
  for (const char16_t* page : enabled) s.script.AddSetting(page, u"", u"", kSettingPageEnabled);
  TFrmSetup frame(s.ctx);
  HWND next = ChildById(frame.Hwnd(), kIdNext), cancel = ChildById(frame.Hwnd(), kIdCancel);
  Walked walked;
  s.install = [&](IInstallProgress* p) {
    p->OnInstallProgress(u"a.txt", 2, 1);
    const std::size_t before = s.questions.size();
    PressKey(VK_ESCAPE);  // refused without a question while the install runs
    PressKey(VK_RETURN);
    p->OnInstallProgress(u"a.txt", 2, 2);
    walked.questionsDuringInstall = s.questions.size() - before;
    if (c.installFails) throw InstallFailure("cannot write C:\\x\\a.txt: access denied");
  };
  enum { kArrive, kAfterEsc, kAfterLastKey } stage = kArrive;
  int lastPage = -1, ticks = 0;
  std::size_t questionsBefore = 0;
  bool endedByTest = false;
  EveryTick tick([&] {
    if (++ticks > 400) {  // a key that did nothing must not hang the test
      endedByTest = true;
      ::PostQuitMessage(0);
      return true;
    }
    const bool failurePage = frame.InstallError() != nullptr;
    const int page = failurePage ? kPageCount : frame.CurrentIndex();
    const bool onLastPage = page >= static_cast<int>(PageKind::kFinish);
    HWND defaultButton = onLastPage ? cancel : next;
    if (stage == kArrive) {
      // A document page holds the buttons while it makes its view.
      if (page == lastPage || !::IsWindowEnabled(defaultButton)) return false;
      lastPage = page;
      walked.pages.push_back(page);
      walked.focusOnDefault.push_back(::GetFocus() == defaultButton);
      if (onLastPage) {
        PressKey(c.lastKey);
        stage = kAfterLastKey;
      } else {
        questionsBefore = s.questions.size();
        PressKey(VK_ESCAPE);  // answered no: stays
        stage = kAfterEsc;
      }
      return false;
    }
    if (stage == kAfterEsc) {
      walked.escAsked.push_back(s.questions.size() == questionsBefore + 1 && frame.CurrentIndex() == page);
      if (page == static_cast<int>(PageKind::kSummary)) {
        // 安装 clicked with the mouse: the button takes the focus, and the
        // progress page then disables it.
        ::SetFocus(next);
        ::PostMessageW(frame.Hwnd(), WM_COMMAND, MAKEWPARAM(kIdNext, BN_CLICKED), reinterpret_cast<LPARAM>(next));
      } else {
        PressKey(VK_RETURN);
      }
      stage = kArrive;
      return false;
    }
    // The key was read before this tick: had it closed the wizard, the
    // modal loop would have ended already.
    endedByTest = true;
    ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
    return true;
  });
  walked.outcome = frame.ShowModal();
  MSG quit;  // a forced end must not end the next test's loops too
  ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  walked.lastKeyClosed = stage == kAfterLastKey && !endedByTest;
  return walked;
}

class FrameKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FrameKeys, EnterAndEscOnEveryPageKind) {
  const KeyCase& c = GetParam();
  const Walked walked = Walk(c);
  std::vector<int> wantPages{0};
  for (const char16_t* page : c.pages) {
    for (int i = 1; i < static_cast<int>(PageKind::kProgress); ++i)
      if (PageCaption(static_cast<PageKind>(i)) == page) wantPages.push_back(i);
  }
  wantPages.push_back(c.installFails ? kPageCount : static_cast<int>(PageKind::kFinish));
  EXPECT_EQ(walked.pages, wantPages) << "Enter pressed next on each page";
  for (std::size_t i = 0; i < walked.focusOnDefault.size(); ++i)
    EXPECT_TRUE(walked.focusOnDefault[i]) << "page " << walked.pages[i] << " starts with the focus on its default button";
  for (std::size_t i = 0; i < walked.escAsked.size(); ++i)
    EXPECT_TRUE(walked.escAsked[i]) << "Esc on page " << walked.pages[i] << " asks, and no stays";
  EXPECT_EQ(walked.questionsDuringInstall, 0u) << "keys during the install ask nothing";
  EXPECT_TRUE(walked.lastKeyClosed) << "the key ends the wizard on its last page";
  EXPECT_EQ(walked.outcome, c.installFails ? TFrmSetup::Outcome::kFailed : TFrmSetup::Outcome::kFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameKeys,
    ::testing::Values(KeyCase{"every_page_then_finish_by_return",
                              {k::kPageAgreement, k::kPageReadme, k::kPageStartMenu, k::kPageComponents, k::kPageFolder,
                               k::kPageTasks, k::kPageSummary},
                              false, VK_RETURN},
                      KeyCase{"finish_by_escape", {k::kPageSummary}, false, VK_ESCAPE},
                      KeyCase{"failure_by_return", {k::kPageSummary}, true, VK_RETURN},
                      KeyCase{"failure_by_escape", {k::kPageSummary}, true, VK_ESCAPE}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo::setup
