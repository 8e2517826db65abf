#pragma once
// The frame's page list as data: which pages the script enables, each page
// kind's button states, where next and back lead, what going to a page does
// and whether a close request may close the wizard.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/wizard/wizard_text.h"

namespace zuvo::setup {

enum class PageKind : int {
  kWelcome = 0,
  kAgreement,
  kReadme,
  kStartFolder,
  kComponents,
  kInstallFolder,
  kTasks,
  kSummary,
  kProgress,
  kFinish,
};
inline constexpr int kPageCount = 10;

// The script section that enables the page and holds its settings.
std::u16string_view PageCaption(PageKind kind);

struct TPAGE_BUTTON_STAT {
  bool Enabled = true;
  bool Visible = true;
  std::u16string Caption;
  bool operator==(const TPAGE_BUTTON_STAT&) const = default;
};

struct TPAGE_CHILD_FORM_DATA {
  int index = 0;
  PageKind kind = PageKind::kWelcome;
  bool enabled = false;
  TPAGE_BUTTON_STAT back, next, cancel;
};

// The ten pages in frame order. Whenever the wizard is shown the progress and
// finish pages count as enabled, so it never ends "finished" without
// installing.
std::vector<TPAGE_CHILD_FORM_DATA> BuildPageList(const std::vector<std::u16string>& enabledCaptions, const TextSource& getText);

// The frame's close state (its Tag).
inline constexpr int kTagAsk = 0;
inline constexpr int kTagRefuse = 9999;
inline constexpr int kTagClose = 1;

class PageNavigator {
 public:
  explicit PageNavigator(const std::vector<TPAGE_CHILD_FORM_DATA>& pages) : pages_(pages) {}
  int Current() const { return current_; }
  // The first enabled page after the current one becomes current (none: it
  // stays); returns the current index.
  int NextPageIndex();
  // The nearest enabled page before the current one.
  int PrevPageIndex();

 private:
  const std::vector<TPAGE_CHILD_FORM_DATA>& pages_;
  int current_ = 0;
};

// What GotoPage does for one page, in order: the buttons, the Tag while the
// page shows, whether ShowPage runs the install, the Tag afterwards.
struct GotoPagePlan {
  TPAGE_BUTTON_STAT back, next, cancel;
  int tagWhileShown = kTagAsk;
  bool runsInstall = false;
  int tagAfter = kTagAsk;
};
GotoPagePlan PlanGotoPage(const TPAGE_CHILD_FORM_DATA& page);

// After the install on the progress page.
enum class AfterInstallStep { kShowPage, kShowFailurePage, kCloseWizard };
struct AfterInstall {
  AfterInstallStep step = AfterInstallStep::kShowPage;
  int pageIndex = 0;
};
// Success moves on to the next enabled page; when the progress page is the
// last one the wizard closes instead of installing again.
AfterInstall DecideAfterInstall(PageNavigator& navigator, bool installSucceeded);

enum class CloseDecision { kClose, kRefuse, kAsk };
CloseDecision DecideClose(int tag);

// The finish page in its failed form.
struct FailurePageTexts {
  std::u16string title;    // "063"
  std::u16string message;  // "064" and the engine's error
};
FailurePageTexts MakeFailurePageTexts(const TextSource& getText, std::u16string_view error);
// Buttons of the failure page: back and next hidden, cancel "043" enabled.
GotoPagePlan FailurePagePlan(const TextSource& getText);

}  // namespace zuvo::setup
