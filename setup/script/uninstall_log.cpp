// Uninstall log encoding and decoding (layout in uninstall_log.h).
#include "setup/script/uninstall_log.h"

#include <zlib.h>

#include <algorithm>

#include "setup/script/byte_io.h"
#include "setup/script/gbk.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// 256 << 20 is 256 MiB. This caps the inflated body, not the compressed input.
constexpr std::size_t kMaxBody = 256u << 20;  // a log inflating beyond this is refused
// Header positions: two 256-byte short strings, then the offset/size/count words from 512.
constexpr std::size_t kProductNameAt = 0;
constexpr std::size_t kKeyNameAt = 256;
constexpr std::size_t kWordsAt = 512;
// One length byte leaves room for at most 255 text bytes in each 256-byte slot.
constexpr std::size_t kShortStringBytes = 255;

FormatError Damaged(const std::string& detail) { return FormatError{"damaged uninstall log: " + detail}; }

// The caller's buffer must hold at + 256 bytes. The encoder cuts the text at the last whole
// character within 255 bytes, so only unencodable text fails.
Status PutShortString(std::vector<std::uint8_t>& out, std::size_t at, std::u16string_view text, const char* what) {
  auto gbk = Gbk::EncodeTruncated(text, kShortStringBytes);
  if (!gbk) return FormatError{std::string("uninstall log ") + what + " \"" + Utf16ToUtf8(text) + "\": " + gbk.error().message};
  out[at] = static_cast<std::uint8_t>(gbk->size());
  std::copy(gbk->begin(), gbk->end(), out.begin() + static_cast<std::ptrdiff_t>(at + 1));
  return Ok();
}

Expected<std::u16string> GetShortString(std::span<const std::uint8_t> bytes, std::size_t at, const char* what) {
  // n is at most 255, so with the caller's 548-byte minimum the read stays inside the header slot.
  const std::size_t n = bytes[at];
  auto text = Gbk::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 1), n));
  if (!text) return Damaged(std::string("the ") + what + " is not valid GBK");
  return std::move(text).value();
}

// Inflates one whole zlib stream, refusing output beyond kMaxBody.
Expected<std::vector<std::uint8_t>> InflateBody(std::span<const std::uint8_t> in) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return Damaged("cannot start zlib");
  std::vector<std::uint8_t> out;
  std::size_t used = 0;
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (used == out.size()) {
      if (out.size() >= kMaxBody) {
        inflateEnd(&zs);
        return Damaged("the body inflates beyond " + std::to_string(kMaxBody >> 20) + " MiB");
      }
      out.resize(std::min(kMaxBody, std::max<std::size_t>(4096, out.size() * 2)));
    }
    zs.next_out = out.data() + used;
    zs.avail_out = static_cast<uInt>(out.size() - used);
    rc = inflate(&zs, Z_NO_FLUSH);
    used = out.size() - zs.avail_out;
    // Z_BUF_ERROR with output space left means the input ran out before the end, so the loop stops
    // and the body counts as cut short.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) rc = Z_OK;  // only the output was full
  }
  // The stream must end and consume every input byte, so trailing bytes after a complete stream
  // are refused.
  const bool ended = rc == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  if (!ended) return Damaged(rc == Z_STREAM_END ? "bytes follow the compressed body" : "the compressed body is cut short or corrupt");
  out.resize(used);
  return out;
}

}  // namespace

// Encoding with the same 255-byte cut and decoding again yields exactly what DecodeUninstallLog
// would return for this name.
Expected<std::u16string> HeaderNameAsStored(std::u16string_view name) {
  auto gbk = Gbk::EncodeTruncated(name, kShortStringBytes);
  if (!gbk) return gbk.error();
  return Gbk::Decode(*gbk);
}

Expected<std::vector<std::uint8_t>> EncodeUninstallLog(const UninstallLog& log) {
  // 548 − 4 = 544 bytes: both names and the eight list words. The body length word is appended
  // separately.
  std::vector<std::uint8_t> header(kUninstallLogHeaderSize - 4, 0);
  if (auto st = PutShortString(header, kProductNameAt, log.productName, "product name"); !st) return st.error();
  if (auto st = PutShortString(header, kKeyNameAt, log.keyName, "Uninstall key name"); !st) return st.error();

  ByteWriter body;
  // Body offsets count from the body's start, so the file list always begins at 0.
  const std::size_t filesAt = body.Size();
  for (const auto& f : log.files) {
    if (auto st = body.LString(f.path); !st) return FormatError{"uninstall log path \"" + Utf16ToUtf8(f.path) + "\": " + st.error().message};
    body.U8(f.kind);
    body.U16(f.flags);
  }
  const std::size_t regAt = body.Size();
  for (const auto& r : log.regValues) {
    if (auto st = body.LString(r.keyPath); !st) return FormatError{"uninstall log key \"" + Utf16ToUtf8(r.keyPath) + "\": " + st.error().message};
    if (auto st = body.LString(r.valueName); !st)
      return FormatError{"uninstall log value \"" + Utf16ToUtf8(r.valueName) + "\": " + st.error().message};
  }
  const std::size_t extraAt = body.Size();
  body.Bytes(std::span<const std::uint8_t>(log.extra));
  const std::size_t end = body.Size();
  // The header words are 32-bit, so sizes and counts beyond that range are refused before
  // compressing.
  if (end > 0xFFFFFFFFu || log.files.size() > 0xFFFFFFFFu || log.regValues.size() > 0xFFFFFFFFu)
    return FormatError{"the uninstall log is larger than 4 GiB"};

  // compressBound gives the worst-case output size. The buffer is then shrunk to what compress2
  // reported.
  uLongf packedSize = compressBound(static_cast<uLong>(end));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, body.Data().data(), static_cast<uLong>(end), Z_BEST_COMPRESSION) != Z_OK)
    return FormatError{"cannot compress the uninstall log"};
  packed.resize(packedSize);

  ByteWriter out;
  out.Bytes(std::span<const std::uint8_t>(header));
  const std::uint32_t words[] = {static_cast<std::uint32_t>(filesAt),         static_cast<std::uint32_t>(regAt - filesAt),
                                 static_cast<std::uint32_t>(log.files.size()), static_cast<std::uint32_t>(regAt),
                                 static_cast<std::uint32_t>(extraAt - regAt), static_cast<std::uint32_t>(log.regValues.size()),
                                 static_cast<std::uint32_t>(extraAt),         static_cast<std::uint32_t>(end - extraAt)};
  // Words are patched into the already-written header bytes: 512 + 4×7 + 4 = 544, its exact end.
  for (std::size_t i = 0; i < std::size(words); ++i) out.PatchU32(kWordsAt + 4 * i, words[i]);
  // The compressed length lands at 544, and the body starts at 548.
  out.U32(static_cast<std::uint32_t>(packed.size()));
  out.Bytes(std::span<const std::uint8_t>(packed));
  return out.Take();
}

