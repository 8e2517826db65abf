// TCompileInfo::Parse and TCompileInfo::Write: the script's byte layout
// (described in script_records.h). The parser trusts nothing: every list
// must start inside the script, every count must fit in the bytes left, and
// every string length is checked before it is read.
#include <algorithm>

#include "setup/script/byte_io.h"
#include "setup/script/compile_info.h"
#include "setup/script/gbk.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Names of the five lists, indexed by ScriptList, used only in error messages, so their order must
// follow that enum. The minimum record sizes below follow the same order. For example, a file
// record with empty strings needs 4 bytes of id, 3×4 length words, 8 bytes of size, 8 of time, 1
// of kind and 2 of flags, which is 35 bytes.
constexpr const char* kListNames[kScriptListCount] = {"settings", "file", "registry", "shortcut", "component"};
// Smallest record of each list (all strings empty), to refuse counts that
// cannot fit before reading or reserving anything.
constexpr std::uint64_t kMinRecordSize[kScriptListCount] = {3 * 4 + 1, 4 + 3 * 4 + 8 + 8 + 1 + 2, 4 * 4 + 1, 6 * 4 + 1,
                                                            7 * 4 + 1 + 4};

// Reads fields in order, stopping at the first failure.
class FieldReader {
 public:
  // Holds a reference, so the ByteReader must outlive the FieldReader, and each read advances that
  // shared position.
  explicit FieldReader(ByteReader& r) : r_(r) {}
  // After the first failure every later call is skipped. The remaining fields keep their defaults,
  // and only the first error is kept.
  void Str(std::u16string& s) {
    if (!failed_) Take(r_.LString(), s);
  }
  // A field the installer never reads: decoded as the system would, so a bad
  // byte there cannot refuse the whole package.
  void Unread(std::u16string& s) {
    if (!failed_) Take(r_.LenientLString(), s);
  }
  void U8(std::uint8_t& v) {
    if (!failed_) Take(r_.U8(), v);
  }
  void U16(std::uint16_t& v) {
    if (!failed_) Take(r_.U16(), v);
  }
  void U32(std::uint32_t& v) {
    if (!failed_) Take(r_.U32(), v);
  }
  void I64(std::int64_t& v) {
    if (!failed_) Take(r_.I64(), v);
  }
  void F64(double& v) {
    if (!failed_) Take(r_.F64(), v);
  }
  bool Failed() const { return failed_; }
  const FormatError& Error() const { return error_; }

 private:
  template <class T>
  void Take(Expected<T> e, T& out) {
    if (e) {
      out = std::move(e).value();
    } else {
      failed_ = true;
      error_ = e.error();
    }
  }
  ByteReader& r_;
  bool failed_ = false;
  FormatError error_;
};

// The read order is the file order (section, key, value, type), which differs from the struct's
// member order.
void ReadRecord(FieldReader& f, TCOMPILE_INFO_DATA& s) {
  f.Str(s.section);
  f.Str(s.key);
  f.Str(s.value);
  f.U8(s.type);
}

void ReadRecord(FieldReader& f, TCOMPILE_FILE_DATA& d) {
  f.U32(d.id);
  f.Str(d.source);
  f.Str(d.installFolder);
  f.Str(d.osFilter);
  f.I64(d.size);
  f.F64(d.fileTime);
  f.U8(d.kind);
  f.U16(d.flags);
}

void ReadRecord(FieldReader& f, TCOMPILE_REG_DATA& d) {
  f.Str(d.keyPath);
  f.Str(d.valueName);
  f.Str(d.data);
  // The fourth text goes through the lenient decoder, so it is still stored and written back by
  // Write.
  f.Unread(d.unused);
  f.U8(d.type);
}

void ReadRecord(FieldReader& f, TCOMPILE_SHOTCUT_DATA& d) {
  f.Str(d.location);
  f.Str(d.name);
  f.Str(d.target);
  f.Str(d.arguments);
  f.Str(d.description);
  f.Str(d.icon);
  f.U8(d.type);
}

void ReadRecord(FieldReader& f, TCOMPILE_COMPONENT_DATA& d) {
  f.Str(d.name);
  // The three unused component texts are read leniently, while name, package and detection fields
  // must decode strictly.
  f.Unread(d.unusedText);
  f.Str(d.packageFile);
  f.Str(d.detectKeyPath);
  f.Str(d.detectValueName);
  f.Unread(d.unused1);
  f.Unread(d.unused2);
  f.U8(d.phase);
  f.U32(d.size);
}

