/*
 * Finds the portal base for a program folder from two sources, the environment variable and an
 * override file in that folder, and hands both to PortalOverride. Each source is passed on as a
 * view only when it could be read. When PortalOverride yields nothing, the built-in default base
 * is used.
 */
#include "common/win32/portal_source.h"

#include <windows.h>

#include <vector>

#include "common/win32/handles.h"
#include "zuvo/portal_override.h"
#include "zuvo/utf.h"

namespace zuvo {

std::optional<std::u16string> PortalEnvironmentValue() {
  const std::wstring name(kPortalEnvVariable.begin(), kPortalEnvVariable.end());
  // Called with no buffer, this returns the length the value needs including its terminator; 0
  // means the variable is not set.
  const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::vector<wchar_t> buffer(size);
  const DWORD n = ::GetEnvironmentVariableW(name.c_str(), buffer.data(), size);
  // The second call returns the length without the terminator, so a 20-character value gives size
  // 21 and n 20. An n of size or more means the value grew between the two calls.
  if (n == 0 || n >= size) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), n);
}

// Only the first line is used, so the start of a small UTF-8 file is enough.
std::optional<std::u16string> PortalFileText(const std::u16string& folderWithSlash) {
  const std::u16string path = folderWithSlash + std::u16string(kPortalOverrideFile);
  const std::wstring widePath(path.begin(), path.end());
  UniqueKernelHandle file(::CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  char bytes[4096];
  DWORD read = 0;
  // One read of at most 4096 bytes; a larger file is cut there.
  if (!::ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr)) return std::nullopt;
  std::string_view text(bytes, read);
  // Drops a UTF-8 byte-order mark so it does not reach the converted text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return Utf8ToUtf16(text);
}

std::u16string PortalBaseFor(const std::u16string& folderWithSlash) {
  const auto env = PortalEnvironmentValue();
  // Read even with the variable set: an unusable value falls back to the file.
  const auto file = PortalFileText(folderWithSlash);
  std::optional<std::u16string_view> envView, fileView;
  if (env) envView = *env;
  if (file) fileView = *file;
  return PortalOverride(envView, fileView).value_or(std::u16string(kDefaultBaseUrl));
}

}  // namespace zuvo
