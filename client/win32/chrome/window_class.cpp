/*
 * Registers window classes at most once per process, remembering each successfully registered name
 * in a static set.
 */
#include "client/win32/chrome/window_class.h"

#include <set>
#include <string>

namespace zuvo::client {

bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, const wchar_t* cursor, HBRUSH background) {
  static std::set<std::wstring> registered;  // UI thread only
  if (registered.count(name) != 0) return true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = cursor != nullptr ? ::LoadCursorW(nullptr, cursor) : nullptr;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  // A failed registration is not recorded, so a later call will try again.
  if (::RegisterClassW(&wc) == 0) return false;
  registered.insert(name);
  return true;
}

}  // namespace zuvo::client
