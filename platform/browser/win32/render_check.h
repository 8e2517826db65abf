#pragma once
// Whether the platform WebBrowser control really renders here: it loads a
// page of one known colour into a hidden control and looks at the pixels
// the control draws. Creating the COM object proves nothing (under Wine it
// succeeds without an HTML engine).
namespace zuvo::browser {

[[nodiscard]] bool PlatformBrowserRenders();

}  // namespace zuvo::browser
