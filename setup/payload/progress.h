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

// Says when a progress report is worth showing: the first one, the last one
// (done reaches total) and otherwise one per interval. Each shown report
// repaints a window and pumps messages, which under Wine costs more than
// writing a small file.
class ProgressThrottle {
 public:
  explicit ProgressThrottle(std::uint64_t intervalMs) : intervalMs_(intervalMs) {}
  bool Due(std::int64_t total, std::int64_t done, std::uint64_t nowMs) {
    if (shownOnce_ && done < total && nowMs - lastMs_ < intervalMs_) return false;
    shownOnce_ = true;
    lastMs_ = nowMs;
    return true;
  }

 private:
  std::uint64_t intervalMs_;
  std::uint64_t lastMs_ = 0;
  bool shownOnce_ = false;
};

}  // namespace zuvo::setup
