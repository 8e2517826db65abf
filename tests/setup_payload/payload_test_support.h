#pragma once
// Helpers for the payload tests: reading every file back from each shape.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "setup/payload/linked_kelzip_codec.h"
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
  return PayloadIndex::Read(source, set.useVolumes ? PayloadSourceKind::SetupDat : PayloadSourceKind::MediaResource);
}

// A minimal 32-bit PE image: 0x200 bytes of headers and one section of
// sectionSize bytes (filled with `fill`) right behind them; nothing else.
inline Bytes MinimalPe(std::uint32_t sectionSize = 0x400, std::uint8_t fill = 0) {
  Bytes pe(0x200 + sectionSize, 0);
  std::fill(pe.begin() + 0x200, pe.end(), fill);
  auto u16 = [&](std::size_t at, std::uint16_t v) { pe[at] = std::uint8_t(v), pe[at + 1] = std::uint8_t(v >> 8); };
  pe[0] = 'M', pe[1] = 'Z';
  StoreU32(&pe[0x3C], 0x80);
  pe[0x80] = 'P', pe[0x81] = 'E';
  u16(0x84, 0x14C);        // i386
  u16(0x86, 1);            // one section
  u16(0x94, 0xE0);         // optional header size
  u16(0x98, 0x10B);        // PE32
  StoreU32(&pe[0x98 + 60], 0x200);  // SizeOfHeaders
  StoreU32(&pe[0x98 + 92], 16);     // data directories
  const std::size_t section = 0x98 + 0xE0;
  std::copy_n(".text", 5, pe.begin() + section);
  StoreU32(&pe[section + 16], sectionSize);
  StoreU32(&pe[section + 20], 0x200);
  return pe;
}

}  // namespace zuvo::setup::testing
