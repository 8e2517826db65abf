/*
 * Turns a manifest into an installer payload, writes it as an appended exe, a media blob with an
 * .rc file, or a folder of volumes, then reads it back through the installer's own reader before
 * anything takes its final name. Pack runs the steps in order: it builds the script, loads the
 * images, checks the pack rules, reads each data file and writes into StagedOutput temporaries. It
 * then calls Verify and commits only if Verify passes. BuildScript numbers files 1..n in manifest
 * order, so script.Files()[i] and m.files[i] describe the same entry and ids key the loaded bytes.
 * Any early return leaves the staged temporaries to the StagedOutput destructor.
 */
#include "tools/packer/packer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <map>

#include "setup/payload/linked_kelzip_codec.h"
#include "setup/payload/chunk_decoder.h"
#include "setup/payload/payload_error.h"
#include "setup/payload/payload_index.h"
#include "setup/payload/payload_writer.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/volume_name.h"
#include "tools/packer/pack_rules.h"
#include "zuvo/utf.h"

namespace zuvo::pack {

namespace fs = std::filesystem;
using namespace zuvo::setup;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A line of 0 or below yields no prefix; Pack uses 0 for a codec given on the command line.
std::string AtLine(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : ""; }

// Every failure returns the same message naming `what` and the path, so callers need not tell the
// causes apart.
Expected<Bytes> ReadFileBytes(const fs::path& path, const std::string& what) {
  const FormatError error{"cannot read " + what + " \"" + path.string() + "\""};
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return error;  // a folder or device would read as nothing, or throw
  std::ifstream in(path, std::ios::binary);
  if (!in) return error;
  try {
    Bytes bytes(std::istreambuf_iterator<char>(in), {});
    // bad() reports a read error partway through; reaching end of file alone does not count as a
    // failure.
    if (in.bad()) return error;
    return bytes;
  } catch (const std::ios_base::failure&) {
    return error;
  }
}

Status WriteFileBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return FormatError{"cannot create \"" + path.string() + "\""};
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check makes a failed final flush (for example on a full disk) show up as an
  // error instead of passing silently.
  out.close();
  if (!out) return FormatError{"cannot write \"" + path.string() + "\" (disk full or too large?)"};
  return Ok();
}

// The output is written under temporary names beside it and takes its real
// names only after it has read back correctly; on any failure the temporary
// files go and whatever stood at the output before stays untouched.
class StagedOutput {
 public:
  StagedOutput() = default;
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;
  // After a successful Commit the renamed file temporaries no longer exist, so this only removes
  // uncommitted temporaries and emptied staging folders.
  ~StagedOutput() {
    std::error_code ec;
    for (const auto& [temp, final] : moves_) fs::remove_all(temp, ec);
  }

  // The temporary path that becomes `final` (a file or, for volumes, a folder).
  fs::path Stage(const fs::path& final) {
    // For example "dist/Setup.exe" stages as "dist/Setup.exe.zuvo_pack-4211.tmp" under process id
    // 4211, in the same folder so rename stays within one file system.
    fs::path temp = final;
    temp += ".zuvo_pack-" + std::to_string(::getpid()) + ".tmp";
    std::error_code ec;
    fs::remove_all(temp, ec);  // left by a killed run of this process id
    moves_.emplace_back(temp, final);
    return temp;
  }

