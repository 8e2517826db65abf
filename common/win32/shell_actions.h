#pragma once
// Shell opens and the system restart, recorded in the launch log
// (ZUVO_LAUNCH_LOG). Under ZUVO_LAUNCH_DRY_RUN=1 the web link and the reboot
// are only recorded: under Wine the first would start the HTML-engine
// installer and the second would end every program of the prefix.
#include <windows.h>

#include <string>

namespace zuvo {

// Shell "open" of a file with its folder as working folder; not waited for.
void OpenFileInFolder(const std::wstring& path);
// Shell "open" of a web address, maximised; the result is ignored. The
// launch log line is "weblink <url> [SW_SHOWMAXIMIZED]".
void OpenWebLink(const std::wstring& url);
// How a launch log line names a show state, e.g. "[SW_SHOWMAXIMIZED]".
std::wstring ShowStateName(int show);
// The shutdown privilege, then ExitWindowsEx(EWX_REBOOT).
void RebootSystem();

}  // namespace zuvo
