/*
 * Keeps CSubclass's before and after message tables, the per-window nesting and removal
 * bookkeeping, and the forwarding order, all without touching windows. A table is in one of three
 * modes: every message (count -1), none (0), or a list where 0 marks a free slot. ForwardMessage
 * consults two tables around the previous procedure. SubclassRecordState decides when the previous
 * procedure may be put back.
 */
#include "controls/core/message_table.h"

#include <algorithm>

namespace ctl {

MessageTable::AddResult MessageTable::Add(std::int32_t msg) {
  // Switching to every message drops the list, so later specific adds start from an empty table.
  if (msg == kAllMessages) {
    count_ = kAllMessages;
    entries_.clear();
    return AddResult::Added;
  }
  if (count_ < 0) {  // every message -> just this one
    entries_.assign(1, msg);
    count_ = 1;
    return AddResult::Added;
  }
  if (std::find(entries_.begin(), entries_.end(), msg) != entries_.end()) return AddResult::Unchanged;
  // A slot freed by Delete is reused before the table grows, and count_ stays at the vector's
  // size.
  auto freeSlot = std::find(entries_.begin(), entries_.end(), 0);
  if (freeSlot != entries_.end()) {
    *freeSlot = msg;
    return AddResult::Added;
  }
  // The capacity limit applies only when a new slot is needed. A capacity of 0 means no limit.
  if (capacity_ != 0 && entries_.size() >= capacity_) return AddResult::Overflow;
  entries_.push_back(msg);
  count_ = static_cast<std::int32_t>(entries_.size());
  return AddResult::Added;
}

void MessageTable::Delete(std::int32_t msg) {
  if (msg == kAllMessages) {
    Clear();
    return;
  }
  if (count_ <= 0) return;
  auto it = std::find(entries_.begin(), entries_.end(), msg);
  // The slot is zeroed rather than erased, so the count and every other entry's position stay put.
  if (it != entries_.end()) *it = 0;
}

bool MessageTable::Holds(std::uint32_t msg) const {
  if (count_ < 0) return true;
  const auto m = static_cast<std::int32_t>(msg);
  if (m == 0) return false;  // 0 marks a free slot
  return std::find(entries_.begin(), entries_.end(), m) != entries_.end();
}

std::vector<std::int32_t> UsableMessages(const std::vector<DelMsgArg>& messages) {
  std::vector<std::int32_t> out;
  for (const auto& m : messages) {
    // Doubles and strings are dropped without notice. A byte value is widened to its integer
    // value.
    if (const auto* a = std::get_if<std::int16_t>(&m)) out.push_back(*a);
    else if (const auto* b = std::get_if<std::int32_t>(&m)) out.push_back(*b);
    else if (const auto* c = std::get_if<std::uint8_t>(&m)) out.push_back(*c);
  }
  return out;
}

std::string SubclassLogText(std::string_view routine, std::string_view message) {
  std::string text = "CSubclass.";
  text += routine;
  text += ": ";
  text += message;
  return text;
}

SubclassRecordState::ExitOutcome SubclassRecordState::Exit(std::uint32_t msg) {
  ExitOutcome out;
  // The check keeps an unmatched Exit from driving the count below zero.
  if (activeCount_ > 0) --activeCount_;
  if (msg == kWmNcDestroy) removal_ = RemovalState::Destroyed;
  // The restore happens only when the outermost message unwinds, and restored_ makes it happen
  // once, even if more messages arrive afterwards.
  if (activeCount_ == 0 && removal_ != RemovalState::Active && !restored_) {
    restored_ = true;
    out.restore = true;
    out.destroyWindow = removal_ == RemovalState::CallbackLost && destroyOption_;
    out.startReleaseTimer = true;
  }
  return out;
}

std::intptr_t ForwardMessage(const MessageTable& before, const MessageTable& after, std::uint32_t msg,
                             const PrevProcCall& prev, const SubclassHandler& handler) {
  std::intptr_t result = 0;
  bool handled = false;
  if (before.Holds(msg)) {
    handler(true, handled, result);
    // A before handler that sets handled skips both the previous procedure and the after handler.
    if (handled) return result;
  }
  result = prev();
  if (after.Holds(msg)) {
    bool afterHandled = false;
    // The after handler may change the result, but its handled flag is ignored.
    handler(false, afterHandled, result);
  }
  return result;
}

}  // namespace ctl
