/*
 * Writes test log lines to files named by environment variables, opening each file for appending
 * and closing it after every line. Timing lines can be queued in memory under one lock. LogEvent
 * writes the queue ahead of its own line in a single write, so queued lines keep their order
 * before it.
 */
#include "common/win32/test_log.h"

#include <windows.h>

#include <mutex>

namespace zuvo {

void AppendLogLine(const wchar_t* envName, std::string_view bytes) {
  // The length counts the terminator, so path keeps one trailing null, which c_str ends at anyway.
  const DWORD need = ::GetEnvironmentVariableW(envName, nullptr, 0);
  if (!need) return;
  std::wstring path(need, L'\0');
  if (!::GetEnvironmentVariableW(envName, path.data(), need)) return;
  // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA places every write at the end. The
  // sharing flags let other processes log to the same file meanwhile.
  HANDLE f = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                           nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  std::string text(bytes);
  text += '\n';
  DWORD written = 0;
  ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(f);
}


namespace {

std::mutex gQueueLock;  // steps may be timed on worker threads

std::string& QueuedLines() {
  static std::string lines;  // each ends in a line feed
  return lines;
}

std::string Utf8(const std::wstring& line) {
  // With -1 the count includes the terminating null, hence n - 1. An empty line gives n of 1 and
  // nothing is converted.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::wstring MsSinceProcessStartLine(const std::wstring& prefix, const std::wstring& what) {
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  // FILETIME counts 100-ns units, so two times 25,000,000 units apart give 2500 ms.
  return prefix + L" " + what + L" " + std::to_wstring((ticks(now) - ticks(created)) / 10000);
}

}  // namespace

void LogEvent(const std::wstring& line) {
  std::lock_guard<std::mutex> guard(gQueueLock);
  std::string& queued = QueuedLines();
  // Queued lines already end in a line feed and go out in the same write. They are cleared even
  // when the variable is unset and nothing is written.
  AppendLogLine(L"ZUVO_EVENT_LOG", queued + Utf8(line));
  queued.clear();
}

void AppendUtf8Line(const wchar_t* envName, const std::wstring& line) { AppendLogLine(envName, Utf8(line)); }

bool EventLogOn() { return ::GetEnvironmentVariableW(L"ZUVO_EVENT_LOG", nullptr, 0) != 0; }

void LogMsSinceProcessStart(const std::wstring& prefix, const std::wstring& what) {
  if (EventLogOn()) LogEvent(MsSinceProcessStartLine(prefix, what));
}

void QueueMsSinceProcessStart(const std::wstring& prefix, const std::wstring& what) {
  if (!EventLogOn()) return;
  // The line is converted before the lock is taken, so the lock covers only the append.
  const std::string line = Utf8(MsSinceProcessStartLine(prefix, what)) + '\n';
  std::lock_guard<std::mutex> guard(gQueueLock);
  QueuedLines() += line;
}

}  // namespace zuvo