template <class Record>
Status ReadList(ByteReader& r, const ScriptListInfo& info, int list, std::vector<Record>& out) {
  const std::string name = kListNames[list];
  if (info.offset > r.Size())
    return FormatError{"damaged setup script: the " + name + " list starts at byte " + std::to_string(info.offset) +
                       ", past the script's end (" + std::to_string(r.Size()) + " bytes)"};
  (void)r.Seek(info.offset);
  // Widening to 64 bits keeps count × size from wrapping. For example, 1000 file records need at
  // least 35000 bytes, so with 20000 bytes left the list is refused before anything is reserved.
  if (static_cast<std::uint64_t>(info.count) * kMinRecordSize[list] > r.Left())
    return FormatError{"damaged setup script: the " + name + " list claims " + std::to_string(info.count) +
                       " records, more than its " + std::to_string(r.Left()) + " remaining bytes can hold"};
  // This reservation is bounded by the check above, so a forged count cannot force a huge
  // allocation.
  out.reserve(info.count);
  for (std::uint32_t i = 0; i < info.count; ++i) {
    // A fresh record each time, so a half-read record never leaks into the next one.
    Record rec{};
    FieldReader f(r);
    ReadRecord(f, rec);
    if (f.Failed()) {
      std::string detail = f.Error().message;
      const std::string prefix = "damaged setup script: ";
      // Drops the reader's own "damaged setup script: " prefix so the final message carries it
      // once. The record number is 1-based.
      if (detail.rfind(prefix, 0) == 0) detail.erase(0, prefix.size());
      return FormatError{prefix + name + " list, record " + std::to_string(i + 1) + " of " + std::to_string(info.count) +
                         ": " + detail};
    }
    out.push_back(std::move(rec));
  }
  return Ok();
}

// Copies exactly the span's length. Parse passes kShortStringSize bytes, which fill the array.
void ReadShortString(std::span<const std::uint8_t> bytes, ShortString& out) { std::copy(bytes.begin(), bytes.end(), out.begin()); }

// Writing: every text is encoded, and a failure names the record.
class FieldWriter {
 public:
  explicit FieldWriter(ByteWriter& w) : w_(w) {}
  // The error names the field and quotes its text as UTF-8, and later fields are skipped after a
  // failure.
  void Str(const std::u16string& s, const char* field) {
    if (failed_) return;
    if (auto st = w_.LString(s); !st) {
      failed_ = true;
      error_ = FormatError{std::string(field) + " \"" + Utf16ToUtf8(s) + "\": " + st.error().message};
    }
  }
  // Integer fields go straight to the ByteWriter with no failure check, so only text encoding can
  // fail a record.
  ByteWriter& W() { return w_; }
  bool Failed() const { return failed_; }
  const FormatError& Error() const { return error_; }

 private:
  ByteWriter& w_;
  bool failed_ = false;
  FormatError error_;
};

void WriteRecord(FieldWriter& f, const TCOMPILE_INFO_DATA& s) {
  f.Str(s.section, "section");
  f.Str(s.key, "key");
  f.Str(s.value, "value");
  f.W().U8(s.type);
}

void WriteRecord(FieldWriter& f, const TCOMPILE_FILE_DATA& d) {
  f.W().U32(d.id);
  f.Str(d.source, "source");
  f.Str(d.installFolder, "install folder");
  f.Str(d.osFilter, "OS filter");
  f.W().I64(d.size);
  f.W().F64(d.fileTime);
  f.W().U8(d.kind);
  f.W().U16(d.flags);
}

void WriteRecord(FieldWriter& f, const TCOMPILE_REG_DATA& d) {
  f.Str(d.keyPath, "key path");
  f.Str(d.valueName, "value name");
  f.Str(d.data, "data");
  f.Str(d.unused, "fourth text");
  f.W().U8(d.type);
}

void WriteRecord(FieldWriter& f, const TCOMPILE_SHOTCUT_DATA& d) {
  f.Str(d.location, "location");
  f.Str(d.name, "name");
  f.Str(d.target, "target");
  f.Str(d.arguments, "arguments");
  f.Str(d.description, "description");
  f.Str(d.icon, "icon");
  f.W().U8(d.type);
}

void WriteRecord(FieldWriter& f, const TCOMPILE_COMPONENT_DATA& d) {
  f.Str(d.name, "name");
  f.Str(d.unusedText, "text");
  f.Str(d.packageFile, "package file");
  f.Str(d.detectKeyPath, "detection key");
  f.Str(d.detectValueName, "detection value");
  f.Str(d.unused1, "text");
  f.Str(d.unused2, "text");
  f.W().U8(d.phase);
  f.W().U32(d.size);
}

template <class Record>
Status WriteList(ByteWriter& w, const std::vector<Record>& records, int list, ScriptListInfo& info) {
  if (records.size() > 0xFFFFFFFFu) return FormatError{std::string("too many records in the ") + kListNames[list] + " list"};
  info.count = static_cast<std::uint32_t>(records.size());
  info.offset = static_cast<std::uint32_t>(w.Size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    FieldWriter f(w);
    WriteRecord(f, records[i]);
    if (f.Failed())
      return FormatError{std::string("cannot write the setup script: ") + kListNames[list] + " record " + std::to_string(i + 1) +
                         ", " + f.Error().message};
  }
  info.byteSize = static_cast<std::uint32_t>(w.Size() - info.offset);
  return Ok();
}

}  // namespace

