#include "components/tarnelrada/win32/win32_file_store.h"

#include "wide.h"

namespace tarnelrada {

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
  return file_ != INVALID_HANDLE_VALUE;
}

bool Win32FileStore::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    DWORD chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
    if (!WriteFile(file_, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool Win32FileStore::Finish() {
  if (file_ == INVALID_HANDLE_VALUE) return true;
  BOOL ok = CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  return ok != FALSE;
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
