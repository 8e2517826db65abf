/*
 * Pure computations behind the wizard pages: they take the script, the install record or a text
 * source and return rows, texts or numbers, with no window code. FillComponents builds the rows
 * that UpdateSelection sums. A table of member pointers ties each finish option to its flag and
 * its "caption,target" value, and is shared by FinishOptionRows, StoreFinishOption and
 * ClearOptionsWithoutRow. The folder search receives its registry and disk lookups as callbacks.
 * InstallDetailsLines alone keeps state, the last name reported.
 */
#include "setup/wizard/page_models.h"

#include <algorithm>
#include <cmath>

#include "setup/install/install_values.h"
#include "setup/script/comma_text.h"

namespace zuvo::setup {

std::vector<ComponentRow> FillComponents(const TCompileInfo& script) {
  std::vector<ComponentRow> rows;
  // Row 0 takes GetFilesSize; component sizes are cast to 64 bits.
  rows.push_back({u"主程序", script.GetFilesSize(), true});
  for (const auto& c : script.Components()) rows.push_back({c.name, static_cast<std::int64_t>(c.size), true});
  return rows;
}

ComponentSelection UpdateSelection(const std::vector<ComponentRow>& rows) {
  ComponentSelection out;
  std::vector<std::u16string> names;
  // Row 0 is skipped: with rows main 100, A 30 ticked, B 20 unticked, sum is 30 and components is
  // "A".
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (!rows[i].ticked) continue;
    names.push_back(rows[i].name);
    out.sum += rows[i].size;
  }
  out.sizeText = FormatByteSize(out.sum);
  // No ticks gives an empty string rather than comma text of an empty list.
  out.components = names.empty() ? std::u16string() : WriteCommaText(names);
  return out;
}

namespace {

// A summary text of the language with "%1" in place of `folder`.
std::u16string SummaryText(const TextSource& getText, std::u16string_view id, const std::u16string& folder = {}) {
  std::u16string text = getText(id, DefaultText(id));
  // The search resumes after the inserted folder, so a "%1" inside the folder name itself is not
  // replaced again.
  for (std::size_t at = text.find(u"%1"); at != std::u16string::npos; at = text.find(u"%1", at + folder.size()))
    text.replace(at, 2, folder);
  return u"  " + text;
}

}  // namespace

std::vector<std::u16string> SummaryLines(const TINSTALL_PROCESS_PARMS& parms, const TextSource& getText) {
  // Every block is preceded by an empty line; the install-folder block is always present.
  std::vector<std::u16string> lines{u"", SummaryText(getText, u"090", parms.installFolder)};
  if (parms.desktopShortcuts) {
    lines.push_back(u"");
    lines.push_back(SummaryText(getText, u"091"));
  }
  if (parms.startMenuShortcuts) {
    lines.push_back(u"");
    lines.push_back(SummaryText(getText, u"092", parms.startMenuFolder));
  }
  if (parms.quickLaunchShortcuts) {
    lines.push_back(u"");
    lines.push_back(SummaryText(getText, u"093"));
  }
  return lines;
}

int ProgressPercent(std::int64_t total, std::int64_t done) {
  if (total <= 0) return 100;
  // Under the default rounding mode, nearbyint rounds halves to even: 1 of 8 is 12.5, giving 12,
  // and 3 of 8 is 37.5, giving 38. done above total clamps to 100, negative to 0.
  const double percent = std::nearbyint(static_cast<double>(done) / static_cast<double>(total) * 100.0);
  return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

std::optional<std::u16string> InstallDetailsLines::Report(const std::u16string& name) {
  // Empty names are ignored and leave last_ alone; reports A, A, B, A give lines A, B, A.
  if (name.empty() || name == last_) return std::nullopt;
  last_ = name;
  return name;
}

namespace {

// Ties a finish option's kind to its flag member and its "caption,target" value member.
struct OptionField {
  FinishOptionKind kind;
  std::uint8_t TINSTALL_PROCESS_PARMS::*flag;
  std::u16string TINSTALL_PROCESS_PARMS::*value;
};
constexpr OptionField kOptionFields[] = {
    {FinishOptionKind::kRunProgram, &TINSTALL_PROCESS_PARMS::runProgram, &TINSTALL_PROCESS_PARMS::runProgramOption},
    {FinishOptionKind::kHomePage, &TINSTALL_PROCESS_PARMS::setHomePage, &TINSTALL_PROCESS_PARMS::homePageOption},
    {FinishOptionKind::kReadme, &TINSTALL_PROCESS_PARMS::openReadme, &TINSTALL_PROCESS_PARMS::readmeOption},
};

// A target exists when the comma text has at least two items.
bool HasTarget(const std::u16string& value) { return ParseCommaText(value).size() >= 2; }

}  // namespace

std::vector<FinishOptionRow> FinishOptionRows(const TINSTALL_PROCESS_PARMS& parms) {
  std::vector<FinishOptionRow> rows;
  // Skipped options take no room: without a run row, the home-page row sits at 176.
  int top = 176;
  for (const OptionField& f : kOptionFields) {
    const std::u16string& value = parms.*(f.value);
    if (!(parms.*(f.flag)) || !HasTarget(value)) continue;
    rows.push_back({f.kind, top, CommaItem(value, 0), CommaItem(value, 1)});
    top += 24;
  }
  return rows;
}

void StoreFinishOption(TINSTALL_PROCESS_PARMS& parms, FinishOptionKind kind, bool ticked) {
  for (const OptionField& f : kOptionFields)
    if (f.kind == kind) parms.*(f.flag) = ticked ? 1 : 0;
}

// Clears exactly the flags whose options FinishOptionRows would give no row.
void ClearOptionsWithoutRow(TINSTALL_PROCESS_PARMS& parms) {
  for (const OptionField& f : kOptionFields)
    if (!HasTarget(parms.*(f.value))) parms.*(f.flag) = 0;
}

bool InstallSearchWanted(const TCOMPILE_INSSEARCH_PARMS& search) { return !search.keyPath.empty() || search.searchDrives; }

// The registry lookup always runs, and only its emptiness matters. On empty, showMessage and quit
// each add the message, so with both set it appears twice. quit skips the disk search; otherwise
// editText holds the disk answer even when empty.
InstallSearchOutcome RunInstallSearch(const TCOMPILE_INSSEARCH_PARMS& search, const std::function<std::u16string()>& findInRegistry,
                                      const std::function<std::u16string()>& findOnDisk) {
  InstallSearchOutcome out;
  if (findInRegistry().empty()) {
    if (search.showMessage) out.messages.push_back(search.message);
    if (search.quit) {
      out.messages.push_back(search.message);
      out.quit = true;
    }
  }
  if (search.searchDrives && !out.quit) out.editText = findOnDisk();
  return out;
}

LoadingBarPosition ScaleLoadingProgress(std::int64_t total, std::int64_t done) {
  if (total <= 0) return {};
  // long double keeps precision for huge totals; 2.5 GiB of 5 GiB gives position 5000 of 10000. A
  // total of 0 or less gives {0, 0}.
  const long double share = std::clamp(static_cast<long double>(done) / static_cast<long double>(total), 0.0L, 1.0L);
  return {10000, static_cast<int>(share * 10000.0L)};
}

}  // namespace zuvo::setup
