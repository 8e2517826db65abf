#pragma once
// The product's programs still running from the install folder: while one
// runs, the uninstaller deletes nothing (a client that lost its pictures and
// half its files is worse than no uninstall).
#include <string>
#include <vector>

namespace zuvo::setup {

// The image paths among `images` (full paths, any case) that a process of
// this machine runs.
std::vector<std::wstring> RunningImages(const std::vector<std::wstring>& images);

}  // namespace zuvo::setup
