// GBK decoding for the native build (tests, benchmark): glibc's iconv.
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/browser/core/charset.h"

namespace zuvo::browser {

// The result is empty if the CP936 converter cannot be opened.
std::u16string DecodeGbk(std::string_view bytes) {
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::vector<char> buffer(4096);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    // Output is produced in 4096-byte chunks. E2BIG only means the buffer is full, so the loop
    // copies what was produced and calls iconv again.
    std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    std::size_t produced = (buffer.size() - outLeft) / 2;
    for (std::size_t i = 0; i < produced; ++i) {
      // Each pair of output bytes is joined little-endian into one UTF-16 code unit.
      out += char16_t(static_cast<unsigned char>(buffer[2 * i]) | static_cast<unsigned char>(buffer[2 * i + 1]) << 8);
    }
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += char16_t(0xFFFD);  // invalid or truncated sequence: skip one byte
      ++in;
      --inLeft;
      // Resets the converter's shift state before conversion resumes at the byte after the one
      // skipped.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace zuvo::browser
