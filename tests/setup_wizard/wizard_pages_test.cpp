/*
 * Tests the wizard's page model without any window. BuildPageList turns the captions of the
 * enabled pages and a text source into a page list indexed by PageKind's integer value.
 * PageNavigator walks that list on next and back, and DecideAfterInstall, PlanGotoPage,
 * DecideClose, FailurePagePlan and LocalizeControl are checked against it. Most tests are tables
 * of rows run in a loop, with each row's name or page index streamed into a failed expectation.
 */
#include "setup/wizard/wizard_pages.h"

#include <gtest/gtest.h>

#include "setup/script/language_texts.h"

namespace zuvo::setup {
namespace {

// Returns the default the caller passes, or DefaultText(id) when that default is empty, so
// built-in texts fill any page text that has no default of its own.
TextSource Defaults() {
  return [](std::u16string_view id, std::u16string_view def) { return std::u16string(def.empty() ? DefaultText(id) : def); };
}

// The tests pass these captions to BuildPageList as the set of enabled pages.
std::vector<std::u16string> Captions(std::initializer_list<PageKind> kinds) {
  std::vector<std::u16string> out;
  for (PageKind k : kinds) out.emplace_back(PageCaption(k));
  return out;
}

// Presses: 'n' next, 'p' back; the result lists the page shown after each.
std::vector<int> Walk(std::vector<TPAGE_CHILD_FORM_DATA> pages, const std::string& presses) {
  // The walk starts at index 0, because the navigator opens on the first page even when that page
  // is not enabled.
  PageNavigator nav(pages);
  std::vector<int> shown{0};
  // At either end a press returns the same index again, so in "all pages forward" the tenth press
  // repeats 9.
  for (char c : presses) shown.push_back(c == 'n' ? nav.NextPageIndex() : nav.PrevPageIndex());
  return shown;
}

TEST(WizardNavigation, PagesShownForEnabledSetsAndPresses) {
  using K = PageKind;
  // One navigation case: the enabled pages, the presses to make and the index expected after each
  // press (index 0 first).
  struct Row {
    const char* name;
    std::vector<std::u16string> enabled;
    std::string presses;
    std::vector<int> shown;
  } rows[] = {
      {"all pages forward", Captions({K::kWelcome, K::kAgreement, K::kReadme, K::kStartFolder, K::kComponents, K::kInstallFolder,
                                      K::kTasks, K::kSummary, K::kProgress, K::kFinish}),
       "nnnnnnnnnn", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}},
      {"welcome not enabled: opens on it, next to the first enabled, back stays",
       Captions({K::kInstallFolder, K::kSummary, K::kProgress, K::kFinish}), "npnn", {0, 5, 5, 7, 8}},
      {"back over disabled pages", Captions({K::kWelcome, K::kStartFolder, K::kSummary}), "nnpp", {0, 3, 7, 3, 0}},
      {"no progress page in the script still installs", Captions({K::kWelcome, K::kSummary}), "nnn", {0, 7, 8, 9}},
  };
  // Trace of "back over disabled pages": welcome (0), start folder (3) and summary (7) are
  // enabled, so n gives 3, n gives 7, p gives 3 and p gives 0. In the last row, progress (8) and
  // finish (9) are reached although neither is enabled.
  for (const Row& r : rows) EXPECT_EQ(Walk(BuildPageList(r.enabled, Defaults()), r.presses), r.shown) << r.name;
}

// Welcome alone is enabled, and the finish page's flag is cleared by hand, so progress is the last
// page that can be reached.
TEST(WizardNavigation, ProgressAsTheLastEnabledPageClosesAfterTheInstall) {
  auto pages = BuildPageList(Captions({PageKind::kWelcome}), Defaults());
  pages[9].enabled = false;  // a list as the Part would build it for such a script
  PageNavigator nav(pages);
  ASSERT_EQ(nav.NextPageIndex(), 8);
  // With no page after progress, a successful install closes the wizard, and a failed one shows
  // the failure page instead.
  EXPECT_EQ(DecideAfterInstall(nav, true).step, AfterInstallStep::kCloseWizard);
  EXPECT_EQ(DecideAfterInstall(nav, false).step, AfterInstallStep::kShowFailurePage);

  // No captions at all: one next press moves past the pages that are not enabled, and a successful
  // install then shows the finish page.
  auto normal = BuildPageList({}, Defaults());
  PageNavigator nav2(normal);
  nav2.NextPageIndex();
  const AfterInstall after = DecideAfterInstall(nav2, true);
  EXPECT_EQ(after.step, AfterInstallStep::kShowPage);
  EXPECT_EQ(after.pageIndex, 9);
}

// For each language in the product's language file, the button states and captions of every page
// kind are compared with the texts that language gives.
TEST(WizardButtons, StatesAndCaptionsPerPageKindInEachLanguage) {
  const auto file = IniFile::ParseText(ProductLanguageFileText());
  struct Lang {
    const char16_t* name;
    const char16_t *back, *next, *cancel, *agree, *install, *finish;
  } langs[] = {
      {u"中文简体", u"<-上一步(&P)", u"下一步(&N)->", u"取消(&C)", u"我同意(&T)", u"安装(&I)", u"完成(&F)"},
      {u"中文繁体", u"<-上一步(&P)", u"下一步(&N)->", u"取消(&C)", u"我同意(&T)", u"安裝(&I)", u"完成(&F)"},
      {u"English", u"<- &Back", u"&Next ->", u"&Cancel", u"I &Agree", u"&Install", u"&Finish"},
  };
  for (const Lang& l : langs) {
    LanguageTexts texts;
    texts.LoadLanguage(l.name, &file);
    // BuildPageList gets its texts from the loaded language through MakeTextSource, with "P" as
    // the product name.
    const auto pages = BuildPageList({}, MakeTextSource(texts, u"P"));
    const TPAGE_BUTTON_STAT back{true, true, l.back}, next{true, true, l.next}, cancel{true, true, l.cancel};
    const TPAGE_BUTTON_STAT hiddenBack{false, false, l.back};
    struct Row {
      PageKind kind;
      TPAGE_BUTTON_STAT b, n, c;
    } rows[] = {
        {PageKind::kWelcome, hiddenBack, next, cancel},
        {PageKind::kAgreement, back, {true, true, l.agree}, cancel},
        {PageKind::kReadme, back, next, cancel},
        {PageKind::kStartFolder, back, next, cancel},
        {PageKind::kComponents, back, next, cancel},
        {PageKind::kInstallFolder, back, next, cancel},
        {PageKind::kTasks, back, next, cancel},
        {PageKind::kSummary, back, {true, true, l.install}, cancel},
        {PageKind::kProgress, {false, true, l.back}, {false, true, l.next}, {false, true, l.cancel}},
        {PageKind::kFinish, hiddenBack, {false, false, l.next}, {true, true, l.finish}},
    };
    // Only agreement (agree), summary (install) and finish (cancel captioned finish) change a
    // caption. Welcome and finish clear both flags of back, and progress clears the first flag of
    // all three buttons.
    for (const Row& r : rows) {
      const auto& page = pages[static_cast<int>(r.kind)];
      EXPECT_EQ(page.back, r.b) << static_cast<int>(r.kind);
      EXPECT_EQ(page.next, r.n) << static_cast<int>(r.kind);
      EXPECT_EQ(page.cancel, r.c) << static_cast<int>(r.kind);
    }
  }
}

// From each page kind, with every page enabled: where next and back lead, and
// what a close request does while the page shows and once its work is done.
TEST(WizardGotoPage, NextBackAndCloseFromEachPageKind) {
  using K = PageKind;
  using C = CloseDecision;
  // Every page is enabled, so index equals page kind along the whole walk.
  const auto pages = BuildPageList(Captions({K::kWelcome, K::kAgreement, K::kReadme, K::kStartFolder, K::kComponents,
                                             K::kInstallFolder, K::kTasks, K::kSummary, K::kProgress, K::kFinish}),
                                   Defaults());
  struct Row {
    K kind;
    int next, back;  // pages reached
    C whileShown, after;
    bool installs;
  } rows[] = {
      {K::kWelcome, 1, 0, C::kAsk, C::kAsk, false},        // back stays: no page before it
      {K::kAgreement, 2, 0, C::kAsk, C::kAsk, false},
      {K::kReadme, 3, 1, C::kAsk, C::kAsk, false},
      {K::kStartFolder, 4, 2, C::kAsk, C::kAsk, false},
      {K::kComponents, 5, 3, C::kAsk, C::kAsk, false},
      {K::kInstallFolder, 6, 4, C::kAsk, C::kAsk, false},
      {K::kTasks, 7, 5, C::kAsk, C::kAsk, false},
      {K::kSummary, 8, 6, C::kAsk, C::kAsk, false},
      {K::kProgress, 9, 7, C::kRefuse, C::kRefuse, true},  // refused while the install runs
      {K::kFinish, 9, 8, C::kAsk, C::kClose, false},       // next stays; 完成 closes without asking
  };
  for (const Row& r : rows) {
    const int at = static_cast<int>(r.kind);
    const auto reached = [&](char press) {
      // Reaching page `at` takes `at` next presses, and one more press follows. For readme at 2,
      // "nnp" shows 1 last.
      std::vector<int> shown = Walk(pages, std::string(static_cast<std::size_t>(at), 'n') + press);
      return shown.back();
    };
    EXPECT_EQ(reached('n'), r.next) << at;
    EXPECT_EQ(reached('p'), r.back) << at;
    // The plan holds the close tags for while the page shows and for after its work, and whether
    // going to the page runs the install.
    const GotoPagePlan plan = PlanGotoPage(pages[at]);
    EXPECT_EQ(DecideClose(plan.tagWhileShown), r.whileShown) << at;
    EXPECT_EQ(DecideClose(plan.tagAfter), r.after) << at;
    EXPECT_EQ(plan.runsInstall, r.installs) << at;
  }
}

// Each tag maps to its own decision. The failure page's plan closes once shown, hides back and
// next, and keeps cancel enabled with the built-in finish caption from Defaults.
TEST(WizardClose, DecisionPerTagAndAfterAFailedInstall) {
  EXPECT_EQ(DecideClose(kTagAsk), CloseDecision::kAsk);
  EXPECT_EQ(DecideClose(kTagRefuse), CloseDecision::kRefuse);
  EXPECT_EQ(DecideClose(kTagClose), CloseDecision::kClose);
  const GotoPagePlan failed = FailurePagePlan(Defaults());
  EXPECT_EQ(DecideClose(failed.tagAfter), CloseDecision::kClose);
  EXPECT_FALSE(failed.back.Visible);
  EXPECT_FALSE(failed.next.Visible);
  EXPECT_TRUE(failed.cancel.Enabled);
  EXPECT_EQ(failed.cancel.Caption, u"完成(&F)");
}

TEST(WizardFailurePage, TitleAndMessageCarryTheError) {
  LanguageTexts texts;
  // The texts are left empty, so the titles come from the built-in defaults, with the given
  // product name filled in.
  const FailurePageTexts t = MakeFailurePageTexts(MakeTextSource(texts, u"Zuvo盒子"), u"cannot write C:\\x");
  EXPECT_EQ(t.title, u"“Zuvo盒子”安装未完成");
  // The error text follows the built-in message after a CR LF pair.
  EXPECT_EQ(t.message, u"安装过程中出现错误：\r\ncannot write C:\\x");
}

TEST(WizardText, LocalisationRule) {
  LanguageTexts texts;
  // Id 001 maps to empty text and 002 to a "%s" pattern. The entry with an empty key checks that a
  // control with no id does not pick it up.
  texts.SetTable({{u"001", u""}, {u"002", u"Hi %s"}, {u"", u"empty key"}});
  const TextSource src = MakeTextSource(texts, u"P");
  struct Row {
    const char16_t *hint, *caption, *text;
    bool visible;
  } rows[] = {
      {u"001", u"design", u"", false},        // empty text hides
      {u"002", u"design", u"Hi P", true},     // "%s" replaced
      {u"", u"ACME Ltd", u"ACME Ltd", true},  // no id keeps the text
      {u"", u"", u"", false},                 // no id, no text: hidden
      {u"009", u"keep %s", u"keep P", true},  // id missing from the table
  };
  for (const Row& r : rows) {
    // Each row is the hint id, the design caption and the text source. The expected text and
    // visibility follow the row's trailing comment.
    const LocalizedText out = LocalizeControl(r.hint, r.caption, src);
    EXPECT_EQ(out.text, r.text);
    EXPECT_EQ(out.visible, r.visible);
  }
}

}  // namespace
}  // namespace zuvo::setup
