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

// Reports come often enough for a progress bar to move smoothly: at the
// first data, then whenever another hundredth of a known length has arrived
// or kReportIntervalMs have passed since the last report, whichever comes
// first (a fast transfer moves the bar in whole percents, a slow one or one
// of unknown length still shows its count every tenth of a second).
class ProgressMeter {
 public:
  static constexpr std::uint64_t kReportIntervalMs = 100;
  static constexpr std::uint64_t kReportSteps = 100;

  void Begin(std::optional<std::uint64_t> total, std::uint64_t nowMs);
  void Add(std::uint64_t received) { received_ += received; }
  std::uint64_t Received() const { return received_; }
  std::optional<std::uint64_t> Total() const { return total_; }
  ProgressSnapshot Snapshot(std::uint64_t nowMs) const { return SnapshotAt(received_, nowMs); }
  // The next report due, if any, remembered as made; call until none is
  // left. A read that passed several hundredths gives one report at each of
  // them (those bytes had arrived by then), so the bar moves in steps however
  // much a read brings.
  [[nodiscard]] std::optional<ProgressSnapshot> NextReport(std::uint64_t nowMs);
  // Bytes between two reports by length: a hundredth of the total (at least
  // 1); 0 when the total is unknown.
  std::uint64_t StepBytes() const;

 private:
  ProgressSnapshot SnapshotAt(std::uint64_t received, std::uint64_t nowMs) const;

  std::optional<std::uint64_t> total_;
  std::uint64_t received_ = 0;
  std::uint64_t startMs_ = 0;
  std::optional<std::uint64_t> lastReportMs_;
  std::uint64_t nextStepBytes_ = 0;        // the next hundredth to report
};

// How much to ask for in the next read. A whole read returns only when that
// much has arrived (or the body ended), so the size follows the connection:
// it grows while reads come back full at once (fewer calls on a fast link)
// and shrinks when they wait (progress keeps flowing on a slow one). A read
// that returned less than asked (what had arrived) says nothing about how
// long a bigger one would wait, so it does not grow the size.
class ReadSizer {
 public:
  static constexpr std::size_t kMinSize = 8 * 1024;
  static constexpr std::size_t kMaxSize = 1024 * 1024;
  static constexpr std::size_t kStartSize = 64 * 1024;
  static constexpr std::uint64_t kFastMs = 20;
  static constexpr std::uint64_t kSlowMs = 250;

  std::size_t Next() const { return size_; }
  void Record(std::uint64_t elapsedMs, std::size_t returned);

 private:
  std::size_t size_ = kStartSize;
};

}  // namespace tarnelrada
