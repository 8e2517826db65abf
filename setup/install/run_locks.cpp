#include "setup/install/run_locks.h"

#include <cstdint>

#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// An object name holds at most MAX_PATH characters with its prefix.
constexpr std::size_t kMaxIdentity = 200;

std::u16string LockName(std::u16string_view kind, std::u16string_view identity) {
  // "\" separates namespaces in an object name; names compare with their
  // case, the registry's key names without Latin case.
  std::u16string id = AsciiLowered(identity);
  for (char16_t& c : id)
    if (c == u'\\') c = u'_';
  if (id.size() > kMaxIdentity) {
    // The start and a hash of the whole, so long names that share their
    // start stay apart.
    std::uint32_t hash = 2166136261u;  // FNV-1a over the UTF-16 units
    for (const char16_t c : id) {
      hash ^= c;
      hash *= 16777619u;
    }
    std::size_t cut = kMaxIdentity - 9;
    if (id[cut - 1] >= 0xD800 && id[cut - 1] <= 0xDBFF) --cut;  // not half a character
    id.resize(cut);
    id += u'.';
    for (int shift = 28; shift >= 0; shift -= 4) id += u"0123456789abcdef"[(hash >> shift) & 0xF];
  }
  std::u16string name = u"Global\\Zuvo.";
  name += kind;
  name += u'.';
  return name + id;
}

}  // namespace

std::u16string SetupLockName(std::u16string_view uninstallKey, std::u16string_view productName) {
  return uninstallKey.empty() ? LockName(u"SetupOfProduct", productName) : LockName(u"Setup", uninstallKey);
}

std::u16string UninstallLockName(std::u16string_view uninstallKey) { return LockName(u"Uninstall", uninstallKey); }

}  // namespace zuvo::setup
