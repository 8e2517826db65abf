// The chunk codec library Setup loads from TEMP for coding-2 payloads.
// The decoded buffer comes from the process heap so that Setup, built with
// any runtime, can release it with HeapFree(GetProcessHeap(), 0, p).
#include <windows.h>

#include "setup/payload/kelzip_block.h"

namespace {
constexpr std::uint32_t kMaxDecodedBlock = 64u << 20;
}

// Returns 1 when the block decoded, else 0 with *out = NULL and *outLen = 0.
// The 7-Zip plug-in path is not used by this format.
extern "C" int __stdcall unKelzipBuff(const void* in, int inLen, void** out, int* outLen, const char* /*sevenZipPath*/) {
  if (out) *out = nullptr;
  if (outLen) *outLen = 0;
  if (!in || inLen < 0 || !out || !outLen) return 0;
  try {
    const std::span<const std::uint8_t> block(static_cast<const std::uint8_t*>(in), static_cast<std::size_t>(inLen));
    std::uint32_t size = 0;
    if (!zuvo::kelzip::DecodedSize(block, size) || size > kMaxDecodedBlock) return 0;
    void* buffer = ::HeapAlloc(::GetProcessHeap(), 0, size ? size : 1);
    if (!buffer) return 0;
    if (!zuvo::kelzip::DecodeInto(block, std::span<std::uint8_t>(static_cast<std::uint8_t*>(buffer), size))) {
      ::HeapFree(::GetProcessHeap(), 0, buffer);
      return 0;
    }
    *out = buffer;
    *outLen = static_cast<int>(size);
    return 1;
  } catch (...) {
    return 0;
  }
}
