/*
 * Tests PropertyBag lookups, which return the given fallback when a key is missing or holds
 * another type, along with font reading and the rounding helpers used for twips.
 */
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
  // Entries given at construction count as written, and writing A again keeps a single A in its
  // place.
  EXPECT_EQ(bag.WrittenKeys(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(PropertyBag, FontsKeepTheWholeDescription) {
  const FontSpec bold{u"SimSun", -16, 700, false, true, false, 134};
  const FontSpec fallback{u"Tahoma", -11, 400};
  PropertyBag bag{{"F", bold}, {"Face", std::u16string(u"Arial")}, {"N", std::int32_t{3}}};
  EXPECT_EQ(bag.ReadFont("F", fallback), bold);
  // A bag that kept only the face: that face at the default size and weight.
  const FontSpec face = bag.ReadFont("Face", fallback);
  EXPECT_EQ(face.face, u"Arial");
  EXPECT_EQ(face.height, 0);
  EXPECT_EQ(face.weight, 0);
  EXPECT_EQ(bag.ReadFont("N", fallback), fallback);
  EXPECT_EQ(bag.ReadFont("Z", fallback), fallback);
  EXPECT_EQ(bag.ReadText("F", u"d"), u"d");
}

TEST(Rounding, HalvesToEvenAndFloor) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(IntFloor(-0.5), -1);
  EXPECT_EQ(IntFloor(9.99), 9);
  // The results match 15 twips per pixel: 500 is 33.3 px, while 22.5 and 37.5 round half to even.
  EXPECT_EQ(TwipsToPx(500), 33);
  EXPECT_EQ(TwipsToPx(22.5), 2);  // 1.5 -> 2
  EXPECT_EQ(TwipsToPx(37.5), 2);  // 2.5 -> 2
}

}  // namespace
}  // namespace ctl
