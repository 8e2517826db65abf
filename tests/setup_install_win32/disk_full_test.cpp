// The install over a file layer that fails with ERROR_DISK_FULL after N
// bytes: the failure names the path and the reason, the write-ahead log
// names the copied files, the uninstaller's engine removes them, and no
// Uninstall entry appears.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "common/win32/handles.h"
#include "common/win32/program_path.h"
#include "common/win32/wide.h"
#include "components/uninstaller/win32_uninstall_system.h"
#include "setup/install/win32/install_system.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/payload/setup_files_script.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Wraps the real target and fails like a full disk once `budget` bytes of
// all files together are written.
class DiskFullSink final : public ByteSink {
 public:
  DiskFullSink(std::unique_ptr<ByteSink> real, std::u16string path, std::size_t& budget)
      : real_(std::move(real)), path_(std::move(path)), budget_(budget) {}
  void Write(std::span<const std::uint8_t> bytes) override {
    if (bytes.size() > budget_) {
      throw InstallFailure("cannot write \"" + Utf16ToUtf8(path_) + "\": " + SystemErrorText(ERROR_DISK_FULL));
    }
    budget_ -= bytes.size();
    real_->Write(bytes);
  }

 private:
  std::unique_ptr<ByteSink> real_;
  std::u16string path_;
  std::size_t& budget_;
};

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

TEST(DiskFull, TheLogNamesTheCopiedFilesAndTheUninstallerRemovesThem) {
  const std::wstring package = Folder(ProgramFilePath()) + L"disk_full_payload.exe";
  PayloadSession session(PayloadLocation{FromWide(Folder(package)), FromWide(package), FromWide(Folder(package))});
  session.Load();
  ASSERT_TRUE(session.Present());
  TInstallWizard wizard(session);
  ParseScriptBytes(wizard.Script(), session.ScriptBytes());
  wizard.FillParms();
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring target = std::wstring(temp) + L"磁盘 测试 " + std::to_wstring(::GetCurrentProcessId());
  wizard.Parms().installFolder = FromWide(target);
  std::size_t budget = 7001 + 7002 + 3000;  // two files whole, the third cut short
  wizard.SetTargetSinkFactory([&budget](const std::u16string& path) -> std::unique_ptr<ByteSink> {
    return std::make_unique<DiskFullSink>(OpenTargetFile(path), path, budget);
  });

  std::string message;
  try {
    wizard.RunInstall();
  } catch (const InstallFailure& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("file3.txt"), std::string::npos) << message;
  EXPECT_NE(message.find(SystemErrorText(ERROR_DISK_FULL)), std::string::npos) << message;
  EXPECT_TRUE(wizard.WriteAheadLogSaved());
  EXPECT_FALSE(::GetFileAttributesW((target + L"\\file3.txt").c_str()) != INVALID_FILE_ATTRIBUTES)
      << "the partial file is deleted";
  EXPECT_NE(::GetFileAttributesW((target + L"\\数据\\file2.txt").c_str()), INVALID_FILE_ATTRIBUTES);

  UniqueHKey key;
  const std::wstring uninstallKey = std::wstring(kUninstallRoot) + L"4F9A1C63-7D5E-4A01-9C82-3F4051627384";
  EXPECT_NE(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, uninstallKey.c_str(), 0, KEY_READ, key.put()), ERROR_SUCCESS);

  const std::wstring logPath = target + L"\\卸载Zuvo磁盘.log";
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(std::filesystem::path(logPath), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto log = DecodeUninstallLog(bytes);
  ASSERT_TRUE(log) << log.error().message;
  bool namesFirst = false;
  for (const auto& f : log->files) namesFirst = namesFirst || f.path == FromWide(target + L"\\file1.txt");
  EXPECT_TRUE(namesFirst);

  Win32UninstallSystem system;
  const UninstallResult result =
      RunUninstall(*log, FromWide(target + L"\\卸载Zuvo磁盘.exe"), FromWide(logPath), system);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(::GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES) << "the install folder is gone";
  UniqueHKey value;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZuvoDiskFull", 0, KEY_READ, value.put()) == ERROR_SUCCESS)
    EXPECT_NE(::RegQueryValueExW(value.get(), L"Dir", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

}  // namespace
}  // namespace zuvo::setup
