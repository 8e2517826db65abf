/*
 * ProgressMeter counts received bytes against an optional total and decides when a report is due;
 * ReadSizer adjusts the read size by how long reads take. Begin resets a transfer and sets its
 * first byte step; then Add and repeated NextReport calls alternate. SnapshotAt computes the
 * figures for any byte count, so a step passed earlier reports the count of its boundary.
 */
#include "components/tarnelrada/core/rada_progress.h"

#include <algorithm>
#include <limits>

namespace tarnelrada {
namespace {

std::int32_t ClampToInt32(std::uint64_t n) {
  // The snapshot fields are int32, so larger values saturate at its maximum.
  return static_cast<std::int32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void ProgressMeter::Begin(std::optional<std::uint64_t> total, std::uint64_t nowMs) {
  total_ = total;
  received_ = 0;
  startMs_ = nowMs;
  lastReportMs_.reset();
  nextStepBytes_ = StepBytes();
}

ProgressSnapshot ProgressMeter::SnapshotAt(std::uint64_t received, std::uint64_t nowMs) const {
  ProgressSnapshot s;
  if (total_ && *total_ > 0)
    s.fraction = static_cast<float>(std::min(1.0, static_cast<double>(received) / static_cast<double>(*total_)));
  // Less than a millisecond counts as one, so the first report has a speed.
  std::uint64_t elapsed = std::max<std::uint64_t>(nowMs > startMs_ ? nowMs - startMs_ : 0, 1);
  // 5000 bytes received over 250 ms gives 20000 bytes per second.
  s.speed = ClampToInt32(static_cast<std::uint64_t>(static_cast<double>(received) * 1000.0 / static_cast<double>(elapsed)));
  s.bytes = ClampToInt32(total_ ? *total_ : received);
  return s;
}

std::uint64_t ProgressMeter::StepBytes() const {
  if (!total_ || *total_ == 0) return 0;
  // A total below 100 bytes still steps by 1.
  return std::max<std::uint64_t>(*total_ / kReportSteps, 1);
}

std::optional<ProgressSnapshot> ProgressMeter::NextReport(std::uint64_t nowMs) {
  const std::uint64_t step = StepBytes();
  // With a total of 1000 (step 10) and 35 bytes read, the calls report 10 and 20 at their
  // boundaries, then 35 through the fall-through below with the next step set to 40; a fourth call
  // within 100 ms returns nullopt.
  if (step > 0 && received_ >= nextStepBytes_) {
    const std::uint64_t boundary = nextStepBytes_;
    nextStepBytes_ += step;
    // More hundredths passed: this one is reported at its boundary.
    if (received_ >= nextStepBytes_) {
      lastReportMs_ = nowMs;
      return SnapshotAt(boundary, nowMs);
    }
  } else if (lastReportMs_ && nowMs - *lastReportMs_ < kReportIntervalMs) {
    return std::nullopt;
  }
  lastReportMs_ = nowMs;
  // Realigns to the first whole step above the count received.
  if (step > 0) nextStepBytes_ = (received_ / step + 1) * step;
  return SnapshotAt(received_, nowMs);
}

void ReadSizer::Record(std::uint64_t elapsedMs, std::size_t returned) {
  // Doubles only on fast, full reads (64 KB, 128 KB, up to 1 MB) and halves after a read over 250
  // ms, down to 8 KB; in between it stays the same.
  if (elapsedMs < kFastMs && returned >= size_) size_ = std::min(size_ * 2, kMaxSize);
  else if (elapsedMs > kSlowMs) size_ = std::max(size_ / 2, kMinSize);
}

}  // namespace tarnelrada
