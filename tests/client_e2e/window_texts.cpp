// window_texts.exe <title>: the texts a user reads in the visible top-level
// windows of that title (UTF-8, one line each): "window <class>" and then
// "text <class> <text>" for each visible child with a text. The end-to-end
// runs read message boxes with it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& s) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Text(HWND w) {
  wchar_t buffer[1024] = {};
  ::GetWindowTextW(w, buffer, 1024);
  return buffer;
}

std::wstring ClassOf(HWND w) {
  wchar_t buffer[256] = {};
  ::GetClassNameW(w, buffer, 256);
  return buffer;
}

BOOL CALLBACK EachChild(HWND child, LPARAM) {
  if (!::IsWindowVisible(child)) return TRUE;
  const std::wstring text = Text(child);
  if (!text.empty()) std::printf("text %s %s\n", Utf8(ClassOf(child)).c_str(), Utf8(text).c_str());
  return TRUE;
}

BOOL CALLBACK EachTop(HWND top, LPARAM title) {
  if (!::IsWindowVisible(top) || Text(top) != reinterpret_cast<const wchar_t*>(title)) return TRUE;
  std::printf("window %s\n", Utf8(ClassOf(top)).c_str());
  ::EnumChildWindows(top, &EachChild, 0);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  ::EnumWindows(&EachTop, reinterpret_cast<LPARAM>(argv[1]));
  return 0;
}
