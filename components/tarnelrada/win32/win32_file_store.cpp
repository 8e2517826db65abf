#include "components/tarnelrada/win32/win32_file_store.h"

#include "wide.h"

namespace tarnelrada {
namespace {

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    DWORD chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

Win32FileStore::~Win32FileStore() { (void)Finish(); }

bool Win32FileStore::Create(const std::u16string& path) {
  (void)Finish();
  // Hidden while incomplete; the attribute goes when the file is put in place.
  // A new file rather than an emptied one: Wine empties a file by truncating
  // it, and ext4 then pushes the whole file to disk when it is closed (a few
  // milliseconds per download, and deleting it later waits for the disk).
  // The temporary name is unique, so only a leftover takes the second call.
  const std::wstring name = zuvo::ToWide(path);
  constexpr DWORD kFlags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN;
  file_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kFlags, nullptr);
  if (file_ == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
    file_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, kFlags, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return false;
  failed_ = stop_ = false;
  first_ = queued_ = 0;
  // A pool thread, usually one left idle by an earlier transfer: making a
  // thread costs about a millisecond under Wine. Without one the writes are
  // made in the caller's thread.
  writer_ = CreateThreadpoolWork(&Win32FileStore::WriterMain, this, nullptr);
  if (writer_) SubmitThreadpoolWork(writer_);
  return true;
}

bool Win32FileStore::Write(const std::uint8_t* data, std::size_t size) {
  if (file_ == INVALID_HANDLE_VALUE) return false;
  if (!writer_) return WriteAll(file_, data, size);
  if (!WaitForQueueAtMost(queue_.size() - 1)) return false;
  AcquireSRWLockExclusive(&lock_);
  queue_[(first_ + queued_) % queue_.size()] = {data, size};
  ++queued_;
  ReleaseSRWLockExclusive(&lock_);
  WakeAllConditionVariable(&changed_);
  return true;
}

bool Win32FileStore::WaitForQueueAtMost(std::size_t blocks) {
  AcquireSRWLockExclusive(&lock_);
  while (queued_ > blocks) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
  const bool ok = !failed_;
  ReleaseSRWLockExclusive(&lock_);
  return ok;
}

void CALLBACK Win32FileStore::WriterMain(PTP_CALLBACK_INSTANCE, void* store, PTP_WORK) {
  static_cast<Win32FileStore*>(store)->WriterLoop();
}

void Win32FileStore::WriterLoop() {
  AcquireSRWLockExclusive(&lock_);
  for (;;) {
    while (queued_ == 0 && !stop_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    if (queued_ == 0) break;
    const Block block = queue_[first_];
    const bool skip = failed_;  // after a failure nothing more is written
    ReleaseSRWLockExclusive(&lock_);
    const bool ok = skip || WriteAll(file_, block.data, block.size);
    AcquireSRWLockExclusive(&lock_);
    if (!ok) failed_ = true;
    first_ = (first_ + 1) % queue_.size();
    --queued_;
    WakeAllConditionVariable(&changed_);
  }
  ReleaseSRWLockExclusive(&lock_);
}

bool Win32FileStore::Finish() {
  if (file_ == INVALID_HANDLE_VALUE) return true;
  bool ok = true;
  if (writer_) {
    ok = WaitForQueueAtMost(0);
    AcquireSRWLockExclusive(&lock_);
    stop_ = true;
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&changed_);
    WaitForThreadpoolWorkCallbacks(writer_, FALSE);
    CloseThreadpoolWork(writer_);
    writer_ = nullptr;
  }
  ok = CloseHandle(file_) != FALSE && ok;
  file_ = INVALID_HANDLE_VALUE;
  return ok;
}

bool Win32FileStore::Replace(const std::u16string& from, const std::u16string& to) {
  std::wstring source = zuvo::ToWide(from), target = zuvo::ToWide(to);
  if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

std::optional<std::uint64_t> Win32FileStore::FreeBytes(const std::u16string& folder) {
  ULARGE_INTEGER free{};
  if (!GetDiskFreeSpaceExW(zuvo::ToWide(folder).c_str(), &free, nullptr, nullptr)) return std::nullopt;
  return free.QuadPart;
}

void Win32FileStore::Remove(const std::u16string& path) {
  std::wstring p = zuvo::ToWide(path);
  SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(p.c_str());
}

}  // namespace tarnelrada
