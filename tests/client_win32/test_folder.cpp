/*
 * Implements the Windows test helpers: ExeFolder cuts the module path after its last backslash,
 * and ScratchFolder makes a folder in the temp directory, named per process, and on destruction
 * deletes it together with its contents.
 */
#include "tests/client_win32/test_folder.h"

#include <shellapi.h>

#include <vector>

namespace zuvo::client::testing {

std::wstring ExeFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring p(path);
  return p.substr(0, p.find_last_of(L'\\') + 1);
}

ScratchFolder::ScratchFolder(const std::wstring& leafName) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // The process id in the name keeps test programs that run at once apart.
  path_ = std::wstring(temp) + L"zuvo-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + leafName + L"\\";
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
  // The trailing backslash is dropped before the terminating NUL is doubled.
  std::wstring from = path_.substr(0, path_.size() - 1);
  from.push_back(L'\0');  // double NUL for SHFileOperation
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  ::SHFileOperationW(&op);
}

bool ScratchFolder::CopyIn(const std::wstring& fromFolder, const std::wstring& fileName) const {
  return ::CopyFileW((fromFolder + fileName).c_str(), (path_ + fileName).c_str(), FALSE) != FALSE;
}

}  // namespace zuvo::client::testing
