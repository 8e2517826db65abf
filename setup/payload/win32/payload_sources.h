#pragma once
// The three places a payload can be: "_Setup.dat" beside Setup (chunk data in
// MediaFolder\Data\_NNNN.dat), the running module's RCDATA resource "MEDIA",
// or the data appended to Setup's own executable; chosen in that order.
#include <functional>
#include <memory>
#include <string>

#include "setup/payload/byte_source.h"
#include "setup/payload/payload_format.h"

namespace zuvo::setup {

// The running executable's path and its folder (with a trailing "\").
std::u16string GetSetupPath();
std::u16string FolderOf(const std::u16string& path);

bool HasSetupDat(const std::u16string& setupFolder);
bool HasMediaResource();
// The locked resource as a memory source; throws PayloadError when missing.
std::unique_ptr<ByteSource> OpenMediaResource();

struct OpenedPayloadSource {
  PayloadSourceKind kind;
  std::unique_ptr<ByteSource> source;
};
OpenedPayloadSource OpenPayloadSource(const std::u16string& setupFolder, const std::u16string& setupPath);

// Shows "请插入下一张光盘！" (caption: the product name); tests replace it.
using VolumePrompt = std::function<void(const std::u16string& caption)>;
void ShowVolumePrompt(const std::u16string& caption);

// Opens MediaFolder + VolumeFileName(volume), trying 3 times with a prompt
// after each miss. Then the application is told to quit and InstallAborted
// is thrown, so nothing incomplete counts as installed.
std::unique_ptr<ByteSource> OpenVolumeWithPrompt(const std::u16string& mediaFolder, std::uint32_t volume,
                                                 const std::u16string& caption, const VolumePrompt& prompt);

}  // namespace zuvo::setup
