#include "components/tarnelrada/win32/stall_guarded_source.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "this_module.h"

namespace tarnelrada {

// One open or read, shared between the waiting worker and the pool thread
// that makes it: whichever lets go last frees it.
struct StallGuardedSource::Call {
  std::shared_ptr<WinInetSource> source;
  bool open = false;
  std::u16string url;
  std::unique_ptr<std::uint8_t[]> buffer;
  std::size_t size = 0;
  HttpOpenResult opened;
  HttpReadResult read;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Call() {
    if (done) CloseHandle(done);
  }

  static void CALLBACK Run(PTP_CALLBACK_INSTANCE instance, void* ticket) {
    CallbackMayRunLong(instance);
    {
      std::shared_ptr<Call> call = std::move(*static_cast<std::shared_ptr<Call>*>(ticket));
      delete static_cast<std::shared_ptr<Call>*>(ticket);
      try {
        if (call->open) call->opened = call->source->Open(call->url);
        else call->read = call->source->Read(call->buffer.get(), call->size);
      } catch (...) {
      }
      SetEvent(call->done);
    }
    // The module stays loaded until this thread has left its code.
    FreeLibraryWhenCallbackReturns(instance, zuvo::ThisModule());
  }
};

bool StallGuardedSource::Wait(const std::shared_ptr<Call>& call) {
  if (abandoned_ || !call->done) return false;
  auto* ticket = new std::shared_ptr<Call>(call);
  HMODULE pin = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&zuvo::ThisModule), &pin);
  if (!TrySubmitThreadpoolCallback(&Call::Run, ticket, nullptr)) {
    delete ticket;
    if (pin) FreeLibrary(pin);
    return false;
  }
  const HANDLE handles[] = {call->done, stop_};
  const DWORD count = stop_ ? 2 : 1;
  for (;;) {
    // The deadline moves with every byte the call receives meanwhile.
    const std::uint64_t now = GetTickCount64(), last = inner_->LastActivityMs();
    const std::uint64_t idle = now > last ? now - last : 0;
    if (idle >= stallMs_) {
      stalled_ = abandoned_ = true;
      return false;
    }
    const DWORD slice = static_cast<DWORD>(std::min<std::uint64_t>(stallMs_ - idle, 1000));
    const DWORD woke = WaitForMultipleObjects(count, handles, FALSE, slice);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_TIMEOUT) {  // stopped
      abandoned_ = true;
      return false;
    }
  }
}

HttpOpenResult StallGuardedSource::Open(const std::u16string& url) {
  auto call = std::make_shared<Call>();
  call->source = inner_;
  call->open = true;
  call->url = url;
  if (!Wait(call)) return {};
  return call->opened;
}

HttpReadResult StallGuardedSource::Read(std::uint8_t* buffer, std::size_t size) {
  auto call = std::make_shared<Call>();
  call->source = inner_;
  // The call reads into a block of its own, which stays with it if it is
  // given up; otherwise the block serves the next read.
  if (!spare_ || spareSize_ < size) {
    spare_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    spareSize_ = size;
  }
  call->buffer = std::move(spare_);
  call->size = size;
  if (!Wait(call)) return {};
  const std::size_t got = std::min(call->read.count, size);
  if (got > 0) std::memcpy(buffer, call->buffer.get(), got);
  spare_ = std::move(call->buffer);
  return {call->read.ok, got};
}

void StallGuardedSource::Close() {
  // A call given up may still use the request: it goes with the session.
  if (!abandoned_) inner_->Close();
}

}  // namespace tarnelrada
