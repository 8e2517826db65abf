// uninstall_log_dump LOG: the header and every record, one UTF-8 line each:
//   product <name>
//   key <Uninstall key name>
//   folder <path>             (kind 1)
//   file <flags hex> <path>   (kind 0)
//   reg <key path>|<value name>
// Exit 1 when the log cannot be read or is damaged (the reason on stderr).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "setup/script/uninstall_log.h"
#include "zuvo/utf.h"

int main(int argc, char** argv) {
  using namespace zuvo;
  if (argc != 2) {
    std::fprintf(stderr, "usage: uninstall_log_dump LOG\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  const auto log = setup::DecodeUninstallLog(bytes);
  if (!log) {
    std::fprintf(stderr, "%s\n", log.error().message.c_str());
    return 1;
  }
  std::printf("product %s\nkey %s\n", Utf16ToUtf8(log->productName).c_str(), Utf16ToUtf8(log->keyName).c_str());
  for (const auto& f : log->files) {
    if (f.kind == setup::kUnsKindFolder)
      std::printf("folder %s\n", Utf16ToUtf8(f.path).c_str());
    else
      std::printf("file %04x %s\n", f.flags, Utf16ToUtf8(f.path).c_str());
  }
  for (const auto& r : log->regValues)
    std::printf("reg %s|%s\n", Utf16ToUtf8(r.keyPath).c_str(), Utf16ToUtf8(r.valueName).c_str());
  return 0;
}
