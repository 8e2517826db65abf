/*
 * Maps a failed read to no rows, and a successful one to zero or one row, for the vector rule.
 */
#include "client/core/close_rule.h"

namespace zuvo::client {

CloseAction DecideClose(const CloseSetting& setting) {
  std::optional<std::vector<int>> rows;
  if (setting.status == OpStatus::kOk) {
    rows.emplace();
    if (setting.iClose) rows->push_back(*setting.iClose);
  }
  return DecideClose(rows);
}

}  // namespace zuvo::client