  // Moves every staged path into place. A staged folder replaces nothing:
  // its files move into the output folder one by one (other files there stay).
  Status Commit() {
    // Paths move in the order they were staged; the first failure stops the loop and returns that
    // error.
    for (const auto& [temp, final] : moves_) {
      std::error_code ec;
      if (!fs::is_directory(temp)) {
        fs::rename(temp, final, ec);
        if (ec) return FormatError{"cannot rename \"" + temp.string() + "\" to \"" + final.string() + "\": " + ec.message()};
        continue;
      }
      std::vector<fs::path> files;  // listed first: moving them out while listing could skip some
      for (const auto& entry : fs::recursive_directory_iterator(temp, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
      if (ec) return FormatError{"cannot read \"" + temp.string() + "\": " + ec.message()};
      for (const fs::path& file : files) {
        // Each file keeps its place relative to the staged folder, so "tmp/Data/x" lands at
        // "final/Data/x".
        const fs::path target = final / fs::relative(file, temp);
        fs::create_directories(target.parent_path(), ec);
        if (!ec) fs::rename(file, target, ec);
        if (ec) return FormatError{"cannot move \"" + file.string() + "\" to \"" + target.string() + "\": " + ec.message()};
      }
    }
    return Ok();
  }

 private:
  std::vector<std::pair<fs::path, fs::path>> moves_;
};

// Local modification time as an OLE date (days since 1899-12-30).
double OleFileTime(const fs::path& path) {
  // A stat failure returns 0.0, which leaves the file time at the OLE epoch.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0.0;
  std::tm local{};
  const std::time_t t = st.st_mtime;
  localtime_r(&t, &local);
  // Adding the zone offset makes the date local. Example: t = 0 at offset +3600 gives 3600 / 86400
  // + 25569 ≈ 25569.042, one hour into 1970-01-01.
  const double localSeconds = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff);
  return localSeconds / 86400.0 + 25569.0;
}

// Holds what Pack read from disk so Verify can compare against the same bytes that went into the
// payload.
struct LoadedData {
  std::map<std::uint32_t, Bytes> files;  // by id
  Bytes uninstaller, codec, music, sevenZip;
};

// An empty path means no image and leaves `out` empty, which later reads as "no image" to
// CheckPackRules.
Status LoadImage(const fs::path& path, const char* what, Bytes& out) {
  if (path.empty()) return Ok();
  auto bytes = ReadFileBytes(path, what);
  if (!bytes) return bytes.error();
  out = std::move(*bytes);
  return Ok();
}

// Volume names come back with Windows separators; turning them into '/' makes any folder part a
// real subfolder here.
Expected<Bytes> ReadVolumeFile(const fs::path& folder, std::uint32_t n) {
  std::string name = Utf16ToUtf8(VolumeFileName(n));
  for (char& c : name)
    if (c == '\\') c = '/';
  return ReadFileBytes(folder / name, "volume");
}

// Reads the written payload back as Setup would and compares everything.
Status Verify(const PackOptions& o, const fs::path& written, const Bytes& script, const LoadedData& data,
              const TCompileInfo& model, std::size_t& verified) {
  try {
    Bytes single;
    std::vector<Bytes> volumes;
    if (o.shape == PayloadShape::Volumes) {
      auto dat = ReadFileBytes(written / "_Setup.dat", "the written payload");
      if (!dat) return dat.error();
      single = std::move(*dat);
    } else {
      auto out = ReadFileBytes(written, "the written payload");
      if (!out) return out.error();
      single = std::move(*out);
    }
    // The index is parsed from the same bytes the installer would see: _Setup.dat for volumes, or
    // the whole written file for the other two shapes.
    MemorySource source(single);
    const PayloadIndex index = PayloadIndex::Read(
        source, o.shape == PayloadShape::Volumes ? PayloadSourceKind::SetupDat : PayloadSourceKind::MediaResource);
    if (!index.Present()) return FormatError{"verification: the output holds no payload"};
    // The script is checked twice: it must match byte for byte, and parsing then re-writing it
    // must give the same bytes again.
    if (!std::equal(index.Script().begin(), index.Script().end(), script.begin(), script.end()))
      return FormatError{"verification: the script read back differs"};
    TCompileInfo parsed;
    ParseScriptBytes(parsed, index.Script());
    auto again = parsed.Write();
    if (!again || *again != script) return FormatError{"verification: the script does not parse back to itself"};
    const auto image = index.Image(PayloadImage::Uninstaller);
    if (!std::equal(image.begin(), image.end(), data.uninstaller.begin(), data.uninstaller.end()))
      return FormatError{"verification: the uninstaller image differs"};
    // The setup-time names must plan cleanly.
    TCompileInfo planned = parsed;
    (void)RewriteSetupFiles(planned, u"C:\\T\\");

    // One decoder serves every file; directories carry no data and are skipped.
    kelzip::LinkedKelzipCodec codec;
    ChunkDecoder decoder(index.Coding(), &codec);
    for (const TCOMPILE_FILE_DATA& f : model.Files()) {
      if (f.kind == kFileKindDirectory) continue;
      Bytes back;
      VectorSink sink(back);
      const auto records = index.ChunksOf(f.id);
      if (o.shape == PayloadShape::Volumes) {
        // Volumes load lazily on first use and stay cached in `volumes` for later files. Numbers
        // start at 1, so volume n sits at index n - 1. A read failure is thrown as PayloadError so
        // the catch below reports it.
        VolumeChunkSources sources([&](std::uint32_t n) -> std::unique_ptr<ByteSource> {
          if (volumes.size() < n) volumes.resize(n);
          if (volumes[n - 1].empty()) {
            auto v = ReadVolumeFile(written, n);
            if (!v) throw PayloadError(v.error().message);
            volumes[n - 1] = std::move(*v);
          }
          return std::make_unique<MemorySource>(volumes[n - 1]);
        });
        decoder.DecodeFile(records, sources, sink, nullptr);
      } else {
        // Appended and media payloads keep each file in exactly one chunk record within the single
        // source.
        if (records.size() != 1) return FormatError{"verification: a file has " + std::to_string(records.size()) + " chunk records"};
        SingleChunkSource sources(source);
        decoder.DecodeFile(records, sources, sink, nullptr);
      }
      if (back != data.files.at(f.id))
        return FormatError{"verification: the data of \"" + Utf16ToUtf8(f.source) + "\" differs"};
      // Counts only files whose decoded bytes matched; Pack reports this as filesVerified.
      ++verified;
    }
  } catch (const PayloadError& e) {
    return FormatError{"verification: the written payload does not read back: " + e.Detail()};
  }
  return Ok();
}

}  // namespace

