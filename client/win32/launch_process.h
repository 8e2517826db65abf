#pragma once
// Starting other programs: command lines as built by the launch plan (paths
// quoted), hidden helpers, the player by DDE, and the end of our players.
// ZUVO_LAUNCH_LOG names a file that records every command line started;
// ZUVO_LAUNCH_DRY_RUN=1 records without starting (tests: Explorer, IE).
#include <windows.h>

#include <string>
#include <string_view>

namespace zuvo::client {

// Appends a line (UTF-8) to the file named by ZUVO_EVENT_LOG, when set: what
// the end-to-end tests read back (ready, grid sizes, tabs, close outcomes).
void LogEvent(const std::wstring& line);
// Appends the bytes and a line feed to the file named by the environment
// variable, when it is set.
void AppendLogLine(const wchar_t* envName, std::string_view bytes);

[[nodiscard]] bool StartCommandLine(const std::wstring& commandLine, int showCmd = SW_SHOWNORMAL);
// "Explorer.exe /s , <url>" minimised, not waited for.
void OpenInExplorer(const std::wstring& url);
bool FileExists(const std::wstring& path);
// Open for reading and writing with no sharing fails: the file is in use.
bool IsFileInUse(const std::wstring& path);
// A DDE server answers on "Pondrix|PondrixDDE".
bool PlayerAnswers();
[[nodiscard]] bool SendToPlayer(const std::string& text);
// Ends the players whose image is "Pondrix.exe" in our program folder.
int EndOurPlayers();

}  // namespace zuvo::client
