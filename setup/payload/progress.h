#pragma once
// Progress of loading and installing: the current file name, the total and
// the bytes done so far (decoded bytes, so done reaches total exactly).
#include <cstdint>
#include <functional>
#include <string>

namespace zuvo::setup {

using ProgressCallback = std::function<void(const std::u16string& currentName, std::int64_t total, std::int64_t done)>;

struct ProgressCounter {
  std::u16string currentName;
  std::int64_t total = 0;
  std::int64_t done = 0;
  ProgressCallback callback;  // may be empty

  void Reset(std::int64_t newTotal) {
    total = newTotal;
    done = 0;
  }
  void Add(std::uint64_t decoded) {
    done += static_cast<std::int64_t>(decoded);
    if (callback) callback(currentName, total, done);
  }
};

}  // namespace zuvo::setup
