#pragma once
// Test logs, written only when the environment names a file: the end-to-end
// tests read back what a program did (windows shown, texts, launches).
#include <string>
#include <string_view>

namespace zuvo {

// Appends a line (UTF-8) to the file named by ZUVO_EVENT_LOG, when set.
void LogEvent(const std::wstring& line);
// True when ZUVO_EVENT_LOG names a file (so callers skip building lines).
bool EventLogOn();
// "<prefix> <what> <ms>" to the event log: whole milliseconds since this
// process was created (GetProcessTimes), for start-up benchmarks.
void LogMsSinceProcessStart(const std::wstring& prefix, const std::wstring& what);
// The same line kept in memory and written with the next event, so timing
// many small steps does not add a file write to each of them.
void QueueMsSinceProcessStart(const std::wstring& prefix, const std::wstring& what);
// Appends the bytes and a line feed to the file named by the environment
// variable, when it is set.
void AppendLogLine(const wchar_t* envName, std::string_view bytes);
// Appends the line as UTF-8 to the file named by the environment variable.
void AppendUtf8Line(const wchar_t* envName, const std::wstring& line);

}  // namespace zuvo
