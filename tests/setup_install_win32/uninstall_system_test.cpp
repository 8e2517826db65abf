// The uninstaller's file calls on the real file system.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "common/win32/handles.h"
#include "common/win32/wide.h"
#include "components/uninstaller/win32_uninstall_system.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

std::wstring NewTempFolder(const std::wstring& name) {
  wchar_t buffer[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, buffer);
  std::wstring folder = std::wstring(buffer) + L"zuvo 卸载测试 " + name + L" " + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;

// A delete that fails leaves the file's read-only and hidden attributes as
// they were; once nothing holds it, it goes.
TEST(UninstallSystem, AFileThatStaysKeepsItsAttributes) {
  const std::wstring folder = NewTempFolder(L"file");
  const std::wstring path = folder + L"\\只读.txt";
  std::ofstream(std::filesystem::path(path)) << "x";
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), kKept));
  ASSERT_EQ(::GetFileAttributesW(path.c_str()) & kKept, kKept);
  Win32UninstallSystem system;
  {
    // Open without delete sharing, as a running program holds its files.
    UniqueKernelHandle held(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(system.RemoveFile(FromWide(path)));
    EXPECT_EQ(::GetFileAttributesW(path.c_str()) & kKept, kKept) << "the attributes are put back";
  }
  EXPECT_TRUE(system.RemoveFile(FromWide(path)));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  ::RemoveDirectoryW(folder.c_str());
}

// The same for a folder that stays because the user's files are in it
// (hidden only: Wine keeps no read-only attribute on a folder).
TEST(UninstallSystem, AFolderThatStaysKeepsItsAttributes) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN;
  const std::wstring folder = NewTempFolder(L"folder");
  const std::wstring inner = folder + L"\\存档";
  ASSERT_TRUE(::CreateDirectoryW(inner.c_str(), nullptr));
  std::ofstream(std::filesystem::path(inner + L"\\user.sav")) << "x";
  ASSERT_TRUE(::SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_DIRECTORY | kKept));
  ASSERT_EQ(::GetFileAttributesW(inner.c_str()) & kKept, kKept);
  Win32UninstallSystem system;
  EXPECT_EQ(system.RemoveEmptyDirectory(FromWide(inner)), FolderOutcome::kNotEmpty);
  EXPECT_EQ(::GetFileAttributesW(inner.c_str()) & kKept, kKept) << "the attributes are put back";
  ::DeleteFileW((inner + L"\\user.sav").c_str());
  EXPECT_EQ(system.RemoveEmptyDirectory(FromWide(inner)), FolderOutcome::kRemoved);
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace zuvo::setup
