/*
 * Locates and opens the payload and its volume files. The order of preference is _Setup.dat beside
 * Setup, then the program's own "MEDIA" RCDATA resource, and otherwise the running executable
 * itself. Volumes are opened by name from the media folder; a missing volume triggers a prompt and
 * a recheck, and after the last try the install is aborted.
 */
#include "setup/payload/win32/payload_sources.h"

#include <windows.h>

#include <vector>

#include "setup/payload/payload_error.h"
#include "setup/payload/volume_name.h"
#include "setup/payload/win32/win32_file.h"
#include "program_path.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

namespace {
// Each try checks for the file and then prompts, so the prompt appears at most three times.
constexpr int kVolumeTries = 3;
}

std::u16string GetSetupPath() {
  const std::wstring path = ProgramFilePath();
  if (path.empty()) throw PayloadError("the program's own path is unknown");
  return FromWide(path);
}

std::u16string FolderOf(const std::u16string& path) {
  const std::size_t cut = path.find_last_of(u"\\/");
  // The separator is kept, so the folder can be joined straight to a file name.
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

bool HasSetupDat(const std::u16string& setupFolder) { return FileExists(setupFolder + u"_Setup.dat"); }

// MAKEINTRESOURCEW(10) is the RT_RCDATA type.
bool HasMediaResource() { return ::FindResourceW(nullptr, L"MEDIA", MAKEINTRESOURCEW(10) /*RT_RCDATA*/) != nullptr; }

std::unique_ptr<ByteSource> OpenMediaResource() {
  HRSRC resource = ::FindResourceW(nullptr, L"MEDIA", MAKEINTRESOURCEW(10));
  HGLOBAL loaded = resource ? ::LoadResource(nullptr, resource) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) throw PayloadError("the \"MEDIA\" resource cannot be read");
  const DWORD size = ::SizeofResource(nullptr, resource);
  // Resources stay mapped for the life of the module.
  return std::make_unique<MemorySource>(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size));
}

OpenedPayloadSource OpenPayloadSource(const std::u16string& setupFolder, const std::u16string& setupPath) {
  // _Setup.dat wins even when the program also carries a "MEDIA" resource.
  if (HasSetupDat(setupFolder))
    return {PayloadSourceKind::SetupDat, std::make_unique<Win32FileSource>(setupFolder + u"_Setup.dat")};
  if (HasMediaResource()) return {PayloadSourceKind::MediaResource, OpenMediaResource()};
  return {PayloadSourceKind::Executable, std::make_unique<Win32FileSource>(setupPath)};
}

void ShowVolumePrompt(const std::u16string& caption) {
  ::MessageBoxW(nullptr, L"请插入下一张光盘！", ToWide(caption).c_str(), MB_OK | MB_ICONINFORMATION);
}

std::unique_ptr<ByteSource> OpenVolumeWithPrompt(const std::u16string& mediaFolder, std::uint32_t volume,
                                                 const std::u16string& caption, const VolumePrompt& prompt) {
  const std::u16string path = mediaFolder + VolumeFileName(volume);
  for (int attempt = 0; attempt < kVolumeTries; ++attempt) {
    if (FileExists(path)) return std::make_unique<Win32FileSource>(path);
    if (prompt) prompt(caption);
  }
  ::PostQuitMessage(0);
  throw InstallAborted("the volume " + Utf16ToUtf8(path) + " is missing");
}

}  // namespace zuvo::setup
