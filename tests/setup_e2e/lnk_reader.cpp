// lnk_reader LINK...: prints each shell link's fields as UTF-8 lines
// (path, target, arguments, workdir, icon, index), read through IShellLinkW.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

namespace {

// Converts to UTF-8 and writes the raw bytes straight to the standard output handle with
// WriteFile, so characters outside the console code page come through intact.
void Print(const std::wstring& line) {
  const std::wstring text = line + L"\n";
  // The first call, with a null buffer, only measures the UTF-8 length; the second call fills the
  // sized string.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(n, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  DWORD wrote = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Each link that fails to open adds to this count and prints an error line; later links are
  // still read, and any failure makes the exit code 1.
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // The short-circuit stops at the first failing step, and whichever interfaces were obtained
    // are released after the branch.
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
        FAILED(file->Load(argv[i], STGM_READ))) {
      Print(std::wstring(L"error=") + argv[i]);
      ++failures;
    } else {
      wchar_t buffer[MAX_PATH * 2] = {};
      int index = 0;
      Print(std::wstring(L"path=") + argv[i]);
      // The item list, as the shell resolves it: Wine keeps GetPath's text in
      // the ANSI code page, which cannot hold 盒子 under 1252.
      LPITEMIDLIST items = nullptr;
      if (SUCCEEDED(link->GetIDList(&items)) && items) {
        ::SHGetPathFromIDListW(items, buffer);
        ::CoTaskMemFree(items);
      }
      Print(std::wstring(L"target=") + buffer);
      // Cleared before each getter so a call that writes nothing prints an empty field, not the
      // previous field's text.
      buffer[0] = 0;
      link->GetArguments(buffer, MAX_PATH * 2);
      Print(std::wstring(L"arguments=") + buffer);
      buffer[0] = 0;
      link->GetWorkingDirectory(buffer, MAX_PATH * 2);
      Print(std::wstring(L"workdir=") + buffer);
      buffer[0] = 0;
      link->GetIconLocation(buffer, MAX_PATH * 2, &index);
      Print(std::wstring(L"icon=") + buffer);
      // The icon index filled by GetIconLocation; it stays 0 if that call does not set it.
      Print(L"index=" + std::to_wstring(index));
      buffer[0] = 0;
      link->GetDescription(buffer, MAX_PATH * 2);
      Print(std::wstring(L"description=") + buffer);
    }
    if (file) file->Release();
    if (link) link->Release();
  }
  ::CoUninitialize();
  return failures ? 1 : 0;
}
