#pragma once
// A named lock held for the object's life (a kernel mutex). A process that
// was killed while holding one leaves it free for the next.
#include <windows.h>

#include <string>

#include "common/win32/handles.h"

namespace zuvo::setup {

class RunLock {
 public:
  explicit RunLock(const std::u16string& name);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // False when another process holds it. A lock the system cannot make at
  // all counts as taken: it must not keep the product from being installed
  // or removed.
  bool Taken() const { return taken_; }

 private:
  UniqueKernelHandle mutex_;
  bool owned_ = false;
  bool taken_ = true;
};

// Whether another process holds the lock now (taken and let go at once).
bool RunLockHeld(const std::u16string& name);

}  // namespace zuvo::setup
