/*
 * Checks once, synchronously, whether the platform control really paints. It makes a hidden host
 * window, creates a browser view in it and loads about:blank. It then writes a one-colour page
 * through the view's document calls, waits for the load, and has the control draw itself through
 * IViewObject into a white memory bitmap. The result is whether the centre pixel equals the probe
 * colour. A failure at any step leaves the answer false, and the host window is destroyed in every
 * path after it was created.
 */
#include "platform/browser/win32/render_check.h"

#include <exdisp.h>
#include <ole2.h>

#include <string>

#include "handles.h"
#include "message_pump.h"
#include "platform/browser/browser_view.h"

namespace zuvo::browser {

IWebBrowser2* PlatformBrowserOf(IBrowserView* view);

namespace {

constexpr int kSize = 64;
// An about: page loads in milliseconds where the control works; this wait is
// what the check costs (once per process) where it does not.
constexpr DWORD kLoadTimeoutMs = 1500;
// Compared exactly with the pixel read back, so it must differ from the white fill; otherwise a
// control that draws nothing would pass.
constexpr COLORREF kProbeColour = RGB(0x12, 0xC3, 0x5A);

constexpr DWORD kPumpSliceMs = 50;

bool ReadyStateComplete(IWebBrowser2* browser) {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  // A failing get_ReadyState counts as not ready, so a broken control only makes the wait run to
  // its timeout.
  return SUCCEEDED(browser->get_ReadyState(&state)) && state == READYSTATE_COMPLETE;
}

}  // namespace

bool PlatformBrowserRenders() {
  ComApartment apartment;
  // A popup without WS_VISIBLE, placed at -128,-128, so the probe never shows on screen.
  HWND host = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, -2 * kSize, -2 * kSize, kSize, kSize,
                                nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!host) return false;
  bool renders = false;
  {
    BrowserViewOptions options;
    options.bounds = RECT{0, 0, kSize, kSize};
    auto view = CreatePlatformBrowserView(host, options);
    IWebBrowser2* browser = view ? PlatformBrowserOf(view.get()) : nullptr;
    if (browser) {
      // A blank page first, then a written one of the probe colour: the way
      // the product's key-help page is made, and nothing is fetched.
      VARIANT empty;
      ::VariantInit(&empty);
      BSTR blank = ::SysAllocString(L"about:blank");
      HRESULT hr = browser->Navigate(blank, &empty, &empty, &empty, &empty);
      ::SysFreeString(blank);
      // If about:blank does not complete in time, nothing is written and the result stays false.
      if (SUCCEEDED(hr) && PumpMessagesUntil([&] { return ReadyStateComplete(browser); }, kLoadTimeoutMs, kPumpSliceMs)) {
        wchar_t colour[8];
        // Gives '#' and six hex digits, seven characters plus the terminator, which fills
        // colour[8] exactly.
        wsprintfW(colour, L"#%02X%02X%02X", GetRValue(kProbeColour), GetGValue(kProbeColour), GetBValue(kProbeColour));
        view->DocumentOpen();
        view->DocumentWrite(std::wstring(L"<html><body style=\"margin:0\" bgcolor=\"") + colour + L"\"></body></html>");
        view->DocumentClose();
        // The outcome of this wait is not checked; the pixel test decides.
        PumpMessagesUntil([&] { return ReadyStateComplete(browser); }, kLoadTimeoutMs, kPumpSliceMs);
        ComPtr<IViewObject> viewObject;
        if (SUCCEEDED(browser->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(viewObject.put())))) {
          WindowDc screen(nullptr);
          UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
          UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), kSize, kSize));
          SelectGuard select(memory.get(), bitmap.get());
          RECT all{0, 0, kSize, kSize};
          ::FillRect(memory.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
          RECTL bounds{0, 0, kSize, kSize};
          if (SUCCEEDED(viewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, memory.get(), &bounds, nullptr,
                                         nullptr, 0))) {
            // The centre pixel, (32,32), lies well inside the body, which has its margin set to 0.
            renders = ::GetPixel(memory.get(), kSize / 2, kSize / 2) == kProbeColour;
          }
        }
      }
    }
  }
  ::DestroyWindow(host);
  return renders;
}

}  // namespace zuvo::browser
