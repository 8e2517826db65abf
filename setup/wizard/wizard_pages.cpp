/*
 * Turns the script's enabled section names into the wizard's ten page records, then derives what
 * the frame does with them. BuildPageList fixes each page's kind, enabled flag and button states.
 * PageNavigator walks that list by enabled flag and keeps the current index; it holds a reference,
 * so the list must outlive it. PlanGotoPage and FailurePagePlan say what showing a page sets,
 * DecideAfterInstall picks the step after the install, and DecideClose maps the frame's Tag to a
 * close answer. Every button text comes through the TextSource, with DefaultText as its fallback.
 */
#include "setup/wizard/wizard_pages.h"

#include <algorithm>

namespace zuvo::setup {
namespace {

// Indexed by PageKind value, so the order must match the enum. Entries are compared by exact
// string equality with the script's enabled names.
constexpr std::u16string_view kCaptions[kPageCount] = {
    u"欢迎页面", u"安装协议", u"软件使用说明", u"开始菜单文件夹", u"安装组件包",
    u"安装文件夹", u"附加任务", u"确认安装", u"安装进程", u"安装结束",
};

// Looks the id up in the language text, with the built-in DefaultText for that id as the fallback.
TPAGE_BUTTON_STAT Button(const TextSource& getText, bool enabled, bool visible, std::u16string_view id) {
  return {enabled, visible, getText(id, DefaultText(id))};
}

// Each kind starts with back, next and cancel enabled and visible (texts 038, 039, 060), then
// overrides them. Welcome hides back. Agreement and summary change next's text. Progress disables
// all three but leaves them visible. Finish hides back and next and gives cancel text 043. Other
// kinds keep the defaults.
void ApplyKind(TPAGE_CHILD_FORM_DATA& page, const TextSource& getText) {
  page.back = Button(getText, true, true, u"038");
  page.next = Button(getText, true, true, u"039");
  page.cancel = Button(getText, true, true, u"060");
  switch (page.kind) {
    case PageKind::kWelcome: page.back.Enabled = page.back.Visible = false; break;
    case PageKind::kAgreement: page.next = Button(getText, true, true, u"041"); break;
    case PageKind::kSummary: page.next = Button(getText, true, true, u"042"); break;
    case PageKind::kProgress: page.back.Enabled = page.next.Enabled = page.cancel.Enabled = false; break;
    case PageKind::kFinish:
      page.back.Enabled = page.back.Visible = false;
      page.next.Enabled = page.next.Visible = false;
      page.cancel = Button(getText, true, true, u"043");
      break;
    default: break;
  }
}

}  // namespace

// The kind must be one of the ten enum values; nothing checks the index.
std::u16string_view PageCaption(PageKind kind) { return kCaptions[static_cast<int>(kind)]; }

std::vector<TPAGE_CHILD_FORM_DATA> BuildPageList(const std::vector<std::u16string>& enabledCaptions, const TextSource& getText) {
  std::vector<TPAGE_CHILD_FORM_DATA> pages(kPageCount);
  for (int i = 0; i < kPageCount; ++i) {
    TPAGE_CHILD_FORM_DATA& page = pages[i];
    page.index = i;
    page.kind = static_cast<PageKind>(i);
    // Progress and finish are always enabled; any other page is enabled only when its caption is
    // listed. An empty list leaves just those two, and a duplicated name changes nothing.
    page.enabled = page.kind == PageKind::kProgress || page.kind == PageKind::kFinish ||
                   std::find(enabledCaptions.begin(), enabledCaptions.end(), kCaptions[i]) != enabledCaptions.end();
    ApplyKind(page, getText);
  }
  return pages;
}

// Example: with pages 0, 3, 8 and 9 enabled, current 0 becomes 3. At 9 nothing follows, so 9 is
// returned unchanged. A current of -1 starts the search at page 0.
int PageNavigator::NextPageIndex() {
  const int count = static_cast<int>(pages_.size());
  if (current_ >= -1 && current_ < count) {
    for (int i = current_ + 1; i < count; ++i)
      if (pages_[i].enabled) return current_ = i;
  }
  return current_;
}

// From 3 in the example above this gives 0; from 0 it stays 0, and any index outside the list is
// returned untouched.
int PageNavigator::PrevPageIndex() {
  const int count = static_cast<int>(pages_.size());
  if (current_ >= 0 && current_ < count) {
    for (int i = current_ - 1; i >= 0; --i)
      if (pages_[i].enabled) return current_ = i;
  }
  return current_;
}

GotoPagePlan PlanGotoPage(const TPAGE_CHILD_FORM_DATA& page) {
  GotoPagePlan plan;
  plan.back = page.back;
  plan.next = page.next;
  plan.cancel = page.cancel;
  plan.runsInstall = page.kind == PageKind::kProgress;
  // The progress page refuses close requests while it runs the install and keeps refusing
  // afterwards. Every other page asks, except finish, whose Tag becomes close once it is shown.
  plan.tagWhileShown = plan.runsInstall ? kTagRefuse : kTagAsk;
  plan.tagAfter = page.kind == PageKind::kFinish ? kTagClose : plan.tagWhileShown;
  return plan;
}

AfterInstall DecideAfterInstall(PageNavigator& navigator, bool installSucceeded) {
  // On failure the navigator is left on the progress page.
  if (!installSucceeded) return {AfterInstallStep::kShowFailurePage, navigator.Current()};
  const int before = navigator.Current();
  const int next = navigator.NextPageIndex();
  // The navigator did not move, so no enabled page follows progress.
  if (next == before) return {AfterInstallStep::kCloseWizard, next};
  return {AfterInstallStep::kShowPage, next};
}

CloseDecision DecideClose(int tag) {
  if (tag == kTagAsk) return CloseDecision::kAsk;
  if (tag == kTagRefuse) return CloseDecision::kRefuse;
  // Every Tag other than ask and refuse closes, kTagClose and unknown values alike.
  return CloseDecision::kClose;
}

FailurePageTexts MakeFailurePageTexts(const TextSource& getText, std::u16string_view error) {
  FailurePageTexts texts;
  texts.title = getText(kTextFailureTitle, DefaultText(kTextFailureTitle));
  texts.message = getText(kTextFailureIntro, DefaultText(kTextFailureIntro));
  // Even an empty error leaves the intro followed by a line break.
  texts.message += u"\r\n";
  texts.message += error;
  return texts;
}

GotoPagePlan FailurePagePlan(const TextSource& getText) {
  GotoPagePlan plan;
  plan.back = {false, false, getText(u"038", DefaultText(u"038"))};
  plan.next = {false, false, getText(u"039", DefaultText(u"039"))};
  plan.cancel = {true, true, getText(u"043", DefaultText(u"043"))};
  // Both Tags close, so any close request on the failure page closes the wizard; runsInstall keeps
  // its false default.
  plan.tagWhileShown = plan.tagAfter = kTagClose;
  return plan;
}

}  // namespace zuvo::setup
