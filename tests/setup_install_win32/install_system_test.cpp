/*
 * Drives the install's Win32 layer against the real system: registry records are encoded, written
 * and read back by type, shortcut files are made and read back through the shell, pin verbs are
 * picked from a context menu, attributes and times are set, and programs are run and waited for.
 * Files go in a temp folder named for the process, and registry keys are deleted at the end. One
 * test runs another in a child process with heap checks turned on. Several tests depend on the
 * shell or COM, so each opens its own ComApartment first.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/win32/handles.h"
#include "common/win32/wide.h"
#include "setup/install/command_lines.h"
#include "setup/install/win32/install_system.h"
#include "setup/install/win32/setup_processes.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// The process id in the name keeps runs apart; CreateDirectoryW fails quietly once the folder
// exists, so every call returns the same folder.
std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, buffer);
  std::wstring folder = std::wstring(buffer) + L"zuvo 安装测试 " + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Returns no bytes when the key or the value cannot be read, including a value larger than the
// 512-byte buffer; the value's type is written through `type`.
std::vector<std::uint8_t> ReadValue(HKEY root, const std::wstring& subkey, const wchar_t* name, DWORD* type) {
  UniqueHKey key;
  if (::RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return {};
  BYTE data[512] = {};
  DWORD size = sizeof data;
  if (::RegQueryValueExW(key.get(), name, nullptr, type, data, &size) != ERROR_SUCCESS) return {};
  return std::vector<std::uint8_t>(data, data + size);
}

std::wstring AsText(const std::vector<std::uint8_t>& bytes) {
  // Two bytes per wchar_t, then c_str() cuts at the first NUL, so the stored terminator drops out:
  // "导入" stored as 6 bytes gives 3 wchar_t and compares equal to L"导入".
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2).c_str();
}

TEST(InstallSystem, RegistryRoundTripOfEachType) {
  // Only SYSTEMROOT has a value here; every other variable expands to nothing.
  const auto env = [](std::u16string_view n) { return n == u"SYSTEMROOT" ? u"C:\\windows" : u""; };
  struct Row {
    TCOMPILE_REG_DATA record;
    DWORD type;
    std::vector<std::uint8_t> bytes;
    const wchar_t* name;
  };
  const std::wstring text = L"D:\\Zuvo盒子\\x";
  // The expected REG_SZ bytes include the terminating NUL, hence text.size() + 1.
  std::vector<std::uint8_t> textBytes(reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                      reinterpret_cast<const std::uint8_t*>(text.c_str() + text.size() + 1));
  // The one-letter value "d" is stored as UTF-16 'd' followed by a two-byte NUL.
  std::vector<std::uint8_t> defaultBytes = {'d', 0, 0, 0};
  // The text before the first backslash of each key is skipped. "[安装文件夹]" becomes the install
  // folder passed below. DWORD text is read as hex: "1A" gives 26, and "1FFFFFFFF", wider than 32
  // bits, comes out as all ones. Binary "ABC" gives AB C0, the odd last digit filled with zero.
  // The name "@" writes the key's unnamed default value, which is read back with a null name.
  Row rows[] = {
      {{u"我的电脑\\HKEY_CURRENT_USER\\Software\\ZuvoTest", u"T", u"[安装文件夹]\\x", u"", kRegText}, REG_SZ, textBytes, L"T"},
      {{u"x\\HKEY_CURRENT_USER\\Software\\ZuvoTest", u"D", u"1FFFFFFFF", u"", kRegDword}, REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, L"D"},
      {{u"x\\HKEY_CURRENT_USER\\Software\\ZuvoTest", u"B", u"ABC", u"", kRegBinary}, REG_BINARY, {0xAB, 0xC0}, L"B"},
      {{u"x\\HKEY_CURRENT_USER\\Software\\ZuvoTest", u"@", u"d", u"", kRegText}, REG_SZ, defaultBytes, nullptr},
      // A leading "\": written under the root it names, not HKCU.
      {{u"\\HKEY_LOCAL_MACHINE\\Software\\ZuvoTestLeading", u"V", u"1A", u"", kRegDword}, REG_DWORD, {26, 0, 0, 0}, L"V"},
  };
  for (const auto& r : rows) {
    const RegistryWrite w = EncodeRegistryRecord(r.record, u"D:\\Zuvo盒子", env);
    // ASSERT ends the test at the first write that fails, which skips the cleanup of the keys
    // below.
    ASSERT_TRUE(WriteRegistryValue(w));
    DWORD type = 0;
    EXPECT_EQ(ReadValue(RootKey(w.root), ToWide(w.subkey), r.name, &type), r.bytes);
    EXPECT_EQ(type, r.type);
  }
  UniqueHKey hkcuWrong;
  // Checks that the leading-backslash record made nothing directly under HKEY_CURRENT_USER.
  EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, L"ZuvoTestLeading", 0, KEY_READ, hkcuWrong.put()), ERROR_SUCCESS);
  ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\ZuvoTest");
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\ZuvoTestLeading");
}

TEST(InstallSystem, LinkReadsBackAndUrlBytes) {
  ComApartment com;
  const std::wstring folder = TempFolder();
  const std::u16string link = FromWide(folder + L"\\Zuvo盒子.lnk");
  // The target exists, as it does after the copy.
  const std::wstring target = folder + L"\\盒子 程序\\Zuvo.exe";
  ::CreateDirectoryW((folder + L"\\盒子 程序").c_str(), nullptr);
  // The target exists before the link is made, as it does after the copy.
  std::ofstream(std::filesystem::path(target)) << "MZ";
  // Arguments in order: link file, target, command-line arguments, description, icon file, working
  // folder.
  ASSERT_TRUE(CreateLinkShortcut(link, FromWide(target), u"-x 1", u"游戏盒子", FromWide(folder + L"\\Zuvo.ico"),
                                 FromWide(folder + L"\\盒子 程序")));
  ComPtr<IShellLinkW> reader;
  ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(reader.put()))));
  ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(reader->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))));
  ASSERT_TRUE(SUCCEEDED(file->Load(ToWide(link).c_str(), STGM_READ)));
  wchar_t buffer[MAX_PATH] = {};
  int index = -1;
  // Through the item list, as the shell resolves it: Wine keeps GetPath's
  // text in the ANSI code page, which cannot hold 盒子 under 1252.
  LPITEMIDLIST items = nullptr;
  ASSERT_TRUE(SUCCEEDED(reader->GetIDList(&items)) && items);
  ASSERT_TRUE(::SHGetPathFromIDListW(items, buffer));
  ::CoTaskMemFree(items);
  EXPECT_STREQ(buffer, target.c_str());
  reader->GetArguments(buffer, MAX_PATH);
  EXPECT_STREQ(buffer, L"-x 1");
  reader->GetWorkingDirectory(buffer, MAX_PATH);
  EXPECT_STREQ(buffer, (folder + L"\\盒子 程序").c_str());
  // The icon index defaults to 0 because none was given.
  reader->GetIconLocation(buffer, MAX_PATH, &index);
  EXPECT_STREQ(buffer, (folder + L"\\Zuvo.ico").c_str());
  EXPECT_EQ(index, 0);

  const std::u16string url = FromWide(folder + L"\\site.url");
  ASSERT_TRUE(CreateUrlShortcut(url, u"http://127.0.0.1/", u"C:\\i.ico")) << ::GetLastError();
  std::string bytes;
  {
    std::ifstream in(std::filesystem::path(ToWide(url)), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Exact bytes, with CRLF line ends; an icon adds an IconFile line and an IconIndex of 0.
  EXPECT_EQ(bytes, "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\nIconFile=C:\\i.ico\r\nIconIndex=0\r\n");
  // An empty icon drops both icon lines. The second read shows that the file is rewritten rather
  // than appended to.
  ASSERT_TRUE(CreateUrlShortcut(url, u"http://127.0.0.1/", u""));
  std::ifstream again(std::filesystem::path(ToWide(url)), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
}

// A crash ends the run with its code rather than opening Wine's debugger.
LONG WINAPI ExitWithExceptionCode(EXCEPTION_POINTERS* e) {
  ::TerminateProcess(::GetCurrentProcess(), e->ExceptionRecord->ExceptionCode);
  // TerminateProcess on the current process does not return; this value only satisfies the
  // filter's signature.
  return EXCEPTION_EXECUTE_HANDLER;
}

// The install pins each Quick Launch link it makes; the link and the run must
// outlive every attempt, whether the shell offers the pin verb or not.
TEST(InstallSystem, PinningQuickLaunchLinksKeepsThemWhole) {
  // A crash during pinning ends the process with the exception code instead of hanging in a
  // debugger; the earlier filter is put back after the loop.
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = ::SetUnhandledExceptionFilter(ExitWithExceptionCode);
  ComApartment com;
  const std::wstring folder = TempFolder() + L"\\Quick Launch";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring target = folder + L"\\Zuvo.exe";
  std::ofstream(std::filesystem::path(target)) << "MZ";
  // Twenty links, each with its own name, so a failure that happens only now and then has many
  // chances to show.
  for (int i = 0; i < 20; ++i) {
    const std::u16string link = FromWide(folder + L"\\Zuvo盒子 " + std::to_wstring(i) + L".lnk");
    ASSERT_TRUE(CreateLinkShortcut(link, FromWide(target), u"", u"Zuvo盒子", FromWide(target), FromWide(folder)));
    PinToTaskbar(link);
    // The link must still exist after the pin attempt; the run itself surviving is checked by
    // reaching the next pass.
    EXPECT_NE(::GetFileAttributesW(ToWide(link).c_str()), INVALID_FILE_ATTRIBUTES) << i;
  }
  ::SetUnhandledExceptionFilter(previous);
}

// The same in a child whose heap fills every freed block (Wine's heap checks;
// the variable means nothing elsewhere): a read of freed memory on the way to
// the pin verb then crashes every time instead of now and then.
TEST(InstallSystem, PinningSurvivesFreedMemoryChecks) {
  wchar_t self[MAX_PATH] = {};
  ASSERT_NE(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=InstallSystem.PinningQuickLaunchLinksKeepsThemWhole";
  wchar_t old[256] = {};
  // GetEnvironmentVariableW returns 0 when the variable is unset and the size it needs when 256 is
  // too small; either way the variable is removed afterwards instead of restored.
  const DWORD oldSize = ::GetEnvironmentVariableW(L"WINEDEBUG", old, 256);
  ::SetEnvironmentVariableW(L"WINEDEBUG", L"warn+heap");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The child takes the environment at creation, so the variable is changed only around this call
  // and restored right after it.
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(L"WINEDEBUG", oldSize && oldSize < 256 ? old : nullptr);
  ASSERT_TRUE(started) << ::GetLastError();
  UniqueKernelHandle child(process.hProcess), thread(process.hThread);
  // Two minutes for twenty pin attempts; a hang fails the test here.
  ASSERT_EQ(::WaitForSingleObject(child.get(), 120000), WAIT_OBJECT_0);
  // Starts at 1 so a failed exit-code read counts as a failure; a crash shows its exception code
  // in hex.
  DWORD code = 1;
  ::GetExitCodeProcess(child.get(), &code);
  EXPECT_EQ(code, 0u) << std::hex << code;
}

// A context menu with a fixed list of verbs that records which ones run.
class FakeVerbMenu final : public IContextMenu {
 public:
  // The verbs are kept as pointers, so the strings must outlive the menu; here they are literals.
  explicit FakeVerbMenu(std::vector<const wchar_t*> verbs) : verbs_(std::move(verbs)) {}
  std::vector<UINT> invoked;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    // The comma expression clears `*out` before returning E_NOINTERFACE, as COM requires.
    if (riid != IID_IUnknown && riid != IID_IContextMenu) return *out = nullptr, E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  // Fixed counts: the menu lives on the stack and is never freed through Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // nullptr stands for a separator (it takes no verb offset); "+" before a
  // name for a submenu holding it.
  HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT first, UINT, UINT) override {
    // Ids count up from `first`; separators take none, and a submenu's item takes one even though
    // it sits inside the popup.
    UINT id = first;
    for (const wchar_t* verb : verbs_) {
      if (!verb) {
        ::InsertMenuW(menu, index++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
      } else if (verb[0] == L'+') {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenuW(sub, MF_STRING, id++, verb + 1);
        ::InsertMenuW(menu, index++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), verb + 1);
      } else {
        ::InsertMenuW(menu, index++, MF_BYPOSITION | MF_STRING, id++, verb);
      }
    }
    // The code part of the result is the number of ids used, which is how the caller finds each
    // verb's offset.
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, id - first);
  }
  HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override {
    // Only offsets are taken; a verb given by name is refused, and GetCommandString gives no
    // names, so the code under test must choose verbs by their menu text.
    if (!IS_INTRESOURCE(info->lpVerb)) return E_INVALIDARG;
    invoked.push_back(static_cast<UINT>(reinterpret_cast<UINT_PTR>(info->lpVerb)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, LPSTR, UINT) override { return E_NOTIMPL; }

 private:
  std::vector<const wchar_t*> verbs_;
};

// Every verb whose name holds "锁定到任务栏" runs, by its offset, once each;
// a submenu's item, a separator and other verbs do not.
TEST(InstallSystem, PinningInvokesEveryPinVerb) {
  struct Row {
    std::vector<const wchar_t*> verbs;
    std::vector<UINT> invoked;
  } rows[] = {
      {{L"打开(&O)", L"锁定到任务栏(&K)", nullptr, L"属性(&R)", L"锁定到任务栏 - Zuvo盒子"}, {1, 3}},
      {{L"锁定到任务栏", L"锁定到任务栏(&K)"}, {0, 1}},
      {{L"+锁定到任务栏", L"打开", L"锁定到「开始」菜单"}, {}},
      {{L"打开(&O)", L"Pin to taskbar"}, {}},
  };
  for (const auto& r : rows) {
    FakeVerbMenu menu(r.verbs);
    // The return value is the number of verbs invoked.
    EXPECT_EQ(InvokePinVerbs(menu), static_cast<int>(r.invoked.size()));
    EXPECT_EQ(menu.invoked, r.invoked) << Utf16ToUtf8(FromWide(r.verbs.back() ? r.verbs.back() : L""));
  }
}

TEST(InstallSystem, AttributesAndFileTime) {
  const std::wstring folder = TempFolder();
  const std::wstring path = folder + L"\\a.txt";
  std::ofstream(std::filesystem::path(path)) << "x";
  // The flags map to the matching attributes; flags of 0 clear both again.
  ASSERT_TRUE(SetFileAttributesFromFlags(FromWide(path), kFileFlagReadOnly | kFileFlagHidden));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesFromFlags(FromWide(path), 0));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);

  // 2020-05-17 13:45:31 local, as an OLE date.
  SYSTEMTIME local{2020, 5, 0, 17, 13, 45, 31, 0};
  double ole = 0;
  ASSERT_TRUE(::SystemTimeToVariantTime(&local, &ole));
  ASSERT_TRUE(ApplyFileTime(FromWide(path), ole));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  FILETIME localWrite{}, wanted{};
  ::FileTimeToLocalFileTime(&data.ftLastWriteTime, &localWrite);
  ::SystemTimeToFileTime(&local, &wanted);
  const auto ticks = [](FILETIME t) { return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  // FILETIME counts 100 ns ticks, so 2 × 10,000,000 ticks allows two seconds either way.
  EXPECT_LE(std::llabs(ticks(localWrite) - ticks(wanted)), 2LL * 10'000'000);

  // The install's one-call form: attributes and time together.
  ASSERT_TRUE(FinishInstalledFile(FromWide(path), kFileFlagHidden, ole));
  ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  // Setting hidden alone also clears read-only, so the two bits together read exactly hidden.
  EXPECT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  ::FileTimeToLocalFileTime(&data.ftLastWriteTime, &localWrite);
  EXPECT_LE(std::llabs(ticks(localWrite) - ticks(wanted)), 2LL * 10'000'000);
}

TEST(InstallSystem, RegImportIsWaitedFor) {
  const std::wstring folder = TempFolder();
  const std::wstring reg = folder + L"\\import.reg";
  const std::wstring text =
      L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\ZuvoImport]\r\n\"V\"=\"导入\"\r\n";
  {
    std::ofstream out(std::filesystem::path(reg), std::ios::binary);
    // UTF-16 text with a BOM, written in binary so line ends stay CRLF; wchar_t is two bytes on
    // Windows, hence size() * 2.
    out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
  }
  Win32ProcessRunner runner;
  // The value is read right after, so the import must have ended before RunAndWait returned.
  EXPECT_EQ(runner.RunAndWait(ToWide(ImportRegFileCommand(FromWide(reg))), 60000), WaitResult::kEnded);
  DWORD type = 0;
  EXPECT_EQ(AsText(ReadValue(HKEY_CURRENT_USER, L"Software\\ZuvoImport", L"V", &type)), L"导入");
  ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\ZuvoImport");
}

// A quit request that arrives while Setup waits for a program neither ends
// the wait nor makes it spin on the always-pending quit: the wait idles to
// the program's end, then the request is in the queue for the caller's loop.
// The program runs in the folder it was given.
TEST(InstallSystem, AQuitDuringAWaitIsKeptForAfterIt) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring bin = self;
  // Keeps the trailing backslash; setup_marker.exe is expected beside this test program.
  bin.resize(bin.find_last_of(L'\\') + 1);
  const std::wstring folder = TempFolder();
  const std::wstring log = folder + L"\\marker.log";
  ::SetEnvironmentVariableW(L"ZUVO_MARKER_LOG", log.c_str());
  ::SetEnvironmentVariableW(L"ZUVO_MARKER_SLEEP", L"setup_marker.exe:1500");
  ::PostQuitMessage(7);
  FILETIME created, ended, kernelBefore, userBefore, kernelAfter, userAfter;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernelBefore, &userBefore);
  const ULONGLONG start = ::GetTickCount64();
  Win32ProcessRunner runner;
  // No timeout, and `folder` is given as the program's working folder, which the marker log must
  // name.
  EXPECT_EQ(runner.RunAndWait(L"\"" + bin + L"setup_marker.exe\"", INFINITE, folder), WaitResult::kEnded);
  const ULONGLONG wall = ::GetTickCount64() - start;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernelAfter, &userAfter);
  ::SetEnvironmentVariableW(L"ZUVO_MARKER_SLEEP", nullptr);
  ::SetEnvironmentVariableW(L"ZUVO_MARKER_LOG", nullptr);
  // FILETIME ticks of 100 ns divided by 10,000 give milliseconds.
  const auto ms = [](FILETIME t) { return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000; };
  const ULONGLONG busy = ms(kernelAfter) - ms(kernelBefore) + ms(userAfter) - ms(userBefore);

  std::ifstream in(std::filesystem::path(log), std::ios::binary);
  const std::string lines((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(lines.find("setup_marker.exe ended in " + Utf16ToUtf8(FromWide(folder))), std::string::npos)
      << "the wait lasted to the program's end, in its folder: " << lines;
  // CPU time must stay under half the wall time: with the marker sleeping 1500 ms, about 750 ms of
  // CPU or more counts as spinning.
  EXPECT_LT(busy * 2, wall) << "the wait spun: " << busy << " ms of CPU in " << wall << " ms";
  MSG msg{};
  // PM_REMOVE takes the kept quit out of the queue so it does not end anything later in the run.
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit request is kept";
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
}  // namespace zuvo::setup
