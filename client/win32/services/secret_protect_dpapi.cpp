/*
 * Seals and opens strings with the Windows data-protection API for the current user, with prompts
 * forbidden. Both directions wrap the input in a DATA_BLOB and hand the API's output to Take,
 * which copies it out, wipes it and frees the system buffer.
 */
#include "client/win32/services/secret_protect_dpapi.h"

#include <windows.h>
#include <wincrypt.h>

namespace zuvo::client {

namespace {
// A failed call yields nullopt and leaves out untouched.
std::optional<std::string> Take(BOOL ok, DATA_BLOB& out) {
  if (!ok) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
  ::SecureZeroMemory(out.pbData, out.cbData);
  ::LocalFree(out.pbData);
  return bytes;
}
DATA_BLOB In(const std::string& bytes) {
  return DATA_BLOB{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}
}  // namespace

std::optional<std::string> DpapiProtector::Protect(const std::string& plain) {
  DATA_BLOB in = In(plain), out{};
  return Take(::CryptProtectData(&in, L"Zuvo", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out), out);
}

std::optional<std::string> DpapiProtector::Unprotect(const std::string& blob) {
  DATA_BLOB in = In(blob), out{};
  return Take(::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out), out);
}

}  // namespace zuvo::client
