/*
 * Implements Setup's payload session. Load picks the source, reads the index, and writes the
 * library images to TEMP; kind_, index_ and libraries_ all come from it, so Load has to run before
 * any extraction or verification. Extraction and verification each build a ChunkDecoder over
 * either on-demand volume files (for _Setup.dat) or the single source. Close drops the source, and
 * Source() reopens it on the next use.
 */
#include "setup/payload/win32/payload_session.h"

#include <windows.h>

#include "common/win32/test_log.h"
#include "setup/payload/payload_error.h"
#include "setup/payload/volume_name.h"
#include "setup/payload/win32/temp_files.h"
#include "setup/payload/win32/win32_file.h"
#include "wide.h"

namespace zuvo::setup {

PayloadLocation CurrentPayloadLocation(const std::u16string& mediaFolder) {
  PayloadLocation location;
  location.setupPath = GetSetupPath();
  location.setupFolder = FolderOf(location.setupPath);
  location.mediaFolder = mediaFolder.empty() ? location.setupFolder : mediaFolder;
  // A trailing backslash is added only to a non-empty folder; FolderOf returns empty for a path
  // without a separator.
  if (!location.mediaFolder.empty() && location.mediaFolder.back() != u'\\') location.mediaFolder.push_back(u'\\');
  return location;
}

PayloadSession::PayloadSession(PayloadLocation location) : location_(std::move(location)) {}

void PayloadSession::Load() {
  OpenedPayloadSource opened = OpenPayloadSource(location_.setupFolder, location_.setupPath);
  kind_ = opened.kind;
  source_ = std::move(opened.source);
  QueueMsSinceProcessStart(L"setup: timing", L"payload-opened");
  index_ = PayloadIndex::Read(*source_, kind_);
  QueueMsSinceProcessStart(L"setup: timing", L"index-read");
  // Without a payload, no library is written and all three paths stay empty.
  if (!index_.Present()) return;
  codecPath_ = WriteTempLibrary(index_.Image(PayloadImage::Codec));
  mediaPath_ = WriteTempLibrary(index_.Image(PayloadImage::Media));
  const auto uninstaller = index_.Image(PayloadImage::Uninstaller);
  uninstaller_.assign(uninstaller.begin(), uninstaller.end());
  sevenZipPath_ = WriteTempLibrary(index_.Image(PayloadImage::SevenZip));
  libraries_.SetSevenZipPath(sevenZipPath_);
  // The codec library is loaded only when the chunks use Codec coding; the other images are only
  // written to disk.
  if (index_.Coding() == ChunkCoding::Codec) libraries_.LoadCodec(codecPath_);
  QueueMsSinceProcessStart(L"setup: timing", L"libraries-written");
}

void PayloadSession::SetVolumePrompt(std::u16string caption, VolumePrompt prompt) {
  promptCaption_ = std::move(caption);
  prompt_ = std::move(prompt);
}

ByteSource& PayloadSession::Source() {
  // After Close this reopens the source, picked again by the same preference order.
  if (!source_) source_ = OpenPayloadSource(location_.setupFolder, location_.setupPath).source;
  return *source_;
}

void PayloadSession::ExtractFileTo(std::uint32_t fileId, ByteSink& sink, ProgressCounter* progress,
                                   std::optional<std::int64_t> expectedSize) {
  const std::vector<ChunkRecord> records = index_.ChunksOf(fileId);
  // A missing codec export fails the block (TZipDLL::Decode throws).
  ChunkDecoder decoder(index_.Coding(), &libraries_);
  if (kind_ == PayloadSourceKind::SetupDat) {
    // Each volume opens only when a record needs it; a volume still missing after the prompts
    // throws InstallAborted out of DecodeFile.
    VolumeChunkSources volumes([this](std::uint32_t volume) {
      return OpenVolumeWithPrompt(location_.mediaFolder, volume, promptCaption_, prompt_);
    });
    decoder.DecodeFile(records, volumes, sink, progress, expectedSize);
  } else {
    SingleChunkSource single(Source());
    decoder.DecodeFile(records, single, sink, progress, expectedSize);
  }
}

void PayloadSession::VerifyFiles(const std::vector<std::pair<std::uint32_t, std::int64_t>>& files) {
  ChunkDecoder decoder(index_.Coding(), &libraries_);
  if (kind_ == PayloadSourceKind::SetupDat) {
    // Caches each volume's existence, so every volume file is checked at most once however many
    // records point into it.
    std::vector<int> present;  // per volume: 0 unknown, 1 present, -1 absent
    auto absent = [&](const ChunkRecord& record) {
      if (record.volume >= present.size()) present.resize(record.volume + 1, 0);
      int& known = present[record.volume];
      if (known == 0) known = FileExists(location_.mediaFolder + VolumeFileName(record.volume)) ? 1 : -1;
      return known < 0;
    };
    // No prompt here: volumes judged absent are passed to VerifyFile through the absent check, and
    // the others open directly.
    VolumeChunkSources volumes([this](std::uint32_t volume) -> std::unique_ptr<ByteSource> {
      return std::make_unique<Win32FileSource>(location_.mediaFolder + VolumeFileName(volume));
    });
    for (const auto& [id, size] : files) decoder.VerifyFile(index_.ChunksOf(id), volumes, size, absent);
  } else {
    SingleChunkSource single(Source());
    for (const auto& [id, size] : files) decoder.VerifyFile(index_.ChunksOf(id), single, size);
  }
}

void PayloadSession::ExtractFile(std::uint32_t fileId, const std::u16string& path, ProgressCounter* progress,
                                 std::optional<std::int64_t> expectedSize) {
  try {
    Win32FileSink sink(path);
    ExtractFileTo(fileId, sink, progress, expectedSize);
  } catch (...) {
    ::DeleteFileW(ToWide(path).c_str());
    throw;
  }
}

void PayloadSession::ExtractSetupFiles(const std::vector<PlannedSetupFile>& plan, ProgressCounter& progress) {
  for (const PlannedSetupFile& file : plan) {
    progress.currentName = file.newPath;
    // The file is listed as a temp file before writing begins, so even a file whose write is cut
    // short has an entry.
    AddTempFile(file.newPath);
    ExtractFile(file.id, file.newPath, &progress, file.size);
    // The timing label is the text after the last backslash; with no backslash, npos + 1 wraps to
    // 0 and the whole path is used.
    QueueMsSinceProcessStart(L"setup: timing setup-file", ToWide(file.newPath.substr(file.newPath.find_last_of(u'\\') + 1)));
  }
}

void PayloadSession::Close() { source_.reset(); }

}  // namespace zuvo::setup
