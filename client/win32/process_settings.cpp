/*
 * Builds the process's start settings. ProgramFolder strips the file name from the executable's
 * path. LoadSettingsFor reads both the portal environment variable and the override file in that
 * folder, either of which may be absent, and passes both to InitSettings to choose between them.
 */
#include "client/win32/process_settings.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "handles.h"
#include "program_path.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::client {

namespace {

std::optional<std::u16string> EnvironmentValue(std::u16string_view name) {
  const std::wstring wideName(name.begin(), name.end());
  // Called with no buffer, this returns the size needed including the terminator; 0 means the
  // variable is not set.
  const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::vector<wchar_t> buffer(size);
  const DWORD n = ::GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
  // n counts characters without the terminator, so n >= size means the value grew between the two
  // calls.
  if (n == 0 || n >= size) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), n);
}

// The start of a small UTF-8 text file; only its first line is used.
std::optional<std::u16string> SmallTextFile(const std::u16string& path) {
  const std::wstring widePath(path.begin(), path.end());
  UniqueKernelHandle file(::CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  // Only the first 4096 bytes are read; anything after that is cut off.
  char bytes[4096];
  DWORD read = 0;
  if (!::ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr)) return std::nullopt;
  std::string_view text(bytes, read);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return Utf8ToUtf16(text);
}

}  // namespace

std::u16string ProgramFolder() {
  const std::u16string path = FromWide(ProgramFilePath());
  const size_t slash = path.find_last_of(u"\\/");
  // A path with no separator is returned whole. For example, "C:\Games\zuvo.exe" gives "C:\Games",
  // and "C:\zuvo.exe" gives "C:", which the next line turns into "C:\".
  if (slash == std::u16string::npos) return path;
  std::u16string folder = path.substr(0, slash);
  if (folder.size() == 2 && folder[1] == u':') folder.push_back(u'\\');  // drive root keeps its "\"
  return folder;
}

Settings LoadProcessSettings() { return LoadSettingsFor(ProgramFolder()); }

Settings LoadSettingsFor(const std::u16string& folder) {
  const auto env = EnvironmentValue(kPortalEnvVariable);
  // Read even with the variable set: an unusable value falls back to the file.
  const auto file = SmallTextFile(ProgramFolderWithSlash(folder) + std::u16string(kPortalOverrideFile));
  // The views point into env and file, which stay alive until InitSettings returns.
  std::optional<std::u16string_view> envView, fileView;
  if (env) envView = *env;
  if (file) fileView = *file;
  return InitSettings(folder, envView, fileView);
}

}  // namespace zuvo::client
