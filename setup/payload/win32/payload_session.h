#pragma once
// Setup's side of the payload: opens the source, loads the index (writing the
// embedded libraries to TEMP and keeping the uninstaller image), writes the
// setup-time files, and copies installed files, prompting for volumes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/payload/chunk_decoder.h"
#include "setup/payload/payload_index.h"
#include "setup/payload/progress.h"
#include "setup/payload/setup_file_plan.h"
#include "setup/payload/win32/payload_sources.h"
#include "setup/payload/win32/tzip_dll.h"

namespace zuvo::setup {

struct PayloadLocation {
  std::u16string setupFolder;  // folder of the running Setup, with "\"
  std::u16string setupPath;    // the running Setup
  std::u16string mediaFolder;  // folder of the volume files, with "\"
};

// The running program's location; mediaFolder = its folder unless given.
PayloadLocation CurrentPayloadLocation(const std::u16string& mediaFolder = {});

class PayloadSession {
 public:
  explicit PayloadSession(PayloadLocation location);

  // Opens the source and reads trailer and index. With a payload present,
  // writes the codec, music and 7-Zip images to TEMP (in that order with the
  // uninstaller kept in memory) and loads the codec. Throws PayloadError.
  void Load();

  bool Present() const { return index_.Present(); }
  PayloadSourceKind SourceKind() const { return kind_; }
  const PayloadIndex& Index() const { return index_; }
  std::span<const std::uint8_t> ScriptBytes() const { return index_.Script(); }
  const std::vector<std::uint8_t>& UninstallerImage() const { return uninstaller_; }
  const std::u16string& CodecPath() const { return codecPath_; }
  const std::u16string& MediaLibraryPath() const { return mediaPath_; }
  const std::u16string& SevenZipPath() const { return sevenZipPath_; }
  TZipDLL& Libraries() { return libraries_; }

  // The volume prompt's caption (the product name) and the prompt itself.
  void SetVolumePrompt(std::u16string caption, VolumePrompt prompt);

  // Writes one file's data (all its records, in table order) to path and
  // counts decoded bytes in progress. expectedSize is the file's size in the
  // script: data of any other length is damage (Setup always passes it; a
  // probe of synthetic payloads may not). A file without records is created
  // empty when its size is 0. On any failure the partial file is deleted and
  // the error thrown (PayloadError, or InstallAborted for a volume that
  // never came).
  void ExtractFile(std::uint32_t fileId, const std::u16string& path, ProgressCounter* progress,
                   std::optional<std::int64_t> expectedSize);
  // The same into a sink the caller owns (the install wraps its target file);
  // the caller deletes a partial target.
  void ExtractFileTo(std::uint32_t fileId, ByteSink& sink, ProgressCounter* progress,
                     std::optional<std::int64_t> expectedSize);

  // Checks every block of the listed files (id, size from the script) the
  // way ChunkDecoder::VerifyFile does, in one pass before the install makes
  // anything; throws PayloadError at the first damage. With volume files,
  // only the volumes present in the media folder are read: a disc not yet
  // inserted is prompted for (and checked) when the copy reaches it.
  void VerifyFiles(const std::vector<std::pair<std::uint32_t, std::int64_t>>& files);

  // The setup-time files: each planned file is listed in TempFileList and
  // written; progress.currentName is set to its new path.
  void ExtractSetupFiles(const std::vector<PlannedSetupFile>& plan, ProgressCounter& progress);

  // Closes the source and any open volume (the libraries stay loaded).
  void Close();

 private:
  ByteSource& Source();

  PayloadLocation location_;
  PayloadSourceKind kind_ = PayloadSourceKind::Executable;
  std::unique_ptr<ByteSource> source_;
  PayloadIndex index_;
  std::vector<std::uint8_t> uninstaller_;
  std::u16string codecPath_, mediaPath_, sevenZipPath_;
  TZipDLL libraries_;
  std::u16string promptCaption_;
  VolumePrompt prompt_ = ShowVolumePrompt;
};

}  // namespace zuvo::setup
