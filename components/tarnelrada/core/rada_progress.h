#pragma once
// Progress arithmetic of a transfer: what RadaProgress reports and how often.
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

}  // namespace tarnelrada
