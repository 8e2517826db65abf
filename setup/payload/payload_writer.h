#pragma once
// Writes payloads in the layout payload_format.h describes, in its three
// shapes: appended to a stub exe, a "MEDIA" resource blob, and "_Setup.dat"
// with volume files. The packer uses it; the tests read its output back.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "setup/payload/payload_format.h"

namespace zuvo::setup {

// Coding 2: the chunk codec's encoder (the library on the packer's side).
using BlockEncoder = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> block)>;

struct PayloadWriterOptions {
  ChunkCoding coding = ChunkCoding::Zlib;
  std::uint32_t blockSize = 64 * 1024;  // raw bytes per block: the progress step
  int zlibLevel = 6;
  BlockEncoder codecEncoder;  // required for ChunkCoding::Codec
};

struct PayloadFile {
  std::uint32_t id = 0;
  std::span<const std::uint8_t> data;  // owned by the caller
  bool setupTime = false;              // kinds 2-4: written first, so they lie in volume 1
};

struct PayloadParts {
  std::vector<std::uint8_t> script;
  std::vector<std::uint8_t> codecImage;
  std::vector<std::uint8_t> sevenZipImage;
  std::vector<std::uint8_t> mediaImage;
  std::vector<std::uint8_t> uninstallerImage;
  std::vector<PayloadFile> files;  // every data-carrying entry, in file-list order
};

// stub + 16 filler bytes + chunk data + index + trailer.
std::vector<std::uint8_t> WriteAppendedPayload(std::span<const std::uint8_t> stub, const PayloadParts& parts,
                                               const PayloadWriterOptions& options);

// chunk data from offset 0 + index + trailer: the "MEDIA" resource's bytes.
std::vector<std::uint8_t> WriteMediaBlob(const PayloadParts& parts, const PayloadWriterOptions& options);

struct VolumePayload {
  std::vector<std::uint8_t> setupDat;             // index + trailer
  std::vector<std::vector<std::uint8_t>> volumes;  // Data\_0001.dat, ...
};

// Volumes are filled up to volumeSize; a block is never split, so a file
// continues in the next volume under a new record. Setup-time files all go
// to volume 1, which may grow past volumeSize to hold them, and so may any
// volume whose single block is larger than volumeSize.
VolumePayload WriteVolumePayload(const PayloadParts& parts, const PayloadWriterOptions& options,
                                 std::uint64_t volumeSize);

}  // namespace zuvo::setup
