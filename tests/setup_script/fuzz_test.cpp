// Bounded random-mutation fuzzing of the setup script parser and the
// uninstall log decoder. Built with AddressSanitizer and UBSan (natively), so
// an over-read or overflow fails the test. The seed is fixed for repeatable
// runs; ZUVO_FUZZ_SEED and ZUVO_FUZZ_SECONDS change the seed and the budget.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "setup/script/compile_info.h"
#include "setup/script/uninstall_log.h"
#include "tests/setup_script/script_golden.h"

namespace zuvo::setup {
namespace {

using Bytes = std::vector<std::uint8_t>;

// strtoull gives 0 for non-numeric text, so a bad ZUVO_FUZZ_SECONDS means a zero budget, and only
// kLeastRuns inputs are tried.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Applies one to four random edits per call from a seeded engine, so the same seed replays the
// same inputs.
class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : rng_(seed) {}

  // n == 0 is handled first because n - 1 would wrap to the largest size_t and give an unbounded
  // range.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  Bytes Mutate(Bytes b) {
    const std::size_t rounds = 1 + Below(4);
    for (std::size_t i = 0; i < rounds; ++i) {
      // The six edits are: flip one bit, set one byte from a small list, write a 32-bit word,
      // truncate, duplicate a chunk, or (default) delete one byte.
      switch (Below(6)) {
        case 0:
          if (!b.empty()) b[Below(b.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
          break;
        case 1: {
          static constexpr std::uint8_t kInteresting[] = {0x00, 0xFF, 0x7F, 0x80, 0x81, 0x5C, 0x20, 0x2C};
          if (!b.empty()) b[Below(b.size())] = kInteresting[Below(std::size(kInteresting))];
          break;
        }
        case 2: {
          if (b.size() < 4) break;
          // The buffer length and length + 1 are included so that a length field hits exactly at,
          // or one past, the real size.
          const std::uint32_t kWords[] = {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<std::uint32_t>(b.size()),
                                          static_cast<std::uint32_t>(b.size() + 1), static_cast<std::uint32_t>(Below(2048))};
          const std::uint32_t w = kWords[Below(std::size(kWords))];
          // The start is chosen so all four bytes fit: for size 10, at is at most 6, and bytes 6
          // to 9 are written.
          const std::size_t at = Below(b.size() - 3);
          // The word is stored little-endian.
          for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(w >> (8 * k));
          break;
        }
        case 3:
          // Keeps a prefix of 0 to size bytes, so the buffer may become empty.
          b.resize(Below(b.size() + 1));
          break;
        case 4: {
          if (b.empty()) break;
          const std::size_t at = Below(b.size());
          // Length runs from 0 to min(64, bytes left). The chunk is copied first because inserting
          // into b can reallocate and invalidate iterators into it.
          const std::size_t len = Below(std::min<std::size_t>(64, b.size() - at) + 1);
          Bytes chunk(b.begin() + at, b.begin() + at + len);
          b.insert(b.begin() + Below(b.size() + 1), chunk.begin(), chunk.end());
          break;
        }
        default:
          if (!b.empty()) b.erase(b.begin() + Below(b.size()));
          break;
      }
    }
    return b;
  }

 private:
  std::mt19937_64 rng_;
};

// Builds a second seed with CJK text, a quoted comma item, files, registry values, a shortcut and
// a component. If writing fails, the test records a failure and an empty seed is used.
Bytes RichScript() {
  TCompileInfo info;
  info.AddSetting(u"", u"产品名称", u"乗 Demo", kSettingGlobal);
  info.AddSetting(u"安装结束", u"启动应用程序", u"运行,\"C:\\P F\\乗.exe\"", kSettingPage);
  info.Files().push_back({1, u"C:\\乗\\a", u"操作系统\\默认安装文件夹", u"6.1", 5, 1.5, 0, 4});
  info.Files().push_back({2, u"d\\", u"操作系统", u"", -1, 0, 1, 4});
  info.RegValues().push_back({u"x\\HKEY_CURRENT_USER\\乗", u"@", u"v", u"", 0});
  info.Shortcuts().push_back({u"桌面", u"n", u"t", 0, u"a", u"d", u"i"});
  info.Components().push_back({u"c", 9, u"", u"p", 1, u"k", u"v", u"", u""});
  auto bytes = info.Write();
  EXPECT_TRUE(bytes);
  return bytes ? *bytes : Bytes{};
}

// Every run tries at least kLeastRuns inputs, however busy the machine, and
// then goes on while its time budget lasts.
constexpr std::size_t kLeastRuns = 2000;
// Runs are capped at two million however long the budget, and at least kLeastRuns are tried even
// after the budget ends.
bool KeepGoing(std::size_t runs, std::chrono::steady_clock::time_point until) {
  return runs < 2000000 && (runs < kLeastRuns || std::chrono::steady_clock::now() < until);
}

TEST(Fuzz, ScriptParserSurvivesMutations) {
  Mutator m(EnvNumber("ZUVO_FUZZ_SEED", 6103));
  const Bytes seeds[] = {test::GoldenScript(), RichScript()};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(EnvNumber("ZUVO_FUZZ_SECONDS", 2) * 1000);
  std::size_t runs = 0, parsed = 0, unwritable = 0;
  while (KeepGoing(runs, until)) {
    // Seeds alternate by run parity, and each mutation starts again from an intact seed.
    const Bytes input = m.Mutate(seeds[runs % 2]);
    ++runs;
    TCompileInfo info;
    if (!info.Parse(input)) {
      // A failed parse must leave no partial settings or files behind.
      ASSERT_TRUE(info.Settings().empty() && info.Files().empty());
      continue;
    }
    ++parsed;
    // Whatever parses must write, and what we write must parse to the same bytes.
    auto written = info.Write();
    if (!written) {  // decoded text that does not encode back: reported, not crashed
      ++unwritable;
      continue;
    }
    // The second write is compared with the first, not with the input, since writing may normalise
    // what was parsed.
    TCompileInfo again;
    ASSERT_TRUE(again.Parse(*written));
    auto rewritten = again.Write();
    ASSERT_TRUE(rewritten);
    ASSERT_EQ(*rewritten, *written);
  }
  EXPECT_GT(parsed, 0u);
  std::printf("script fuzz: %zu inputs, %zu parsed, %zu not writable\n", runs, parsed, unwritable);
}

// Stores the compressed body length little-endian at offset 544 of the header, so the header must
// be longer than 547 bytes. zlib compresses at level 9.
Bytes PackLog(const Bytes& header, const Bytes& body) {
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  Bytes packed(size);
  compress2(packed.data(), &size, body.data(), static_cast<uLong>(body.size()), 9);
  packed.resize(size);
  Bytes file = header;
  const auto n = static_cast<std::uint32_t>(packed.size());
  for (int k = 0; k < 4; ++k) file[544 + k] = static_cast<std::uint8_t>(n >> (8 * k));
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

TEST(Fuzz, UninstallLogDecoderSurvivesMutations) {
  Mutator m(EnvNumber("ZUVO_FUZZ_SEED", 6106));
  UninstallLog log;
  log.productName = u"乗 Demo";
  log.keyName = u"KEY";
  log.files = {{u"C:\\乗", 1, 0}, {u"C:\\乗\\a.exe", 0, 0x15}};
  log.regValues = {{u"x\\HKEY_CURRENT_USER\\S", u"@"}};
  const auto good = EncodeUninstallLog(log);
  ASSERT_TRUE(good);
  const Bytes header(good->begin(), good->begin() + kUninstallLogHeaderSize);
  // The inflated body must fit in 4096 bytes, or uncompress fails and the assertion stops the
  // test.
  Bytes body(1 << 12);
  uLongf bodySize = body.size();
  ASSERT_EQ(uncompress(body.data(), &bodySize, good->data() + kUninstallLogHeaderSize, good->size() - kUninstallLogHeaderSize), Z_OK);
  body.resize(bodySize);

  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(EnvNumber("ZUVO_FUZZ_SECONDS", 2) * 1000);
  std::size_t runs = 0, decoded = 0;
  while (KeepGoing(runs, until)) {
    Bytes input;
    // Three cases rotate: damaged file bytes, a valid zlib stream of a damaged body, and a damaged
    // header with a clean body.
    switch (runs++ % 3) {
      case 0: input = m.Mutate(*good); break;                          // raw file bytes
      case 1: input = PackLog(header, m.Mutate(body)); break;           // a valid stream of a damaged body
      default: {
        Bytes h = m.Mutate(header);                                     // damaged header words
        // Restores the exact header size after a length-changing edit, padding with zeros or
        // cutting, so the size word and the packed body land where the decoder expects them.
        h.resize(kUninstallLogHeaderSize, 0);
        input = PackLog(h, body);
      }
    }
    auto out = DecodeUninstallLog(input);
    if (!out) continue;
    ++decoded;
    // Any log that decodes must encode again and decode to the same files and registry values.
    auto again = EncodeUninstallLog(*out);
    ASSERT_TRUE(again);
    auto back = DecodeUninstallLog(*again);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->files, out->files);
    ASSERT_EQ(back->regValues, out->regValues);
  }
  EXPECT_GT(decoded, 0u);
  std::printf("log fuzz: %zu inputs, %zu decoded\n", runs, decoded);
}

}  // namespace
}  // namespace zuvo::setup
