#pragma once
// Progress arithmetic of a transfer: what RadaProgress reports and how often.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarnelrada {

struct ProgressSnapshot {
  float fraction = 0;       // received / total, 0 when the total is unknown, at most 1
  std::int32_t speed = 0;   // bytes per second since the transfer began
  std::int32_t bytes = 0;   // the total when known, else the bytes received
  bool operator==(const ProgressSnapshot&) const = default;
};

class ProgressMeter {
 public:
  // Reports are at most this far apart (the last one is always sent).
  static constexpr std::uint64_t kReportIntervalMs = 100;

  void Begin(std::optional<std::uint64_t> total, std::uint64_t nowMs);
  void Add(std::uint64_t received) { received_ += received; }
  std::uint64_t Received() const { return received_; }
  std::optional<std::uint64_t> Total() const { return total_; }
  ProgressSnapshot Snapshot(std::uint64_t nowMs) const;
  // True when a report is due; remembers that one was made.
  [[nodiscard]] bool ReportDue(std::uint64_t nowMs);

 private:
  std::optional<std::uint64_t> total_;
  std::uint64_t received_ = 0;
  std::uint64_t startMs_ = 0;
  std::optional<std::uint64_t> lastReportMs_;
};

// How much to ask for in the next read. A read returns only when that much has
// arrived (or the body ended), so the size follows the connection: it grows
// while reads come back at once (fewer calls on a fast link) and shrinks when
// they wait (progress keeps flowing on a slow one).
class ReadSizer {
 public:
  static constexpr std::size_t kMinSize = 8 * 1024;
  static constexpr std::size_t kMaxSize = 1024 * 1024;
  static constexpr std::size_t kStartSize = 64 * 1024;
  static constexpr std::uint64_t kFastMs = 20;
  static constexpr std::uint64_t kSlowMs = 250;

  std::size_t Next() const { return size_; }
  void Record(std::uint64_t elapsedMs);

 private:
  std::size_t size_ = kStartSize;
};

}  // namespace tarnelrada
