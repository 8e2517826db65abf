#include "client/win32/services/cdecl_caller.h"

#include "zuvo/app_error.h"

namespace zuvo::client {

namespace {

constexpr const char* kSource = "cCDECL";

// Every export is called through a 16-argument cdecl signature: the caller
// clears the stack, so the zero-filled extra arguments do no harm to an export
// that takes fewer. This holds for the 32-bit cdecl convention only.
using Cdecl16 = std::int32_t(__cdecl*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t);
static_assert(sizeof(void*) == 4, "cCDECL passes pointers as 32-bit arguments");

HMODULE LoadByPath(std::u16string_view path) {
  const std::wstring wide(reinterpret_cast<const wchar_t*>(path.data()), path.size());
  // The ANSI loader, as the library path has always been passed; a path the
  // ANSI code page cannot spell (Chinese folder on a Western system) goes
  // through the wide loader instead of failing.
  BOOL lossy = FALSE;
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
  if (size > 0 && !lossy) {
    std::string ansi(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, ansi.data(), size, nullptr, &lossy);
    if (!lossy) return ::LoadLibraryA(ansi.c_str());
  }
  return ::LoadLibraryW(wide.c_str());
}

}  // namespace

cCDECL::cCDECL(ProcResolver resolver) : resolver_(resolver) {}

cCDECL::~cCDECL() = default;

bool cCDECL::DllLoad(std::u16string_view sName) {
  HMODULE loaded = LoadByPath(sName);
  if (loaded == nullptr) return false;
  if (module_ != nullptr) ::FreeLibrary(module_);
  module_ = loaded;
  newLibrary_ = true;
  return true;
}

bool cCDECL::DllUnload() {
  if (module_ == nullptr) return false;
  const bool freed = ::FreeLibrary(module_) != FALSE;
  module_ = nullptr;
  lastAddress_ = nullptr;
  lastName_.clear();
  return freed;
}

std::int32_t cCDECL::CallFuncArgs(std::string_view name, std::span<const std::int32_t> args) {
  if (module_ == nullptr) throw AppException(kAppErrorBase + 0, kSource, "DLL not loaded");
  if (newLibrary_ || name != lastName_ || lastAddress_ == nullptr) {
    const std::string ansiName(name);
    FARPROC address = resolver_(module_, ansiName.c_str());
    if (address == nullptr)
      throw AppException(kAppErrorBase + 1, kSource, "Failed to locate function: " + ansiName);
    lastName_ = ansiName;
    lastAddress_ = address;
    newLibrary_ = false;
  }
  if (args.size() > kMaxArguments) throw AppException(kAppErrorBase + 2, kSource, "Too many parameters");

  std::int32_t a[kMaxArguments] = {};
  for (std::size_t i = 0; i < args.size(); ++i) a[i] = args[i];
  const auto function = reinterpret_cast<Cdecl16>(reinterpret_cast<void*>(lastAddress_));
  ::SetLastError(0);
  const std::int32_t result =
      function(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]);
  lastError_ = static_cast<std::int32_t>(::GetLastError());
  return result;
}

}  // namespace zuvo::client
