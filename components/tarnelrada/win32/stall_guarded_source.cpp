/*
 * Wraps each network call of a transfer in a hand-off of the guard's lock, and keeps the
 * transfer's file store inert once the watchdog takes over. BeginCall releases the lock the worker
 * holds and notes when the call started. EndCall takes the lock back. TakeOver locks the same
 * mutex, so it can only run while a call is out. The watchdog reads inCall_ and callStartMs_ in
 * WaitBeforeLook to decide when a call has heard nothing for the stall time.
 */
#include "components/tarnelrada/win32/stall_guarded_source.h"

#include <algorithm>

namespace tarnelrada {

bool TransferGuard::BeginCall(const CancelFlag& cancel) {
  if (givenUp_ || cancel.IsCancelled()) return false;
  callStartMs_ = GetTickCount64();
  inCall_ = true;
  // Releasing here is what lets TakeOver get the mutex; without it the watchdog would block until
  // the call returned.
  held_->unlock();
  return true;
}

bool TransferGuard::EndCall() {
  // Blocks while a TakeOver is running, so givenUp_ read after this reflects a completed
  // take-over.
  held_->lock();
  inCall_ = false;
  return !givenUp_;
}

bool TransferGuard::Finish() {
  finished_ = true;
  files_ = nullptr;
  return givenUp_;
}

std::uint64_t TransferGuard::WaitBeforeLook(std::uint64_t nowMs) const {
  // Between calls the worker is busy with the files, which is no stall.
  if (!inCall_) return std::min<std::uint64_t>(stallMs_, 1000);
  const std::uint64_t start = callStartMs_;
  // Covers a start stored after nowMs was read: now 1000 and start 1005 give waited 0 rather than
  // a wrapped huge value.
  const std::uint64_t waited = nowMs > start ? nowMs - start : 0;
  if (waited >= stallMs_) return 0;
  // With a stall time of 30000 and 29500 waited, the next look is in 500 ms; with 10000 waited, it
  // is capped at 1000.
  return std::min<std::uint64_t>(stallMs_ - waited, 1000);
}

bool TransferGuard::TakeOver(CancelFlag& cancel) {
  std::lock_guard lock(mutex_);
  if (finished_ || givenUp_ || !inCall_) return false;
  givenUp_ = true;
  cancel.Cancel();
  if (files_) files_->GiveUp();
  return true;
}

void TransferGuard::Files::GiveUp() {
  givenUp_ = true;
  (void)inner_.Finish();
  // Only the file this transfer made is removed; clearing made_ makes a later Remove of it do
  // nothing.
  if (!made_.empty()) inner_.Remove(made_);
  made_.clear();
}

bool TransferGuard::Files::Create(const std::u16string& path) {
  if (givenUp_) return false;
  made_ = path;
  return inner_.Create(path);
}

bool TransferGuard::Files::Write(const std::uint8_t* data, std::size_t size) {
  return !givenUp_ && inner_.Write(data, size);
}

bool TransferGuard::Files::Finish() { return !givenUp_ && inner_.Finish(); }

bool TransferGuard::Files::Replace(const std::u16string& from, const std::u16string& to) {
  if (givenUp_ || !inner_.Replace(from, to)) return false;
  // Once renamed into place the file is no longer this transfer's temporary, so GiveUp must not
  // delete it.
  if (from == made_) made_.clear();
  return true;
}

void TransferGuard::Files::Remove(const std::u16string& path) {
  if (givenUp_) return;
  inner_.Remove(path);
  if (path == made_) made_.clear();
}

std::optional<std::uint64_t> TransferGuard::Files::FreeBytes(const std::u16string& folder) {
  return inner_.FreeBytes(folder);
}

HttpOpenResult GuardedSource::Open(const std::u16string& url) {
  if (!guard_.BeginCall(cancel_)) return {};
  HttpOpenResult result;
  try {
    result = inner_.Open(url);
  } catch (...) {
    givenUp_ = !guard_.EndCall();
    throw;
  }
  givenUp_ = !guard_.EndCall();
  // A call that returns after a take-over yields an empty result, so the transfer writes and
  // renames nothing.
  return givenUp_ ? HttpOpenResult{} : result;
}

HttpReadResult GuardedSource::Read(std::uint8_t* buffer, std::size_t size) {
  if (!guard_.BeginCall(cancel_)) return {};
  const HttpReadResult result = inner_.Read(buffer, size);
  givenUp_ = !guard_.EndCall();
  return givenUp_ ? HttpReadResult{} : result;
}

void GuardedSource::Close() {
  if (!givenUp_) inner_.Close();
}

}  // namespace tarnelrada
