/*
 * Turns script registry records into RegistryWrite values, reading hexadecimal data for DWORD and
 * binary records and expanding one placeholder in text data. Also formats byte counts and splits
 * text. FindIgnoreCase is the shared search behind placeholder expansion and SplitText; it ignores
 * only ASCII case.
 */
#include "setup/install/install_values.h"

#include <cstdio>

#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

std::size_t FindIgnoreCase(std::u16string_view text, std::u16string_view pattern, std::size_t from = 0) {
  // An empty pattern never matches, so SplitText with an empty delimiter yields the whole text as
  // one piece.
  if (pattern.empty() || pattern.size() > text.size()) return std::u16string_view::npos;
  for (std::size_t i = from; i + pattern.size() <= text.size(); ++i)
    if (EqualsIgnoreAsciiCase(text.substr(i, pattern.size()), pattern)) return i;
  return std::u16string_view::npos;
}

constexpr std::u16string_view kInstallFolderPlaceholder = u"[安装文件夹]";
constexpr std::u16string_view kWindowsPlaceholder = u"[Windwos]";  // the script's own spelling

}  // namespace

// "1A" gives 1*16+10 = 26; "1G" gives 16, the G counting as 0.
std::int64_t HexToInt64(std::u16string_view hex) {
  std::uint64_t value = 0;
  for (char16_t c : hex) {
    const int d = HexDigitValue(c);
    value = value * 16 + static_cast<std::uint64_t>(d < 0 ? 0 : d);
  }
  return static_cast<std::int64_t>(value);
}

std::vector<std::uint8_t> HexToBytes(std::u16string_view hex) {
  std::u16string text(hex);
  // "ABC" becomes "ABC0", giving bytes 0xAB and 0xC0.
  if (text.size() % 2) text.push_back(u'0');
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < text.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(HexToInt64(std::u16string_view(text).substr(i, 2))));
  return out;
}

namespace {

// The placeholder at `at` replaced by a folder. A folder at a drive root ends
// in "\" ("D:\"): a "\" right after the placeholder is then the separator
// already there, not a second one.
std::u16string ReplaceFolder(std::u16string_view data, std::size_t at, std::size_t length, std::u16string_view folder) {
  std::size_t restAt = at + length;
  // With folder "D:\" and "\bin" after the placeholder, the result is "D:\bin", not "D:\\bin".
  if (!folder.empty() && folder.back() == u'\\' && restAt < data.size() && data[restAt] == u'\\') ++restAt;
  std::u16string out(data.substr(0, at));
  out.append(folder);
  out.append(data.substr(restAt));
  return out;
}

}  // namespace

std::u16string ExpandValue(std::u16string_view data, std::u16string_view installFolder, const EnvLookup& env) {
  // Only one placeholder is expanded per value; the install-folder one wins when both appear.
  if (const std::size_t at = FindIgnoreCase(data, kInstallFolderPlaceholder); at != std::u16string_view::npos)
    return ReplaceFolder(data, at, kInstallFolderPlaceholder.size(), installFolder);
  if (const std::size_t at = FindIgnoreCase(data, kWindowsPlaceholder); at != std::u16string_view::npos)
    return ReplaceFolder(data, at, kWindowsPlaceholder.size(), env(u"SYSTEMROOT"));
  return std::u16string(data);
}

RegistryWrite EncodeRegistryRecord(const TCOMPILE_REG_DATA& record, std::u16string_view installFolder, const EnvLookup& env) {
  RegistryWrite w;
  const RegistryKeyPath key = SplitRegistryKeyPath(record.keyPath, true);
  w.root = key.root;
  w.subkey = key.subkey;
  w.valueName = record.valueName;
  // Kind stays kKeyOnly, so only the key is created.
  if (record.valueName.empty()) return w;  // the key only
  switch (record.type) {
    case kRegDword:
      w.kind = RegWriteKind::kDword;
      // The hex value is cut to its low 32 bits.
      w.dword = static_cast<std::uint32_t>(HexToInt64(record.data));
      break;
    case kRegBinary:
      w.kind = RegWriteKind::kBinary;
      w.bytes = HexToBytes(record.data);
      break;
    default:
      w.kind = RegWriteKind::kText;
      w.text = ExpandValue(record.data, installFolder, env);
      if (record.valueName == u"@") {  // only a text record names the default value this way
        w.defaultValue = true;
        w.valueName.clear();
      }
      break;
  }
  return w;
}

std::u16string FormatByteSize(std::int64_t bytes) {
  double value = static_cast<double>(bytes);
  const char* unit = "Byte";
  // The tests are strict: exactly 1024 prints "1024.00Byte", while 1536 prints "1.50KB".
  if (bytes > 1073741824) {
    value /= 1073741824.0;
    unit = "GB";
  } else if (bytes > 1048576) {
    value /= 1048576.0;
    unit = "MB";
  } else if (bytes > 1024) {
    value /= 1024.0;
    unit = "KB";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f%s", value, unit);
  return Utf8ToUtf16(buffer);
}

std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view delimiter) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  // "a;;b" split on ";" gives "a" and "b": the empty piece between the delimiters is dropped.
  while (start <= text.size()) {
    std::size_t at = FindIgnoreCase(text, delimiter, start);
    if (at == std::u16string_view::npos) at = text.size();
    if (at > start) out.emplace_back(text.substr(start, at - start));
    start = at + (delimiter.empty() ? 1 : delimiter.size());
    // Stops once no further delimiter was found, so the last piece is taken once.
    if (at == text.size()) break;
  }
  return out;
}

}  // namespace zuvo::setup
