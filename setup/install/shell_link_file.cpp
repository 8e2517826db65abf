/*
 * Copies a shell link file with its LinkInfo block cut out and its flags rewritten to match. It
 * returns nullopt when the header size field is wrong or a length field points past the bytes; a
 * link without LinkInfo comes back unchanged.
 */
#include "setup/install/shell_link_file.h"

namespace zuvo::setup {
namespace {

constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::size_t kFlagsAt = 0x14;

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> LinkWithoutLinkInfo(std::span<const std::uint8_t> link) {
  if (link.size() < kHeaderSize || U32(link, 0) != kHeaderSize) return std::nullopt;
  const std::uint32_t flags = U32(link, kFlagsAt);
  std::size_t at = kHeaderSize;
  if (flags & kLinkHasItemList) {
    if (link.size() < at + 2) return std::nullopt;
    // The item list is a 2-byte little-endian length followed by that many bytes.
    at += 2 + (link[at] | (link[at + 1] << 8));
  }
  std::vector<std::uint8_t> out(link.begin(), link.end());
  if (!(flags & kLinkHasLinkInfo)) return out;
  if (link.size() < at + 4) return std::nullopt;
  const std::uint32_t size = U32(link, at);
  // A size below 4 could not hold its own size field; one past the end would make the erase run
  // beyond the buffer.
  if (size < 4 || size > link.size() - at) return std::nullopt;
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + size));
  // The has-LinkInfo bit is cleared and force-no-LinkInfo set, written back little-endian.
  const std::uint32_t newFlags = (flags & ~kLinkHasLinkInfo) | kLinkForceNoLinkInfo;
  for (int i = 0; i < 4; ++i) out[kFlagsAt + i] = static_cast<std::uint8_t>(newFlags >> (8 * i));
  return out;
}

}  // namespace zuvo::setup
