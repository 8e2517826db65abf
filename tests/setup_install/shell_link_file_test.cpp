#include <gtest/gtest.h>

#include "setup/install/shell_link_file.h"

namespace zuvo::setup {
namespace {

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Header, a 6-byte item list, a 24-byte link-info block whose ANSI path reads
// "Zuvo??", and a Unicode working folder in the string data.
std::vector<std::uint8_t> SampleLink(std::uint32_t flags) {
  std::vector<std::uint8_t> b(0x4C, 0);
  PutU32(b, 0, 0x4C);
  PutU32(b, 0x14, flags);
  if (flags & kLinkHasItemList) b.insert(b.end(), {4, 0, 0xAA, 0xBB, 0, 0});
  if (flags & kLinkHasLinkInfo) {
    std::vector<std::uint8_t> info(24, 0);
    PutU32(info, 0, 24);
    const char path[] = "Zuvo??";
    std::copy(path, path + 7, info.begin() + 16);
    b.insert(b.end(), info.begin(), info.end());
  }
  b.insert(b.end(), {1, 0, 'C', 0, 0, 0, 0, 0});  // working folder "C", terminal block
  return b;
}

TEST(ShellLinkFile, TheLinkInfoBlockIsCutAndTheRestKept) {
  const auto in = SampleLink(0x93);
  const auto out = LinkWithoutLinkInfo(in);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), in.size() - 24);
  EXPECT_EQ((*out)[0x14], 0x91);  // item list, working folder, Unicode; no link info
  EXPECT_EQ((*out)[0x15], 0x01);  // and the shell is told not to add it back
  EXPECT_TRUE(std::equal(in.begin() + 0x18, in.begin() + 0x4C + 6, out->begin() + 0x18));
  EXPECT_TRUE(std::equal(in.end() - 8, in.end(), out->end() - 8));
  const std::string text(out->begin(), out->end());
  EXPECT_EQ(text.find("Zuvo??"), std::string::npos);
}

TEST(ShellLinkFile, ALinkWithoutTheBlockStaysAsItIs) {
  const auto in = SampleLink(0x91);
  const auto out = LinkWithoutLinkInfo(in);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, in);
}

TEST(ShellLinkFile, BytesThatAreNotALinkAreRefused) {
  auto wrongHeader = SampleLink(0x93);
  PutU32(wrongHeader, 0, 0x50);
  auto infoTooLong = SampleLink(0x93);
  PutU32(infoTooLong, 0x4C + 6, 4000);
  auto infoTooShort = SampleLink(0x93);
  PutU32(infoTooShort, 0x4C + 6, 2);
  auto itemListTooLong = SampleLink(0x93);
  itemListTooLong[0x4C + 1] = 0x40;
  const std::vector<std::uint8_t> shortFile(10, 0);
  for (const auto& bytes : {wrongHeader, infoTooLong, infoTooShort, itemListTooLong, shortFile})
    EXPECT_FALSE(LinkWithoutLinkInfo(bytes));
}

}  // namespace
}  // namespace zuvo::setup
