/*
 * Drives the payload side of Setup's start-up. The session is loaded and its script parsed, the
 * loading window is cued, and the setup-time files are extracted into a fresh TEMP folder with
 * throttled progress reports. StartBackgroundMusic then plays through the same session's
 * libraries.
 */
#include "setup/payload/win32/setup_loader.h"

#include <windows.h>

#include "common/win32/test_log.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/win32/message_pump.h"
#include "setup/payload/win32/temp_files.h"
#include "setup/payload/win32/win32_file.h"

namespace zuvo::setup {

namespace {
// The loading bar moves about thirty times a second at most.
constexpr std::uint64_t kLoadProgressIntervalMs = 30;
}  // namespace

bool LoadPayloadAndSetupFiles(PayloadSession& session, TCompileInfo& script, LoadCallbacks& callbacks) {
  // Clearing first means a false return leaves the script empty, as the header promises.
  script.Clear();
  session.Load();
  if (!session.Present()) return false;
  ParseScriptBytes(script, session.ScriptBytes());
  QueueMsSinceProcessStart(L"setup: timing", L"script-parsed");
  // This needs the parsed script, because the prompt's caption is the product name.
  session.SetVolumePrompt(script.GetProductName(), ShowVolumePrompt);
  if (script.ShowLoadProgress() && callbacks.onShowLoading) callbacks.onShowLoading();
  QueueMsSinceProcessStart(L"setup: timing", L"loading-shown");

  const std::u16string folder = CreateSetupTempFolder();
  // RewriteSetupFiles points the script at the new folder and returns the plan of what to extract
  // there.
  const std::vector<PlannedSetupFile> plan = RewriteSetupFiles(script, folder);
  QueueMsSinceProcessStart(L"setup: timing", L"setup-folder-made");
  ProgressCounter progress;
  progress.Reset(script.GetSetupFilesSize());
  ProgressThrottle throttle(kLoadProgressIntervalMs);
  // The callbacks object is captured by reference, so an onLoadProgress set inside onShowLoading
  // is still seen. Reports that the throttle drops neither reach the callback nor pump messages.
  progress.callback = [&callbacks, &throttle](const std::u16string& name, std::int64_t total, std::int64_t done) {
    if (!throttle.Due(total, done, ::GetTickCount64())) return;
    if (callbacks.onLoadProgress) callbacks.onLoadProgress(name, total, done);
    PumpMessages();
  };
  session.ExtractSetupFiles(plan, progress);
  session.Close();
  QueueMsSinceProcessStart(L"setup: timing", L"setup-files-written");
  return true;
}

void StartBackgroundMusic(PayloadSession& session, const TCompileInfo& script) {
  const std::u16string music = script.GetBackgroundMusic();
  if (music.empty() || !FileExists(music) || session.MediaLibraryPath().empty() ||
      !FileExists(session.MediaLibraryPath()))
    return;
  TZipDLL& libraries = session.Libraries();
  // The player library is loaded once; when loading fails, the music is skipped silently.
  if (!libraries.PlayerLoaded() && !libraries.LoadPlayer(session.MediaLibraryPath())) return;
  libraries.StartPlay(music);
}

}  // namespace zuvo::setup