Expected<UninstallLog> DecodeUninstallLog(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kUninstallLogHeaderSize)
    return Damaged(std::to_string(bytes.size()) + " bytes, shorter than its " + std::to_string(kUninstallLogHeaderSize) + "-byte header");
  UninstallLog log;
  auto product = GetShortString(bytes, kProductNameAt, "product name");
  if (!product) return product.error();
  auto key = GetShortString(bytes, kKeyNameAt, "Uninstall key name");
  if (!key) return key.error();
  log.productName = std::move(product).value();
  log.keyName = std::move(key).value();

  // Size was checked to be at least 548, so the nine unchecked reads from 512 to 548 cannot fail.
  ByteReader header(bytes, "uninstall log");
  (void)header.Seek(kWordsAt);
  std::uint32_t w[9];
  for (auto& v : w) v = *header.U32();
  const std::uint32_t filesAt = w[0], filesSize = w[1], filesCount = w[2];
  const std::uint32_t regAt = w[3], regSize = w[4], regCount = w[5];
  const std::uint32_t extraAt = w[6], extraSize = w[7], packedSize = w[8];
  // The stored length must equal exactly the bytes after the header, so both truncated and padded
  // files are refused.
  if (packedSize != bytes.size() - kUninstallLogHeaderSize)
    return Damaged("the body length " + std::to_string(packedSize) + " does not match the " +
                   std::to_string(bytes.size() - kUninstallLogHeaderSize) + " bytes that follow the header");
  auto body = InflateBody(bytes.subspan(kUninstallLogHeaderSize));
  if (!body) return body.error();
  const std::uint64_t bodySize = body->size();
  // Compares by subtraction so at + size cannot overflow. For example, at = 10 and size = 5 in a
  // 12-byte body fails, because 5 > 2.
  auto inside = [&](std::uint64_t at, std::uint64_t size) { return at <= bodySize && size <= bodySize - at; };
  if (!inside(filesAt, filesSize) || !inside(regAt, regSize) || !inside(extraAt, extraSize))
    return Damaged("a list lies outside the " + std::to_string(bodySize) + "-byte body");

  ByteReader files(std::span<const std::uint8_t>(*body).subspan(filesAt, filesSize), "uninstall log file list");
  // A file record is at least 4 + 1 + 2 = 7 bytes, so a count of 100 needs at least 700 bytes.
  // This bounds the reserve below.
  if (static_cast<std::uint64_t>(filesCount) * 7 > filesSize) return Damaged("the file count does not fit the file list");
  log.files.reserve(filesCount);
  for (std::uint32_t i = 0; i < filesCount; ++i) {
    TUNS_FILE_DATA f;
    auto path = files.LString();
    if (!path) return path.error();
    auto kind = files.U8();
    if (!kind) return kind.error();
    auto flags = files.U16();
    if (!flags) return flags.error();
    f.path = std::move(path).value();
    f.kind = *kind;
    f.flags = *flags;
    log.files.push_back(std::move(f));
  }
  // Every list byte must belong to a record, so a size larger than its records is treated as
  // damage.
  if (files.Left() != 0) return Damaged("the file list holds bytes beyond its records");

  ByteReader regs(std::span<const std::uint8_t>(*body).subspan(regAt, regSize), "uninstall log registry list");
  // A registry record is at least two 4-byte length words, which is 8 bytes.
  if (static_cast<std::uint64_t>(regCount) * 8 > regSize) return Damaged("the registry count does not fit the registry list");
  log.regValues.reserve(regCount);
  for (std::uint32_t i = 0; i < regCount; ++i) {
    auto keyPath = regs.LString();
    if (!keyPath) return keyPath.error();
    auto valueName = regs.LString();
    if (!valueName) return valueName.error();
    log.regValues.push_back(TUNS_REG_DATA{std::move(keyPath).value(), std::move(valueName).value()});
  }
  if (regs.Left() != 0) return Damaged("the registry list holds bytes beyond its records");
  // The range was checked by inside() above, and the extra data is kept as raw bytes.
  log.extra.assign(body->begin() + extraAt, body->begin() + extraAt + extraSize);
  return log;
}

}  // namespace zuvo::setup
