#pragma once
// The payload's part of Setup's start-up: the index, the script, the loading
// window's cue, the setup-time files in TEMP, and the background music.
// Language choice and install choices are the program's own steps.
#include <functional>

#include "setup/payload/progress.h"
#include "setup/payload/win32/payload_session.h"
#include "setup/script/compile_info.h"

namespace zuvo::setup {

struct LoadCallbacks {
  std::function<void()> onShowLoading;  // shows the loading window; may set onLoadProgress
  ProgressCallback onLoadProgress;      // read at each report, so it may be set late
};

// Loads the payload into `script`: session.Load, ParseScript, then (when
// 显示加载进度 is "是") onShowLoading, then the setup-time files to a fresh
// TEMP folder with the script rewritten to them; progress pumps messages.
// Returns false when there is no payload (the script stays empty).
// Throws PayloadError, or InstallAborted when a volume never came.
bool LoadPayloadAndSetupFiles(PayloadSession& session, TCompileInfo& script, LoadCallbacks& callbacks);

// Starts the music named by 背景音乐 when that file and the music library
// exist; it loops until the session's libraries are freed.
void StartBackgroundMusic(PayloadSession& session, const TCompileInfo& script);

}  // namespace zuvo::setup
