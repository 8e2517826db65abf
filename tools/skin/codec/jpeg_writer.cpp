/*
 * Encodes an RGBA image to JPEG entirely in memory: stb_image_write calls the sink lambda with
 * each piece it emits, and the lambda appends that piece to the byte vector passed as its context.
 */
#include "tools/skin/codec/jpeg_writer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace skin {

Bytes EncodeJpeg(const Image& image, int quality) {
  Bytes out;
  const auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  stbi_write_jpg_to_func(sink, &out, image.width, image.height, 4, image.pixels.data(), quality);
  return out;
}

}  // namespace skin
