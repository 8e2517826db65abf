/*
 * Keeps a process-wide, mutex-guarded list of paths Setup creates under TEMP and removes them in
 * one sweep. New libraries and folders get fresh GUID names and are listed as they are made. The
 * list's destructor runs DeleteTempFiles at static teardown, so anything still listed at exit is
 * removed.
 */
#include "setup/payload/win32/temp_files.h"

#include <windows.h>
#include <objbase.h>

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "setup/payload/payload_error.h"
#include "setup/payload/volume_name.h"
#include "setup/payload/win32/win32_file.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

namespace {

struct TempFileList {
  std::mutex lock;
  std::vector<std::u16string> paths;
  ~TempFileList() { DeleteTempFiles(); }
};

TempFileList& List() {
  // A function-local static is built on first use, and its initialisation is thread-safe.
  static TempFileList list;
  return list;
}

}  // namespace

std::u16string GetTempDirectory() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
  // GetTempPathW returns the length without the terminator, 0 on failure, or the needed size when
  // the buffer is too small. For example, n = 300 is treated as empty, which throws below.
  std::u16string dir = FromWide(std::wstring_view(buffer, n <= MAX_PATH + 1 ? n : 0));
  if (dir.empty()) throw PayloadError("the TEMP folder is unknown");
  if (dir.back() != u'\\') dir.push_back(u'\\');
  return dir;
}

std::u16string NewGuidText() {
  GUID guid{};
  if (FAILED(::CoCreateGuid(&guid))) throw PayloadError("no GUID could be made");
  std::array<std::uint8_t, 16> bytes{};
  // GuidText formats the GUID's in-memory bytes.
  std::memcpy(bytes.data(), &guid, 16);
  return GuidText(bytes);
}

void AddTempFile(const std::u16string& path) {
  std::lock_guard<std::mutex> guard(List().lock);
  List().paths.push_back(path);
}

void DeleteTempFiles() {
  TempFileList& list = List();
  std::lock_guard<std::mutex> guard(list.lock);
  // Files first, then the listed folders (ending in "\"), which are empty by then.
  for (const std::u16string& path : list.paths)
    if (!path.ends_with(u'\\')) ::DeleteFileW(ToWide(path).c_str());
  for (const std::u16string& path : list.paths)
    if (path.ends_with(u'\\')) ::RemoveDirectoryW(ToWide(path).c_str());
  list.paths.clear();
}

std::u16string WriteTempLibrary(std::span<const std::uint8_t> image) {
  const std::u16string path = GetTempDirectory() + NewGuidText() + u".dll";
  // The path is listed before the file is created, so a half-written file is still deleted at exit
  // when Write throws.
  AddTempFile(path);
  Win32FileSink sink(path);
  sink.Write(image);
  return path;
}

std::u16string CreateSetupTempFolder() {
  std::u16string folder = GetTempDirectory() + NewGuidText();
  // TEMP exists; create each missing level below it.
  for (std::size_t at = folder.find(u'\\', 3); ; at = folder.find(u'\\', at + 1)) {
    const std::u16string level = at == std::u16string::npos ? folder : folder.substr(0, at);
    ::CreateDirectoryW(ToWide(level).c_str(), nullptr);
    if (at == std::u16string::npos) break;
  }
  const DWORD attributes = ::GetFileAttributesW(ToWide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw PayloadError("cannot create the folder " + Utf16ToUtf8(folder));
  // The trailing "\" marks it as a folder for DeleteTempFiles.
  AddTempFile(folder + u"\\");  // removed at exit, after its files
  return folder + u"\\";
}

}  // namespace zuvo::setup
