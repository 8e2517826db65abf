// zuvo_pack: writes a Setup payload from a manifest (see README.md).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/packer/packer.h"

namespace {

// Printed for a missing manifest, shape or output, a missing stub with the appended shape, and any
// bad option.
constexpr char kUsage[] =
    "usage: zuvo_pack MANIFEST --shape appended|media|volumes --out PATH\n"
    "                 [--stub EXE] [--coding stored|zlib|codec] [--codec-dll DLL]\n"
    "                 [--volume-size BYTES] [--block-size BYTES] [--headless]\n";

// Accepts only digits, at most 15 of them. The largest, 10^15 − 1, fits easily in 64 bits, so
// stoull cannot throw. Zero and an empty string are refused.
bool ParseSize(const std::string& text, std::uint64_t& out) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoull(text);
  return out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zuvo;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  pack::PackOptions options;
  std::string manifestPath = argv[1];
  bool haveShape = false;
  pack::ManifestOptions manifestOptions;
  // Options start after the manifest path. --headless is the only flag without a value, and every
  // other option takes the next argument.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      manifestOptions.headless = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "zuvo_pack: %s needs a value\n%s", arg.c_str(), kUsage);
      return 2;
    }
    const std::string value = argv[++i];
    std::uint64_t n = 0;
    // An unknown shape clears haveShape, so the usage check below rejects it even if an earlier
    // --shape was valid.
    if (arg == "--shape") {
      haveShape = true;
      if (value == "appended") options.shape = pack::PayloadShape::Appended;
      else if (value == "media") options.shape = pack::PayloadShape::Media;
      else if (value == "volumes") options.shape = pack::PayloadShape::Volumes;
      else haveShape = false;
    } else if (arg == "--coding") {
      if (value == "stored") options.coding = setup::ChunkCoding::Stored;
      else if (value == "zlib") options.coding = setup::ChunkCoding::Zlib;
      else if (value == "codec") options.coding = setup::ChunkCoding::Codec;
      else {
        std::fprintf(stderr, "zuvo_pack: unknown coding \"%s\"\n", value.c_str());
        return 2;
      }
    } else if (arg == "--out") {
      options.output = value;
    } else if (arg == "--stub") {
      options.stub = value;
    } else if (arg == "--codec-dll") {
      options.codecDll = value;
    } else if (arg == "--volume-size" && ParseSize(value, n)) {
      options.volumeSize = n;
    } else if (arg == "--block-size" && ParseSize(value, n) && n <= (64u << 20)) {
      options.blockSize = static_cast<std::uint32_t>(n);
    } else {
      std::fprintf(stderr, "zuvo_pack: bad option %s %s\n%s", arg.c_str(), value.c_str(), kUsage);
      return 2;
    }
  }
  // Exit code 2 means bad usage; 1 means the manifest could not be read, parsed or packed.
  if (!haveShape || options.output.empty() || (options.shape == pack::PayloadShape::Appended && options.stub.empty())) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  std::ifstream in(manifestPath, std::ios::binary);
  // Requires a regular file as well as an open stream, so a folder path is reported as unreadable.
  if (!std::filesystem::is_regular_file(manifestPath, ec) || !in) {
    std::fprintf(stderr, "zuvo_pack: cannot read %s\n", manifestPath.c_str());
    return 1;
  }
  const std::string text(std::istreambuf_iterator<char>(in), {});
  // ParseManifest is given the manifest's absolute parent folder along with its text.
  auto manifest = pack::ParseManifest(text, std::filesystem::absolute(manifestPath).parent_path(), manifestOptions);
  if (!manifest) {
    std::fprintf(stderr, "zuvo_pack: %s: %s\n", manifestPath.c_str(), manifest.error().message.c_str());
    return 1;
  }
  auto report = pack::Pack(*manifest, options);
  if (!report) {
    std::fprintf(stderr, "zuvo_pack: %s:\n%s\n", manifestPath.c_str(), report.error().message.c_str());
    return 1;
  }
  // Lists each file Pack wrote, then the payload size and how many files were read back through
  // the reader.
  for (const auto& path : report->written) std::printf("wrote %s\n", path.string().c_str());
  std::printf("payload %llu bytes; verified %zu files through the reader\n",
              static_cast<unsigned long long>(report->payloadBytes), report->filesVerified);
  return 0;
}
