// Native GBK conversion through iconv's "CP936" (glibc's "GBK" differs from
// Windows' code page 936 on a few bytes; CP936 matches it, 0x80 = U+20AC).
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "setup/script/gbk.h"

namespace zuvo::setup::Gbk {
namespace {

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (Valid()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts all of `in`; false on any byte sequence the converter refuses.
bool Convert(const IconvHandle& cd, const char* in, std::size_t inLen, std::string& out) {
  iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  out.assign(inLen * 2 + 16, '\0');
  char* inPtr = const_cast<char*>(in);
  std::size_t inLeft = inLen;
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    const std::size_t rc = iconv(cd.Get(), &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc != static_cast<std::size_t>(-1)) {
      // iconv counts irreversible conversions in rc; any such means a
      // substitute was written, which we refuse.
      if (rc != 0) return false;
      continue;
    }
    if (errno != E2BIG) return false;  // EILSEQ or EINVAL (cut sequence)
    const std::size_t used = static_cast<std::size_t>(outPtr - out.data());
    out.resize(out.size() * 2);
    outPtr = out.data() + used;
    outLeft = out.size() - used;
  }
  out.resize(static_cast<std::size_t>(outPtr - out.data()));
  return true;
}

}  // namespace

Expected<std::u16string> Decode(std::string_view gbk) {
  if (gbk.empty()) return std::u16string();
  // Opening a converter costs far more than a short conversion: keep one per thread.
  thread_local const IconvHandle cd("UTF-16LE", "CP936");
  if (!cd.Valid()) return FormatError{"the GBK (code page 936) converter is not available"};
  std::string raw;
  if (!Convert(cd, gbk.data(), gbk.size(), raw)) return FormatError{"the text is not valid GBK (code page 936)"};
  std::u16string out(raw.size() / 2, u'\0');
  std::memcpy(out.data(), raw.data(), out.size() * 2);
  return out;
}

Expected<std::string> Encode(std::u16string_view text) {
  if (text.empty()) return std::string();
  thread_local const IconvHandle cd("CP936", "UTF-16LE");
  if (!cd.Valid()) return FormatError{"the GBK (code page 936) converter is not available"};
  std::string out;
  if (!Convert(cd, reinterpret_cast<const char*>(text.data()), text.size() * 2, out))
    return FormatError{"the text holds a character that GBK (code page 936) cannot hold"};
  return out;
}

}  // namespace zuvo::setup::Gbk
