// The install over a file layer that fills up like a real disk (a write that
// does not fit takes what fits and succeeds short; the next one is refused
// with ERROR_DISK_FULL): the engine's own write-failure branches run, the
// failure names the path and the system's reason, and what is left is either
// nothing or what the write-ahead log names for the uninstaller's engine.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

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

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && _wcsicmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

// Replaces the install's file calls while it lives. A file whose name ends
// in `failSuffix` has room for `suffixRoom` bytes; other files that are not
// temporary (".tmp") share room for `budget` bytes.
class FailingDisk {
 public:
  FailingDisk(std::wstring failSuffix, std::size_t budget, std::size_t suffixRoom = 0) {
    failSuffix_ = std::move(failSuffix);
    budget_ = budget;
    suffixRoom_ = suffixRoom;
    saved_ = FileCalls();
    FileCalls().createFile = Create;
    FileCalls().writeFile = Write;
  }
  ~FailingDisk() { FileCalls() = saved_; }

 private:
  static HANDLE WINAPI Create(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                              DWORD flags, HANDLE templateFile) {
    HANDLE h = ::CreateFileW(path, access, share, security, disposition, flags, templateFile);
    if (h != INVALID_HANDLE_VALUE) paths_[h] = path;
    return h;
  }
  static BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD wrote, LPOVERLAPPED overlapped) {
    const std::wstring path = paths_.count(file) ? paths_[file] : L"";
    std::size_t* room = nullptr;
    if (!failSuffix_.empty() && EndsWith(path, failSuffix_))
      room = &suffixRoom_;
    else if (!EndsWith(path, L".tmp"))
      room = &budget_;
    if (room && *room == 0 && size > 0) {
      if (wrote) *wrote = 0;
      ::SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    if (room) {
      size = static_cast<DWORD>(std::min<std::size_t>(size, *room));
      *room -= size;
    }
    return ::WriteFile(file, data, size, wrote, overlapped);
  }

  static inline std::map<HANDLE, std::wstring> paths_;
  static inline std::wstring failSuffix_;
  static inline std::size_t budget_ = 0;
  static inline std::size_t suffixRoom_ = 0;
  InstallFileCalls saved_;
};

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

struct Fixture {
  std::wstring package = Folder(ProgramFilePath()) + L"disk_full_payload.exe";
  PayloadSession session{PayloadLocation{FromWide(Folder(package)), FromWide(package), FromWide(Folder(package))}};
  std::unique_ptr<TInstallWizard> wizard;
  std::wstring target;

  explicit Fixture(const std::wstring& name) {
    session.Load();
    wizard = std::make_unique<TInstallWizard>(session);
    ParseScriptBytes(wizard->Script(), session.ScriptBytes());
    wizard->FillParms();
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    target = std::wstring(temp) + L"磁盘 " + name + L" " + std::to_wstring(::GetCurrentProcessId());
    wizard->Parms().installFolder = FromWide(target);
  }
  // The engine's message, and the user's message in the default language.
  std::pair<std::string, std::u16string> Install() {
    try {
      wizard->RunInstall();
    } catch (const InstallFailure& e) {
      return {e.what(), InstallFailureMessage(std::current_exception(), *wizard)};
    }
    return {};
  }
};

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

const std::wstring kUninstallKey = std::wstring(kUninstallRoot) + L"4F9A1C63-7D5E-4A01-9C82-3F4051627384";

bool KeyExists(HKEY root, const std::wstring& key) {
  UniqueHKey k;
  return ::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, k.put()) == ERROR_SUCCESS;
}

