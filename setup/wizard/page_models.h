#pragma once
// What the pages compute from the script and the install choices: the
// component rows and their sum, the summary lines, the progress percentage,
// the finish page's option rows and the install-folder search flow.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/install/install_parms.h"
#include "setup/script/compile_info.h"
#include "setup/wizard/wizard_text.h"

namespace zuvo::setup {

// --- components page ---
struct ComponentRow {
  std::u16string name;
  std::int64_t size = 0;
  bool ticked = true;
};
// Row 0 "主程序" with the files' size, then one row per component; all ticked.
std::vector<ComponentRow> FillComponents(const TCompileInfo& script);
struct ComponentSelection {
  std::int64_t sum = 0;
  std::u16string sizeText;    // FormatByteSize(sum)
  std::u16string components;  // comma text of the ticked names
};
// Rows 1 and on only: row 0 never counts.
ComponentSelection UpdateSelection(const std::vector<ComponentRow>& rows);
// Row 0 cannot be unticked.
inline bool RowMayUntick(std::size_t row) { return row != 0; }

// --- summary page ---
// The start-menu line names the chosen folder (the record's), which is the
// product name unless the user renamed it. The lines are texts 090-093 of the
// language (built in: the simplified-Chinese ones), "%1" the folder.
std::vector<std::u16string> SummaryLines(const TINSTALL_PROCESS_PARMS& parms, const TextSource& getText);

// --- progress page ---
// done/total in percent, halves to even, clamped to 0..100; a total of 0 is 100.
int ProgressPercent(std::int64_t total, std::int64_t done);
// The details list: one line per installed item. The install reports each
// decoded block of a file under the file's name; only a report that names
// another item than the last line makes a new line.
class InstallDetailsLines {
 public:
  // The line to add for this report; nothing for the item already listed
  // last or an empty name.
  std::optional<std::u16string> Report(const std::u16string& name);

 private:
  std::optional<std::u16string> last_;
};

// --- finish page ---
enum class FinishOptionKind : int { kRunProgram = 1, kHomePage = 2, kReadme = 3 };
struct FinishOptionRow {
  FinishOptionKind kind = FinishOptionKind::kRunProgram;
  int top = 0;
  std::u16string caption;
  std::u16string target;
};
inline constexpr int kFinishCheckLeft = 168;
inline constexpr int kFinishCheckWidth = 14;
inline constexpr int kFinishLabelLeft = 188;
// Rows for the set option fields in the order run, home page, read-me, from
// top 176 in steps of 24. A value without a comma (no target) gives no row.
std::vector<FinishOptionRow> FinishOptionRows(const TINSTALL_PROCESS_PARMS& parms);
// A box click stores its tick in the record by kind.
void StoreFinishOption(TINSTALL_PROCESS_PARMS& parms, FinishOptionKind kind, bool ticked);
// Without a row, an option does nothing at the finish.
void ClearOptionsWithoutRow(TINSTALL_PROCESS_PARMS& parms);

// --- install folder page ---
// The timer is armed on entry when a registry key or the drive search is set.
bool InstallSearchWanted(const TCOMPILE_INSSEARCH_PARMS& search);
struct InstallSearchOutcome {
  std::vector<std::u16string> messages;  // shown through ShowInfo, in order
  bool quit = false;
  std::optional<std::u16string> editText;  // the drive search's answer, even ""
};
InstallSearchOutcome RunInstallSearch(const TCOMPILE_INSSEARCH_PARMS& search, const std::function<std::u16string()>& findInRegistry,
                                      const std::function<std::u16string()>& findOnDisk);

// --- loading window ---
struct LoadingBarPosition {
  int maximum = 0;
  int position = 0;
  bool operator==(const LoadingBarPosition&) const = default;
};
// 64-bit totals scaled to 0..10000 so payloads over 2 GiB do not wrap; a
// total of 0 gives an empty range.
LoadingBarPosition ScaleLoadingProgress(std::int64_t total, std::int64_t done);

}  // namespace zuvo::setup
