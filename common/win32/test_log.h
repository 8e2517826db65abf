#pragma once
// Test logs, written only when the environment names a file: the end-to-end
// tests read back what a program did (windows shown, texts, launches).
#include <string>
#include <string_view>

namespace zuvo {

// Appends a line (UTF-8) to the file named by ZUVO_EVENT_LOG, when set.
void LogEvent(const std::wstring& line);
// Appends the bytes and a line feed to the file named by the environment
// variable, when it is set.
void AppendLogLine(const wchar_t* envName, std::string_view bytes);
// Appends the line as UTF-8 to the file named by the environment variable.
void AppendUtf8Line(const wchar_t* envName, const std::wstring& line);

}  // namespace zuvo
