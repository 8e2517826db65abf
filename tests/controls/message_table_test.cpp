/*
 * Exercises MessageTable, a bounded list of message numbers whose Add reports Added, Unchanged or
 * Overflow, with an all-messages mode and an unlimited capacity. It also tests the helpers around
 * it: UsableMessages filtering argument variants, SubclassLogText formatting, and
 * SubclassRecordState deciding when a nested Enter/Exit sequence finishes removal. ForwardMessage
 * routes one message through a before handler, the previous procedure and an after handler,
 * according to two tables.
 */
#include <gtest/gtest.h>

#include "controls/core/message_table.h"

namespace ctl {
namespace {

TEST(MessageTable, AddingADuplicateChangesNothing) {
  MessageTable t;
  EXPECT_EQ(t.Add(5), MessageTable::AddResult::Added);
  EXPECT_EQ(t.Add(5), MessageTable::AddResult::Unchanged);
  EXPECT_EQ(t.Count(), 1);
}

TEST(MessageTable, The33rdDistinctMessageOverflowsAndTheTableKeeps32) {
  MessageTable t;
  // With the default capacity the first 32 distinct messages fit; the 33rd is reported as Overflow
  // and is not stored.
  for (int m = 1; m <= 32; ++m) ASSERT_EQ(t.Add(m), MessageTable::AddResult::Added);
  EXPECT_EQ(t.Add(33), MessageTable::AddResult::Overflow);
  EXPECT_EQ(t.Count(), 32);
  EXPECT_FALSE(t.Holds(33));
  // After deleting entry k, the next add lands in k.
  t.Delete(7);
  // Message 7 was added seventh, so deleting it frees slot 6, and 99 refills that slot without
  // growing the count.
  EXPECT_EQ(t.Add(99), MessageTable::AddResult::Added);
  EXPECT_EQ(t.Entries()[6], 99);
  EXPECT_EQ(t.Count(), 32);
}

TEST(MessageTable, AFreeSlotNeverTakesAMessageThatIsAlreadyLater) {
  MessageTable t;
  t.Add(5);
  t.Add(10);
  t.Add(15);
  t.Delete(10);  // [5, 0, 15]
  // Slot 1 is free, yet 15 already sits in slot 2, so the add is Unchanged instead of storing a
  // second copy in the gap.
  EXPECT_EQ(t.Add(15), MessageTable::AddResult::Unchanged);
  t.Delete(15);
  // Because no copy was made, one Delete is enough to stop 15 being held.
  EXPECT_FALSE(t.Holds(15)) << "a removed message is not delivered any more";
}

TEST(MessageTable, AllMessagesAndBack) {
  MessageTable t;
  t.Add(5);
  t.Add(kAllMessages);
  // In all-messages mode Count reports -1 and any message, such as 0x200, is held.
  EXPECT_EQ(t.Count(), -1);
  EXPECT_TRUE(t.Holds(0x200));
  // Adding a specific message leaves that mode: the table then holds only 15, and the 5 added
  // earlier is gone.
  t.Add(15);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_TRUE(t.Holds(15));
  EXPECT_FALSE(t.Holds(5));
  // Deleting kAllMessages empties the table entirely.
  t.Delete(kAllMessages);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_FALSE(t.Holds(15));
  t.Delete(123);  // absent: nothing
  EXPECT_EQ(t.Count(), 0);
}

TEST(MessageTable, UnlimitedTableGrows) {
  // A capacity of 0 removes the limit, so all 100 adds succeed.
  MessageTable t(0);
  for (int m = 1; m <= 100; ++m) ASSERT_EQ(t.Add(m), MessageTable::AddResult::Added);
  EXPECT_EQ(t.Count(), 100);
}

TEST(UsableMessages, SkipsElementsThatAreNotIntegers) {
  const std::vector<DelMsgArg> in = {std::int16_t{5}, 2.0, std::u16string(u"7"), std::int32_t{0x200}, std::uint8_t{9}};
  // Only the integer variants survive, in input order; the double 2.0 and the text "7" are dropped
  // even though both look numeric.
  EXPECT_EQ(UsableMessages(in), (std::vector<std::int32_t>{5, 0x200, 9}));
}

TEST(SubclassLogText, JoinsClassRoutineAndMessage) {
  // The expected text is "CSubclass." followed by the routine name, a colon and the message text.
  EXPECT_EQ(SubclassLogText("ssc_Subclass", subclass_text::kInvalidWindow), "CSubclass.ssc_Subclass: Invalid window handle");
  EXPECT_EQ(SubclassLogText("zMap_VFunction", subclass_text::kNoSuchWindow),
            "CSubclass.zMap_VFunction: Thunk type for  does not exist");
}

TEST(SubclassRecordState, RemovalWaitsForTheOutermostMessage) {
  SubclassRecordState s;
  s.Enter();
  s.Enter();  // nested
  s.RequestRemoval();
  // The inner Exit gives the empty outcome; only the Exit that balances the first Enter acts on
  // the pending removal.
  EXPECT_EQ(s.Exit(0x200), SubclassRecordState::ExitOutcome{});
  EXPECT_EQ(s.Exit(0x200), (SubclassRecordState::ExitOutcome{true, false, true}));
  s.Enter();
  // Once the record has been restored, later Enter/Exit pairs report nothing.
  EXPECT_EQ(s.Exit(0x200), SubclassRecordState::ExitOutcome{}) << "restored once only";
}

TEST(SubclassRecordState, NcDestroyRestoresAndLostCallbackDestroysWhenAsked) {
  SubclassRecordState destroyed;
  destroyed.Enter();
  // Leaving kWmNcDestroy gives the same outcome as a requested removal and marks the record
  // Destroyed.
  EXPECT_EQ(destroyed.Exit(kWmNcDestroy), (SubclassRecordState::ExitOutcome{true, false, true}));
  EXPECT_EQ(destroyed.Removal(), RemovalState::Destroyed);
  SubclassRecordState lost(true);
  lost.Enter();
  lost.LoseCallback();
  // Built with true, a record whose callback was lost sets all three outcome flags on exit; with
  // neither a removal request nor a loss, exit reports nothing.
  EXPECT_EQ(lost.Exit(0x10), (SubclassRecordState::ExitOutcome{true, true, true}));
  SubclassRecordState active;
  active.Enter();
  EXPECT_EQ(active.Exit(0x10), SubclassRecordState::ExitOutcome{});
}

TEST(ForwardMessage, HandledBeforeSkipsThePreviousProcedureAndTheAfterCall) {
  MessageTable before, after;
  before.Add(kAllMessages);
  after.Add(kAllMessages);
  int prevCalls = 0, handlerCalls = 0;
  // Both tables hold every message, but the before handler marks the message handled. Its result
  // 42 is returned, the previous procedure is not called and no after call follows.
  const auto result = ForwardMessage(
      before, after, 15, [&] { ++prevCalls; return std::intptr_t{1}; },
      [&](bool isBefore, bool& handled, std::intptr_t& r) {
        ++handlerCalls;
        EXPECT_TRUE(isBefore);
        handled = true;
        r = 42;
      });
  EXPECT_EQ(result, 42);
  EXPECT_EQ(prevCalls, 0);
  EXPECT_EQ(handlerCalls, 1);
}

TEST(ForwardMessage, BothTablesGiveTwoCallsAndTheAfterCallMayReplaceTheResult) {
  MessageTable before, after;
  before.Add(5);
  after.Add(5);
  std::vector<std::pair<bool, std::intptr_t>> seen;
  const auto result = ForwardMessage(
      before, after, 5, [] { return std::intptr_t{7}; },
      [&](bool isBefore, bool&, std::intptr_t& r) {
        seen.emplace_back(isBefore, r);
        if (!isBefore) r = 8;
      });
  // The before call sees a result of 0, the previous procedure supplies 7, and the after call sees
  // 7 and replaces it with 8.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, std::intptr_t>>{{true, 0}, {false, 7}}));
  EXPECT_EQ(result, 8);
  seen.clear();
  EXPECT_EQ(ForwardMessage(before, after, 6, [] { return std::intptr_t{3}; },
                           [&](bool b, bool&, std::intptr_t& r) { seen.emplace_back(b, r); }),
            3);
  EXPECT_TRUE(seen.empty()) << "a message in neither table passes untouched";
}

}  // namespace
}  // namespace ctl
