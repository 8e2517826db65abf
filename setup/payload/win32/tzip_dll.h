#pragma once
// TZipDLL: the payload's two outside libraries, loaded from their TEMP
// copies. The chunk codec's "unKelzipBuff" decodes coding-2 blocks; the
// music library's "StartPlay"/"StopPlay"/"Resume" play the background music.
// Exports are resolved by their undecorated names at each use.
#include <windows.h>

#include <string>

#include "handles.h"
#include "setup/payload/chunk_decoder.h"

namespace zuvo::setup {

class TZipDLL final : public ICodec {
 public:
  TZipDLL() = default;
  ~TZipDLL() override;  // stops the music, frees both libraries
  TZipDLL(const TZipDLL&) = delete;
  TZipDLL& operator=(const TZipDLL&) = delete;

  // LoadLibrary; a failed load leaves no handle (false).
  bool LoadCodec(const std::u16string& path);
  bool LoadPlayer(const std::u16string& path);
  void SetSevenZipPath(const std::u16string& path) { sevenZipPath_ = path; }
  bool CodecLoaded() const { return static_cast<bool>(codec_); }
  bool PlayerLoaded() const { return static_cast<bool>(player_); }
  const std::u16string& CodecPath() const { return codecPath_; }
  const std::u16string& PlayerPath() const { return playerPath_; }

  // ICodec: throws PayloadError when the library or its export is missing or
  // the block does not decode (never a silently empty block).
  void Decode(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out) override;

  // Music; a missing library or export is skipped silently. The music loops:
  // the end notification calls Resume.
  void StartPlay(const std::u16string& musicFile);
  void StopPlay();
  void Resume();

 private:
  UniqueModule codec_;
  UniqueModule player_;
  std::u16string codecPath_;
  std::u16string playerPath_;
  std::u16string sevenZipPath_;
};

// A path for the outside libraries' char* parameters: the ANSI form, or the
// short (8.3) form when the ANSI code page cannot hold the name.
std::string AnsiPath(const std::u16string& path);

}  // namespace zuvo::setup
