#pragma once
// Helpers for the payload tests: reading every file back from each shape.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "components/kelzip/kelzip_payload_codec.h"
#include "setup/payload/chunk_decoder.h"
#include "setup/payload/payload_index.h"
#include "setup/payload/payload_writer.h"

namespace zuvo::setup::testing {

using Bytes = std::vector<std::uint8_t>;

// Deterministic mixed content: runs of text and of pseudo-random bytes.
inline Bytes MixedBytes(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  std::uint32_t x = seed * 2654435761u + 1;
  static const char kText[] = "The quick brown fox installs the game. ";
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1664525u + 1013904223u;
    out[i] = ((i / 4096) % 2) ? std::uint8_t(x >> 24) : std::uint8_t(kText[i % (sizeof kText - 1)]);
  }
  return out;
}

// A whole payload in one of its three shapes, held in memory.
struct PayloadImageSet {
  Bytes single;                // appended exe or "MEDIA" blob
  VolumePayload volumes;       // "_Setup.dat" mode
  bool useVolumes = false;
};

// Reads the file of `id` back through the reader.
inline Bytes ReadBack(const PayloadImageSet& set, const PayloadIndex& index, std::uint32_t id,
                      ProgressCounter* progress = nullptr) {
  kelzip::LinkedKelzipCodec codec;
  ChunkDecoder decoder(index.Coding(), &codec);
  Bytes out;
  VectorSink sink(out);
  const std::vector<ChunkRecord> records = index.ChunksOf(id);
  if (set.useVolumes) {
    VolumeChunkSources sources([&](std::uint32_t volume) -> std::unique_ptr<ByteSource> {
      if (volume > set.volumes.volumes.size()) throw PayloadError("missing volume");
      return std::make_unique<MemorySource>(set.volumes.volumes[volume - 1]);
    });
    decoder.DecodeFile(records, sources, sink, progress);
  } else {
    MemorySource source(set.single);
    SingleChunkSource sources(source);
    decoder.DecodeFile(records, sources, sink, progress);
  }
  return out;
}

inline PayloadIndex ReadIndex(const PayloadImageSet& set) {
  MemorySource source(set.useVolumes ? set.volumes.setupDat : set.single);
  return PayloadIndex::Read(source);
}

}  // namespace zuvo::setup::testing
