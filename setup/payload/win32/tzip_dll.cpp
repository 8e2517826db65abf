/*
 * Wraps the two loaded libraries. The codec's decode export turns a coded block into bytes, and
 * the player's exports start, stop and resume music. Path arguments are passed as ANSI text
 * through AnsiPath, which falls back to the short name. The music loops because OnMusicEnd, handed
 * to StartPlay with this object as its context, calls Resume.
 */
#include "setup/payload/win32/tzip_dll.h"

#include <cstring>

#include "setup/payload/payload_error.h"
#include "wide.h"

namespace zuvo::setup {

namespace {

using UnKelzipBuffFn = int(__stdcall*)(const void* in, int inLen, void** out, int* outLen, const char* sevenZipPath);
using MusicEndFn = void(__stdcall*)(void* context);
using StartPlayFn = int(__stdcall*)(const char* path, MusicEndFn onEnd, void* context);
using VoidFn = int(__stdcall*)();

template <typename F>
F Export(const UniqueModule& module, const char* name) {
  // GetProcAddress(NULL, ...) would search the exe itself.
  if (!module) return nullptr;
  // Casting through void* turns the FARPROC into the wanted pointer type; a missing export yields
  // null.
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module.get(), name)));
}

void __stdcall OnMusicEnd(void* context) {
  if (context) static_cast<TZipDLL*>(context)->Resume();
}

std::string ToAnsi(const std::wstring& wide, bool& lossy) {
  BOOL usedDefault = FALSE;
  // The first call passes no buffer and only measures the length, including the terminator,
  // because the input length is -1. WC_NO_BEST_FIT_CHARS makes unmappable characters set
  // usedDefault instead of becoming look-alikes.
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &usedDefault);
  std::string out(n > 0 ? n : 1, '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, out.data(), n, nullptr, &usedDefault);
  // Trimming at the first NUL drops the terminator; a failed conversion leaves an empty string.
  out.resize(std::strlen(out.c_str()));
  lossy = usedDefault || n <= 0;
  return out;
}

}  // namespace

std::string AnsiPath(const std::u16string& path) {
  const std::wstring wide = ToWide(path);
  bool lossy = false;
  std::string ansi = ToAnsi(wide, lossy);
  if (!lossy) return ansi;
  wchar_t shortPath[MAX_PATH] = {};
  const DWORD n = ::GetShortPathNameW(wide.c_str(), shortPath, MAX_PATH);
  // When there is no short name (n == 0) or it does not fit, the lossy ANSI form is returned.
  if (n == 0 || n >= MAX_PATH) return ansi;
  return ToAnsi(shortPath, lossy);
}

TZipDLL::~TZipDLL() {
  // Playback is stopped while player_ still holds the library that StartPlay was handed this
  // object by.
  StopPlay();
}

bool TZipDLL::LoadCodec(const std::u16string& path) {
  // reset replaces any earlier handle, and the path is recorded even when the load fails.
  codec_.reset(::LoadLibraryW(ToWide(path).c_str()));
  codecPath_ = path;
  return static_cast<bool>(codec_);
}

bool TZipDLL::LoadPlayer(const std::u16string& path) {
  player_.reset(::LoadLibraryW(ToWide(path).c_str()));
  playerPath_ = path;
  return static_cast<bool>(player_);
}

void TZipDLL::Decode(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out) {
  const auto decode = Export<UnKelzipBuffFn>(codec_, "unKelzipBuff");
  if (!decode) throw PayloadError("the chunk codec library or its export \"unKelzipBuff\" is missing");
  // The export takes an int length, so a block is limited to INT_MAX bytes.
  if (block.size() > 0x7FFFFFFF) throw PayloadError("a coded block is too long");
  void* buffer = nullptr;
  int length = 0;
  const std::string sevenZip = AnsiPath(sevenZipPath_);
  const int ok = decode(block.data(), static_cast<int>(block.size()), &buffer, &length, sevenZip.c_str());
  // The codec allocates from the process heap; we release it there.
  struct Release {
    void* p;
    ~Release() {
      if (p) ::HeapFree(::GetProcessHeap(), 0, p);
    }
  } release{buffer};
  if (!ok || !buffer || length < 0) throw PayloadError("a coded block does not decode");
  // kMaxBlockSize is the decoded-size limit from chunk_decoder.h.
  if (static_cast<std::uint64_t>(length) > kMaxBlockSize) throw PayloadError("a coded block expands past its limit");
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  out.assign(bytes, bytes + length);
}

void TZipDLL::StartPlay(const std::u16string& musicFile) {
  if (const auto start = Export<StartPlayFn>(player_, "StartPlay")) {
    const std::string path = AnsiPath(musicFile);
    // Passing this as the context makes OnMusicEnd call Resume on this object.
    start(path.c_str(), &OnMusicEnd, this);
  }
}

void TZipDLL::StopPlay() {
  if (const auto stop = Export<VoidFn>(player_, "StopPlay")) stop();
}

void TZipDLL::Resume() {
  if (const auto resume = Export<VoidFn>(player_, "Resume")) resume();
}

}  // namespace zuvo::setup