Expected<TCompileInfo> BuildScript(const Manifest& m) {
  TCompileInfo s;
  for (const auto& x : m.settings) s.AddSetting(x.section, x.key, x.value, x.type);
  // Pre-increment makes ids start at 1, so the file at manifest index i gets id i + 1.
  std::uint32_t id = 0;
  for (const ManifestFile& mf : m.files) {
    TCOMPILE_FILE_DATA f;
    f.id = ++id;
    f.source = mf.source;
    f.installFolder = mf.installFolder;
    f.osFilter = mf.osFilter;
    f.kind = mf.kind;
    f.flags = mf.flags;
    if (mf.kind == kFileKindDirectory) {
      f.size = kDirectorySize;
    } else {
      std::error_code ec;
      const auto size = fs::file_size(mf.localPath, ec);
      if (ec) return FormatError{AtLine(mf.line) + "cannot read the file \"" + mf.localPath.string() + "\""};
      // Sizes recorded here are checked again in Pack when the bytes are read, to catch files that
      // changed in between.
      f.size = static_cast<std::int64_t>(size);
      f.fileTime = OleFileTime(mf.localPath);
    }
    s.Files().push_back(std::move(f));
  }
  s.RegValues() = m.registry;
  s.Shortcuts() = m.shortcuts;
  s.Components() = m.components;
  for (auto& c : s.Components()) {
    // Only components whose size holds the 0xFFFFFFFF marker are filled in. The size of the
    // matching component file is assigned and truncated to 32 bits; it stays 0 if no file matches,
    // and the last match wins if several do.
    if (c.size != 0xFFFFFFFFu) continue;
    c.size = 0;
    for (const auto& f : s.Files())
      if (f.kind == kFileKindComponent && f.source == c.packageFile) c.size = static_cast<std::uint32_t>(f.size);
  }
  if (!m.uninstallKey.empty()) {
    const Status key = s.SetUninstallKeyName(m.uninstallKey);
    if (!key) return key.error();
  }
  return s;
}

