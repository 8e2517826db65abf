// wizard_probe: what the end-to-end cases read of Setup's windows (run in the
// same Wine prefix). Output is UTF-8, one JSON object a line.
//   wizard_probe list <title>              the visible top-level window with that title and
//                                          every control in it: class, id, text, visible,
//                                          enabled, checked, screen rectangle
//   wizard_probe settext <title> <id> <t>  WM_SETTEXT to the visible control with that id
//   wizard_probe windows                   every visible top-level window: title and class
//   wizard_probe close <title>             the window's close command (WM_SYSCOMMAND SC_CLOSE,
//                                          as the caption's close button sends it)
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Json(const std::wstring& w) {
  std::string out = "\"";
  for (char c : Utf8(w)) {
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (static_cast<unsigned char>(c) < 0x20) out += ' ';
    else out += c;
  }
  return out + "\"";
}

void Print(const std::string& line) {
  DWORD written = 0;
  const std::string text = line + "\n";
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring Text(HWND w) {
  const LRESULT n = ::SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  ::SendMessageW(w, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[128] = {};
  ::GetClassNameW(w, name, 128);
  return name;
}

struct Find {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<Find*>(p);
  if (::IsWindowVisible(w) && Text(w) == f->title) {
    f->found = w;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK Collect(HWND w, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}

std::string Describe(HWND w) {
  RECT r;
  ::GetWindowRect(w, &r);
  const std::wstring cls = ClassOf(w);
  int checked = -1;
  if (_wcsicmp(cls.c_str(), L"Button") == 0) checked = static_cast<int>(::SendMessageW(w, BM_GETCHECK, 0, 0));
  return "{\"class\":" + Json(cls) + ",\"id\":" + std::to_string(::GetDlgCtrlID(w)) + ",\"text\":" + Json(Text(w)) +
         ",\"visible\":" + (::IsWindowVisible(w) ? "true" : "false") + ",\"enabled\":" + (::IsWindowEnabled(w) ? "true" : "false") +
         ",\"checked\":" + std::to_string(checked) + ",\"rect\":[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + "]}";
}

BOOL CALLBACK ListTop(HWND w, LPARAM) {
  if (::IsWindowVisible(w)) Print("{\"title\":" + Json(Text(w)) + ",\"class\":" + Json(ClassOf(w)) + "}");
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"windows") {
    ::EnumWindows(ListTop, 0);
    return 0;
  }
  if (argc < 3) return 2;
  Find find{argv[2]};
  ::EnumWindows(FindTop, reinterpret_cast<LPARAM>(&find));
  if (!find.found) return 1;
  std::vector<HWND> all{find.found};
  ::EnumChildWindows(find.found, Collect, reinterpret_cast<LPARAM>(&all));
  if (mode == L"list") {
    for (HWND w : all) Print(Describe(w));
    return 0;
  }
  if (mode == L"close") return ::PostMessageW(find.found, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  if (mode == L"settext" && argc == 5) {
    const int id = _wtoi(argv[3]);
    for (HWND w : all)
      if (w != find.found && ::GetDlgCtrlID(w) == id && ::IsWindowVisible(w)) {
        ::SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
        return 0;
      }
    return 1;
  }
  return 2;
}
