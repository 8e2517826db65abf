// setup_texts: writes the product installer's text files in the encoding
// Setup reads them in.
//   setup_texts --language <Language.ini>          the product's language file (GBK)
//   setup_texts --gbk <utf-8 source> <gbk target>  a document re-encoded as GBK
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "setup/script/gbk.h"
#include "setup/script/language_texts.h"
#include "zuvo/utf.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(in)), {});
  if (in && old == bytes) return true;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zuvo;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--language" && argc == 3) {
    auto bytes = setup::ProductLanguageFileBytes();
    if (!bytes) {
      std::fprintf(stderr, "setup_texts: %s\n", bytes.error().message.c_str());
      return 1;
    }
    return WriteIfChanged(argv[2], std::string(bytes->begin(), bytes->end())) ? 0 : 1;
  }
  if (mode == "--gbk" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), {});
    std::u16string text = Utf8ToUtf16(utf8);
    // CRLF line ends, as a Windows document has them.
    std::u16string crlf;
    for (char16_t c : text) {
      if (c == u'\n' && (crlf.empty() || crlf.back() != u'\r')) crlf += u'\r';
      crlf += c;
    }
    auto gbk = setup::Gbk::Encode(crlf);
    if (!in || !gbk) {
      std::fprintf(stderr, "setup_texts: cannot encode %s\n", argv[2]);
      return 1;
    }
    return WriteIfChanged(argv[3], *gbk) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: setup_texts --language <file> | --gbk <utf-8 source> <gbk target>\n");
  return 2;
}
