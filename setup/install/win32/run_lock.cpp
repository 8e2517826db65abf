#include "setup/install/win32/run_lock.h"

#include "common/win32/wide.h"

namespace zuvo::setup {

RunLock::RunLock(const std::u16string& name) {
  HANDLE made = ::CreateMutexW(nullptr, TRUE, ToWide(name).c_str());
  const DWORD error = ::GetLastError();
  mutex_.reset(made);
  if (!mutex_) {
    // Made by a process whose rights shut this one out (an elevated one):
    // that process holds it.
    taken_ = error != ERROR_ACCESS_DENIED;
    return;
  }
  if (error != ERROR_ALREADY_EXISTS) {
    owned_ = true;
    return;
  }
  // It existed: held, free (another process only looked at it), or left by
  // a process that ended without letting it go.
  const DWORD r = ::WaitForSingleObject(mutex_.get(), 0);
  owned_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
  taken_ = r != WAIT_TIMEOUT;
}

RunLock::~RunLock() {
  if (owned_) ::ReleaseMutex(mutex_.get());
}

bool RunLockHeld(const std::u16string& name) { return !RunLock(name).Taken(); }

}  // namespace zuvo::setup