// Clears first, so on any failure the object is left empty.
Status TCompileInfo::Parse(std::span<const std::uint8_t> script) {
  Clear();
  if (script.size() < kScriptHeaderSize)
    return FormatError{"damaged setup script: " + std::to_string(script.size()) + " bytes, shorter than its " +
                       std::to_string(kScriptHeaderSize) + "-byte header"};
  // The header's 8 + 5×12 + 3×256 = 836 bytes are known to be present, so the unchecked
  // dereferences below cannot fail.
  ByteReader r(script, "setup script");
  ScriptHeader h{};
  h.formatWord = *r.U32();
  h.word4 = *r.U32();
  for (auto& list : h.lists) {
    list.count = *r.U32();
    list.offset = *r.U32();
    list.byteSize = *r.U32();
  }
  ReadShortString(*r.Bytes(kShortStringSize), h.reserved1);
  ReadShortString(*r.Bytes(kShortStringSize), h.reserved2);
  ReadShortString(*r.Bytes(kShortStringSize), h.uninstallKey);

  // Reads in enum order and stops at the first failing list.
  Status st = ReadList(r, h.lists[kSettingsList], kSettingsList, settings_);
  if (st) st = ReadList(r, h.lists[kFilesList], kFilesList, files_);
  if (st) st = ReadList(r, h.lists[kRegistryList], kRegistryList, regValues_);
  if (st) st = ReadList(r, h.lists[kShortcutsList], kShortcutsList, shortcuts_);
  if (st) st = ReadList(r, h.lists[kComponentsList], kComponentsList, components_);
  if (!st) {
    // Discards lists already read, so a failed parse leaves no partial content. header_ is only
    // stored on success.
    Clear();
    return st;
  }
  header_ = h;
  return Ok();
}

Expected<std::vector<std::uint8_t>> TCompileInfo::Write() const {
  ByteWriter w;
  // Reserves the header as zeros. It is patched once every list's count, offset and size are
  // known.
  w.Data().resize(kScriptHeaderSize, 0);
  // Copies the stored header so the list infos can be rewritten while the format word, word4 and
  // the three short strings are kept.
  ScriptHeader h = header_;
  Status st = WriteList(w, settings_, kSettingsList, h.lists[kSettingsList]);
  if (st) st = WriteList(w, files_, kFilesList, h.lists[kFilesList]);
  if (st) st = WriteList(w, regValues_, kRegistryList, h.lists[kRegistryList]);
  if (st) st = WriteList(w, shortcuts_, kShortcutsList, h.lists[kShortcutsList]);
  if (st) st = WriteList(w, components_, kComponentsList, h.lists[kComponentsList]);
  if (!st) return st.error();
  if (w.Size() > 0xFFFFFFFFu) return FormatError{"the setup script is larger than 4 GiB"};

  w.PatchU32(0, h.formatWord);
  w.PatchU32(4, h.word4);
  // List infos start at 8 and take 12 bytes each, so they end at 8 + 5×12 = 68, where the first
  // short string begins. The others sit at 68 + 256 = 324 and 324 + 256 = 580.
  std::size_t at = 8;
  for (const auto& list : h.lists) {
    w.PatchU32(at, list.count);
    w.PatchU32(at + 4, list.offset);
    w.PatchU32(at + 8, list.byteSize);
    at += 12;
  }
  auto& bytes = w.Data();
  std::copy(h.reserved1.begin(), h.reserved1.end(), bytes.begin() + 68);
  std::copy(h.reserved2.begin(), h.reserved2.end(), bytes.begin() + 324);
  std::copy(h.uninstallKey.begin(), h.uninstallKey.end(), bytes.begin() + 580);
  return w.Take();
}

Expected<std::u16string> TCompileInfo::GetUninstallKeyName() const {
  // The length byte is at most 255, so the n bytes after it stay inside the 256-byte array.
  const std::size_t n = header_.uninstallKey[0];
  auto text = Gbk::Decode(std::string_view(reinterpret_cast<const char*>(header_.uninstallKey.data() + 1), n));
  if (!text) return FormatError{"damaged setup script: the Uninstall key name is not valid GBK"};
  return std::move(text).value();
}

Status TCompileInfo::SetUninstallKeyName(std::u16string_view name) {
  auto gbk = Gbk::Encode(name);
  if (!gbk) return FormatError{"Uninstall key name: " + gbk.error().message};
  // One byte of the 256 holds the length, so the text may use at most 255.
  if (gbk->size() > kShortStringSize - 1) return FormatError{"the Uninstall key name is longer than 255 bytes"};
  // Zeroing first keeps bytes of an older, longer name from staying behind. On any failure above
  // the header is untouched.
  header_.uninstallKey.fill(0);
  header_.uninstallKey[0] = static_cast<std::uint8_t>(gbk->size());
  std::copy(gbk->begin(), gbk->end(), header_.uninstallKey.begin() + 1);
  return Ok();
}

void TCompileInfo::Clear() {
  // Resets the header to its defaults, including format word 6.
  header_ = ScriptHeader{};
  settings_.clear();
  files_.clear();
  regValues_.clear();
  shortcuts_.clear();
  components_.clear();
}

}  // namespace zuvo::setup
