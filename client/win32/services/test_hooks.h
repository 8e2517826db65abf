#pragma once
// Test hooks of the game pages, off unless their environment variables are
// set: the event log (ZUVO_EVENT_LOG) gets each page's completed address
// with its links, and a command file (ZUVO_TEST_COMMANDS) read on a timer
// lets a test click a link by its text, through the browser's own click.
//
// Command lines: "click <link text>" clicks the first such link in the
// visible page's browser (top document first, then frames).
#include <windows.h>

#include <functional>
#include <string>

#if ZUVO_HAVE_BROWSER
#include "platform/browser/browser_view.h"
#endif

namespace zuvo::client {

#if ZUVO_HAVE_BROWSER
using ViewGetter = std::function<zuvo::browser::IBrowserView*()>;
void RegisterLinkPage(HWND page, ViewGetter view);
void UnregisterLinkPage(HWND page);
// "<page> complete <url>" and one "<page> link <text>|<href>" per link.
void LogCompletedPage(const std::wstring& page, const std::wstring& url, zuvo::browser::IBrowserView* view);
#endif

// "timing <what> <ms>" with a millisecond clock, for benchmarks (event log only).
void LogTiming(const std::wstring& what);

// Starts polling the command file (no-op without ZUVO_TEST_COMMANDS).
void StartTestCommands();

// The downloader's stall time in milliseconds from ZUVO_TEST_STALL_MS, so a
// test of a silent server takes seconds; 0 (the control's own 30 s) without it.
int TestStallTimeoutMs();

}  // namespace zuvo::client
