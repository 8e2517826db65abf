#pragma once
// A saved shell link (.lnk) without its link-info block.
//
// The link-info block holds the target's path in the ANSI code page only (a
// Unicode copy is optional and Wine never reads it). Where that code page
// cannot hold the path (盒子 under 1252) it reads "Zuvo??", and Wine's shell
// starts that broken path rather than the item list, which holds the target
// in Unicode. Without the block both shells resolve the item list.
//
// Layout: a 0x4C-byte header (flags u32 at 0x14), then, per flag, the item
// list (u16 size + bytes) and the link-info block (u32 size incl. itself),
// then the string data and extra blocks, which stay as they are.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zuvo::setup {

inline constexpr std::uint32_t kLinkHasItemList = 0x0001;
inline constexpr std::uint32_t kLinkHasLinkInfo = 0x0002;
inline constexpr std::uint32_t kLinkForceNoLinkInfo = 0x0100;  // the shell does not add one back

// The link without the block (and marked so), or nullopt when the bytes are
// not a link this can cut safely. A link without the block is returned as is.
std::optional<std::vector<std::uint8_t>> LinkWithoutLinkInfo(std::span<const std::uint8_t> link);

}  // namespace zuvo::setup
