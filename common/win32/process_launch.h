#pragma once
// Starting other programs. ZUVO_LAUNCH_LOG names a file that records every
// command line started; with ZUVO_LAUNCH_DRY_RUN=1 they are only recorded
// (tests: Explorer, Internet Explorer).
#include <windows.h>

#include <string>

namespace zuvo {

// True when ZUVO_LAUNCH_DRY_RUN is "1".
bool LaunchDryRun();
// Records the line in the launch log (when set).
void LogLaunch(const std::wstring& commandLine);

// Starts the command line through CreateProcessW (wide, so Chinese paths
// survive any ANSI code page); not waited for.
[[nodiscard]] bool StartCommandLine(const std::wstring& commandLine, int showCmd = SW_SHOWNORMAL);
// "Explorer.exe /s , <url>" minimised, not waited for.
void OpenInExplorer(const std::wstring& url);
bool FileExists(const std::wstring& path);
// Open for reading and writing with no sharing fails: the file is in use.
bool IsFileInUse(const std::wstring& path);

}  // namespace zuvo
