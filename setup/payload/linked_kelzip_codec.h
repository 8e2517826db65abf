#pragma once
// The codec linked in directly (packer verification, tests), as the payload
// reader's ICodec. Setup itself binds the DLL's "unKelzipBuff" instead.
#include "setup/payload/chunk_decoder.h"
#include "setup/payload/kelzip_block.h"
#include "setup/payload/payload_error.h"

namespace zuvo::kelzip {

class LinkedKelzipCodec final : public setup::ICodec {
 public:
  void Decode(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out) override {
    if (!kelzip::Decode(block, setup::kMaxBlockSize, out)) throw setup::PayloadError("a coded block is corrupt");
  }
};

}  // namespace zuvo::kelzip
