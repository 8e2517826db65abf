#include <gtest/gtest.h>

#include "controls/core/property_bag.h"
#include "controls/core/rounding.h"

namespace ctl {
namespace {

TEST(PropertyBag, MissingOrMistypedKeysGiveTheFallback) {
  PropertyBag bag{{"A", std::int32_t{3}}, {"B", std::u16string(u"x")}, {"C", true}};
  EXPECT_EQ(bag.ReadInt("A", 9), 3);
  EXPECT_EQ(bag.ReadInt("B", 9), 9);
  EXPECT_EQ(bag.ReadInt("Z", 9), 9);
  EXPECT_EQ(bag.ReadText("B", u"d"), u"x");
  EXPECT_TRUE(bag.ReadBool("C", false));
  bag.Write("A", std::int32_t{4});
  EXPECT_EQ(bag.ReadInt("A", 0), 4);
  EXPECT_EQ(bag.WrittenKeys(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Rounding, HalvesToEvenAndFloor) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(IntFloor(-0.5), -1);
  EXPECT_EQ(IntFloor(9.99), 9);
  EXPECT_EQ(TwipsToPx(500), 33);
  EXPECT_EQ(TwipsToPx(22.5), 2);  // 1.5 -> 2
  EXPECT_EQ(TwipsToPx(37.5), 2);  // 2.5 -> 2
}

}  // namespace
}  // namespace ctl
