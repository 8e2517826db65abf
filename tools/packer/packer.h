#pragma once
// Builds a Setup payload from a manifest, writes it in one of its three
// shapes, and reads the output back through the installer's reader.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/payload/payload_format.h"
#include "setup/script/compile_info.h"
#include "setup/script/expected.h"
#include "tools/packer/manifest.h"

namespace zuvo::pack {

enum class PayloadShape { Appended, Media, Volumes };

struct PackOptions {
  PayloadShape shape = PayloadShape::Appended;
  setup::ChunkCoding coding = setup::ChunkCoding::Zlib;
  std::filesystem::path stub;    // Appended: the stub exe; Volumes: copied as Setup.exe when given
  std::filesystem::path output;  // Appended: the Setup exe; Media: the blob (.rc beside it); Volumes: the media folder
  std::filesystem::path codecDll;  // overrides [images] codec
  std::uint64_t volumeSize = 650ull << 20;
  std::uint32_t blockSize = 64 * 1024;
};

struct PackReport {
  std::vector<std::filesystem::path> written;
  std::size_t filesVerified = 0;
  std::uint64_t payloadBytes = 0;
};

// The script the manifest describes, with the data files' sizes and times.
[[nodiscard]] setup::Expected<setup::TCompileInfo> BuildScript(const Manifest& manifest);

[[nodiscard]] setup::Expected<PackReport> Pack(const Manifest& manifest, const PackOptions& options);

}  // namespace zuvo::pack
