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
  pending_ = nullptr;
  writer_ = CreateThread(nullptr, 0, &Win32FileStore::WriterMain, this, 0, nullptr);
  // Without a thread the writes are made in the caller's.
  return true;
}

bool Win32FileStore::Write(const std::uint8_t* data, std::size_t size) {
  if (file_ == INVALID_HANDLE_VALUE) return false;
  if (!writer_) return WriteAll(file_, data, size);
  if (!WaitIdle()) return false;
  AcquireSRWLockExclusive(&lock_);
  pending_ = data;
  pendingSize_ = size;
  ReleaseSRWLockExclusive(&lock_);
  WakeAllConditionVariable(&changed_);
  return true;
}

bool Win32FileStore::WaitIdle() {
  AcquireSRWLockExclusive(&lock_);
  while (pending_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
  const bool ok = !failed_;
  ReleaseSRWLockExclusive(&lock_);
  return ok;
}

DWORD WINAPI Win32FileStore::WriterMain(void* store) {
  static_cast<Win32FileStore*>(store)->WriterLoop();
  return 0;
}

void Win32FileStore::WriterLoop() {
  AcquireSRWLockExclusive(&lock_);
  for (;;) {
    while (!pending_ && !stop_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    if (!pending_) break;
    const std::uint8_t* data = pending_;
    const std::size_t size = pendingSize_;
    const bool skip = failed_;  // after a failure nothing more is written
    ReleaseSRWLockExclusive(&lock_);
    const bool ok = skip || WriteAll(file_, data, size);
    AcquireSRWLockExclusive(&lock_);
    if (!ok) failed_ = true;
    pending_ = nullptr;
    WakeAllConditionVariable(&changed_);
  }
  ReleaseSRWLockExclusive(&lock_);
}

bool Win32FileStore::Finish() {
  if (file_ == INVALID_HANDLE_VALUE) return true;
  bool ok = true;
  if (writer_) {
    ok = WaitIdle();
    AcquireSRWLockExclusive(&lock_);
    stop_ = true;
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&changed_);
    WaitForSingleObject(writer_, INFINITE);
    CloseHandle(writer_);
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

void Win32FileStore::Remove(const std::u16string& path) {
  std::wstring p = zuvo::ToWide(path);
  SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(p.c_str());
}

}  // namespace tarnelrada
