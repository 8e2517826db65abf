#pragma once
// cCDECL: binds a library at run time and calls its exports by name with the
// cdecl convention, passing 0 to 16 32-bit integer arguments. It remembers the
// export it resolved last (a one-entry cache, dropped when a new library is
// loaded) and the thread's last-error code after each call.
// Failures raise zuvo::AppException with source "cCDECL":
//   0x80040000 "DLL not loaded", 0x80040001 "Failed to locate function: <name>",
//   0x80040002 "Too many parameters".
#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::client {

class cCDECL {
 public:
  using ProcResolver = FARPROC(WINAPI*)(HMODULE, LPCSTR);
  static constexpr std::size_t kMaxArguments = 16;

  // The resolver is GetProcAddress; tests hand in one that counts.
  explicit cCDECL(ProcResolver resolver = &::GetProcAddress);
  ~cCDECL();  // leaves the library loaded: the owner calls DllUnload first
  cCDECL(const cCDECL&) = delete;
  cCDECL& operator=(const cCDECL&) = delete;

  // Loads the library file. A library loaded before is released once the new
  // one is in place.
  [[nodiscard]] bool DllLoad(std::u16string_view sName);
  // Frees the loaded library; false when none is loaded or the system kept it.
  bool DllUnload();
  bool IsLoaded() const { return module_ != nullptr; }

  std::int32_t CallFuncArgs(std::string_view name, std::span<const std::int32_t> args);
  template <typename... Args>
  std::int32_t CallFunc(std::string_view name, Args... args) {
    const std::array<std::int32_t, sizeof...(Args)> values{static_cast<std::int32_t>(args)...};
    return CallFuncArgs(name, values);
  }

  std::int32_t LastError() const { return lastError_; }

 private:
  ProcResolver resolver_;
  HMODULE module_ = nullptr;
  bool newLibrary_ = false;
  std::string lastName_;
  FARPROC lastAddress_ = nullptr;
  std::int32_t lastError_ = 0;
};

// Pointers and handles travel through CallFunc as 32-bit values (i686).
template <typename T>
std::int32_t AsArgument(T* pointer) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(pointer));
}

}  // namespace zuvo::client