Expected<PackReport> Pack(const Manifest& m, const PackOptions& o) {
  auto built = BuildScript(m);
  if (!built) return built.error();
  const TCompileInfo& script = *built;

  LoadedData data;
  ManifestImages images = m.images;
  // A codec path from the options replaces the manifest's; its line is set to 0 so errors carry no
  // "line N:" prefix.
  if (!o.codecDll.empty()) images.codec = o.codecDll;
  if (!o.codecDll.empty()) images.codecLine = 0;  // from the command line
  for (const auto& [path, what, out, line] :
       {std::tuple{images.uninstaller, "the uninstaller image", &data.uninstaller, images.uninstallerLine},
        std::tuple{images.codec, "the codec library", &data.codec, images.codecLine},
        std::tuple{images.music, "the music library", &data.music, images.musicLine},
        std::tuple{images.sevenZip, "the 7-Zip plug-in", &data.sevenZip, images.sevenZipLine}}) {
    const Status st = LoadImage(path, what, *out);
    if (!st) return FormatError{AtLine(line) + st.error().message};
  }

  // All broken rules are reported together, one per line, and nothing is written.
  const std::vector<std::string> broken =
      CheckPackRules({script, m, o.coding, !data.uninstaller.empty(), !data.codec.empty()});
  if (!broken.empty()) {
    std::string all;
    for (const auto& e : broken) all += (all.empty() ? "" : "\n") + e;
    return FormatError{all};
  }

  auto scriptBytes = script.Write();
  if (!scriptBytes) return scriptBytes.error();

  PayloadParts parts;
  parts.script = *scriptBytes;
  parts.codecImage = data.codec;
  parts.mediaImage = data.music;
  parts.sevenZipImage = data.sevenZip;
  parts.uninstallerImage = data.uninstaller;
  // Indexing script.Files() by manifest position relies on BuildScript keeping the manifest order
  // one to one.
  for (std::size_t i = 0; i < m.files.size(); ++i) {
    const TCOMPILE_FILE_DATA& f = script.Files()[i];
    if (f.kind == kFileKindDirectory) continue;
    auto bytes = ReadFileBytes(m.files[i].localPath, "the file");
    if (!bytes) return FormatError{AtLine(m.files[i].line) + bytes.error().message};
    // Only a change in size is detected here; the modification time recorded earlier is not
    // compared.
    if (static_cast<std::int64_t>(bytes->size()) != f.size)
      return FormatError{AtLine(m.files[i].line) + "\"" + m.files[i].localPath.string() + "\" changed while packing"};
    data.files[f.id] = std::move(*bytes);
  }
  for (const TCOMPILE_FILE_DATA& f : script.Files())
    if (f.kind != kFileKindDirectory) parts.files.push_back({f.id, data.files[f.id], f.kind != kFileKindFile});

  PayloadWriterOptions wo;
  wo.coding = o.coding;
  wo.blockSize = o.blockSize;
  // The writer calls this to encode chunks when the coding needs the linked codec; Verify decodes
  // with the same codec.
  wo.codecEncoder = [](std::span<const std::uint8_t> b) { return kelzip::Encode(b); };

  PackReport report;
  StagedOutput staged;
  // Report paths name the final locations, while writes and Verify use the staged paths.
  fs::path written;  // what Verify reads: the staged file, or the staged media folder
  try {
    switch (o.shape) {
      case PayloadShape::Appended: {
        auto stub = ReadFileBytes(o.stub, "the stub exe");
        if (!stub) return stub.error();
        const Bytes out = WriteAppendedPayload(*stub, parts, wo);
        written = staged.Stage(o.output);
        if (Status st = WriteFileBytes(written, out); !st) return st.error();
        report.written.push_back(o.output);
        // Payload size is what the writer added beyond the stub.
        report.payloadBytes = out.size() - stub->size();
        break;
      }
      case PayloadShape::Media: {
        const Bytes blob = WriteMediaBlob(parts, wo);
        written = staged.Stage(o.output);
        if (Status st = WriteFileBytes(written, blob); !st) return st.error();
        // The resource script sits beside the blob with the same stem and names the blob by file
        // name only.
        fs::path rc = o.output;
        rc.replace_extension(".rc");
        const std::string rcText = "MEDIA RCDATA \"" + o.output.filename().string() + "\"\n";
        if (Status st = WriteFileBytes(staged.Stage(rc), std::span(reinterpret_cast<const std::uint8_t*>(rcText.data()), rcText.size())); !st)
          return st.error();
        report.written = {o.output, rc};
        report.payloadBytes = blob.size();
        break;
      }
      case PayloadShape::Volumes: {
        const VolumePayload v = WriteVolumePayload(parts, wo, o.volumeSize);
        // An output ending in a separator has no file name, so "dist/media/" stages as
        // "dist/media".
        const fs::path folder = o.output.has_filename() ? o.output : o.output.parent_path();
        written = staged.Stage(folder);
        std::error_code ec;
        fs::create_directories(written / "Data", ec);
        if (ec) return FormatError{"cannot create \"" + (written / "Data").string() + "\": " + ec.message()};
        if (Status st = WriteFileBytes(written / "_Setup.dat", v.setupDat); !st) return st.error();
        report.written.push_back(folder / "_Setup.dat");
        report.payloadBytes = v.setupDat.size();
        // Volumes are numbered from 1, matching ReadVolumeFile; every volume's size adds to
        // payloadBytes.
        for (std::uint32_t n = 1; n <= v.volumes.size(); ++n) {
          std::string name = Utf16ToUtf8(VolumeFileName(n));
          for (char& c : name)
            if (c == '\\') c = '/';
          if (Status st = WriteFileBytes(written / name, v.volumes[n - 1]); !st) return st.error();
          report.written.push_back(folder / name);
          report.payloadBytes += v.volumes[n - 1].size();
        }
        if (!o.stub.empty()) {
          fs::copy_file(o.stub, written / "Setup.exe", fs::copy_options::overwrite_existing, ec);
          if (ec) return FormatError{"cannot copy the stub \"" + o.stub.string() + "\": " + ec.message()};
          report.written.push_back(folder / "Setup.exe");
        }
        break;
      }
    }
  } catch (const std::exception& e) {
    return FormatError{e.what()};
  }

  // Verify runs on the staged output; on failure nothing is renamed and the destructor removes the
  // temporaries.
  try {
    if (Status st = Verify(o, written, *scriptBytes, data, script, report.filesVerified); !st) return st.error();
  } catch (const std::exception& e) {
    return FormatError{std::string("verification: ") + e.what()};
  }
  if (Status st = staged.Commit(); !st) return st.error();
  return report;
}

}  // namespace zuvo::pack
