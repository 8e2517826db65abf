// Setup's background-music library: plays a WAV file in a loop with the
// system's PlaySound. Without an audio device (or for a file PlaySound cannot
// play) every call fails quietly. Setup binds the exports by name.
#include <windows.h>
#include <mmsystem.h>

#include <string>

namespace {

using MusicEndFn = void(__stdcall*)(void* context);

struct Player {
  std::wstring path;
  MusicEndFn onEnd = nullptr;  // kept for the binding; PlaySound loops by itself
  void* context = nullptr;
};
Player gPlayer;

std::wstring FromAnsi(const char* text) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

int Play() {
  if (gPlayer.path.empty()) return 0;
  return ::PlaySoundW(gPlayer.path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP | SND_NODEFAULT) ? 1 : 0;
}

}  // namespace

// path: the music file in the ANSI code page; onEnd/context: called when the
// music ends (never, as it loops). Returns 1 when playing started.
extern "C" int __stdcall StartPlay(const char* path, MusicEndFn onEnd, void* context) {
  try {
    gPlayer.path = path ? FromAnsi(path) : std::wstring();
    gPlayer.onEnd = onEnd;
    gPlayer.context = context;
    return Play();
  } catch (...) {
    return 0;
  }
}

extern "C" int __stdcall StopPlay() {
  ::PlaySoundW(nullptr, nullptr, 0);
  return 1;
}

// Starts the last music again.
extern "C" int __stdcall Resume() {
  try {
    return Play();
  } catch (...) {
    return 0;
  }
}

// PlaySound plays on a thread of winmm's own that may still be finishing
// after StopPlay returns. Setup frees this library when the wizard ends, and
// with it winmm unless something else holds it; that thread would then run
// in unloaded code. winmm therefore stays loaded for the life of the process.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE winmm = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"winmm.dll", &winmm);
  }
  return TRUE;
}
