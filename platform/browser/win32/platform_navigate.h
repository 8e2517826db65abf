#pragma once
// The one place where the platform view hands an address to the WebBrowser
// control, with the navigation flags it passes. Tests put a recorder in its
// place to see what the control is asked to do.
#include <windows.h>

#include <exdisp.h>

#include <string>

namespace zuvo::browser {

// navNoHistory | navNoReadFromCache | navNoWriteToCache: the address stays
// out of the history list and the cache.
inline constexpr long kUnrecordedNavigateFlags = navNoHistory | navNoReadFromCache | navNoWriteToCache;

using PlatformNavigateCall = void (*)(IWebBrowser2* browser, const std::wstring& url, long flags);
// Replaces the call (nullptr: the control's own Navigate); returns the previous one.
PlatformNavigateCall SetPlatformNavigateCallForTests(PlatformNavigateCall call);

}  // namespace zuvo::browser