TEST(DiskFull, TheLogNamesTheCopiedFilesAndTheUninstallerRemovesThem) {
  Fixture f(L"copy");
  std::pair<std::string, std::u16string> failure;
  {
    FailingDisk disk(L"", 7001 + 7002 + 3000);  // two files whole, the third cut short
    failure = f.Install();
  }
  const auto& [message, shown] = failure;
  EXPECT_NE(message.find("file3.txt"), std::string::npos) << message;
  EXPECT_NE(message.find(SystemErrorText(ERROR_DISK_FULL)), std::string::npos) << message;
  EXPECT_TRUE(f.wizard->WriteAheadLogSaved());
  EXPECT_FALSE(Exists(f.target + L"\\file3.txt")) << "the partial file is deleted";
  EXPECT_TRUE(Exists(f.target + L"\\数据\\file2.txt"));
  // The user reads what is left and which program removes it.
  const std::u16string uninstaller = FromWide(f.target + L"\\卸载Zuvo磁盘.exe");
  EXPECT_NE(shown.find(DefaultText(u"081")), std::u16string::npos) << Utf16ToUtf8(shown);
  EXPECT_NE(shown.find(uninstaller), std::u16string::npos) << Utf16ToUtf8(shown);
  EXPECT_NE(shown.find(Utf8ToUtf16(SystemErrorText(ERROR_DISK_FULL))), std::u16string::npos) << Utf16ToUtf8(shown);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));

  const std::wstring logPath = f.target + L"\\卸载Zuvo磁盘.log";
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(std::filesystem::path(logPath), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto log = DecodeUninstallLog(bytes);
  ASSERT_TRUE(log) << log.error().message;
  bool namesFirst = false;
  for (const auto& file : log->files) namesFirst = namesFirst || file.path == FromWide(f.target + L"\\file1.txt");
  EXPECT_TRUE(namesFirst);

  // What the failed run made, each of which the uninstaller must remove.
  const std::wstring made[] = {f.target + L"\\file1.txt", f.target + L"\\数据\\file2.txt", f.target + L"\\数据",
                               ToWide(uninstaller), logPath};
  for (const std::wstring& path : made) EXPECT_TRUE(Exists(path)) << Utf16ToUtf8(FromWide(path));

  Win32UninstallSystem system;
  const UninstallResult result = RunUninstall(*log, uninstaller, FromWide(logPath), system);
  EXPECT_TRUE(result.ok());
  for (const std::wstring& path : made) EXPECT_FALSE(Exists(path)) << "left: " << Utf16ToUtf8(FromWide(path));
  EXPECT_FALSE(Exists(f.target)) << "the install folder is gone";
}

// The uninstaller and its first log come into being together: a disk that
// fills up at either leaves neither, nor the folder made for them, and the
// message carries the system's reason, whether the disk refuses the first
// write or takes part of it first (the rest then needs a write of its own).
TEST(DiskFull, TheUninstallerAndItsLogAreWrittenTogetherOrNotAtAll) {
  struct Row {
    const wchar_t* failing;
    std::size_t room;
  } rows[] = {{L".exe.tmp", 0}, {L".log.tmp", 0}, {L".exe.tmp", 4096}, {L".log.tmp", 300}};
  for (const auto& [failing, room] : rows) {
    SCOPED_TRACE(Utf16ToUtf8(FromWide(failing)) + " room " + std::to_string(room));
    Fixture f((failing[1] == L'e' ? L"exe " : L"log ") + std::to_wstring(room));
    std::pair<std::string, std::u16string> failure;
    {
      FailingDisk disk(failing, static_cast<std::size_t>(-1), room);
      failure = f.Install();
    }
    const auto& [message, shown] = failure;
    EXPECT_NE(message.find(SystemErrorText(ERROR_DISK_FULL)), std::string::npos) << message;
    EXPECT_NE(message.find(failing[1] == L'e' ? "uninstaller" : "uninstall log"), std::string::npos) << message;
    EXPECT_FALSE(f.wizard->WriteAheadLogSaved());
    EXPECT_FALSE(Exists(f.target + L"\\卸载Zuvo磁盘.exe"));
    EXPECT_FALSE(Exists(f.target + L"\\卸载Zuvo磁盘.log"));
    EXPECT_FALSE(Exists(f.target)) << "the folder made for them is removed";
    EXPECT_NE(shown.find(DefaultText(u"080")), std::u16string::npos) << Utf16ToUtf8(shown);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  }
}

}  // namespace
}  // namespace zuvo::setup
