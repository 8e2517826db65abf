#pragma once
// A child window showing one web page in the browser view (the recommended
// page, the find-games page, a game's page tab, the pop-up's news page).
#include <windows.h>

#include <memory>
#include <string>

#if ZUVO_HAVE_BROWSER
#include "platform/browser/browser_view.h"
#endif

namespace zuvo::client {

#if ZUVO_HAVE_BROWSER
using BrowserEvents = zuvo::browser::IBrowserEvents;
#else
class BrowserEvents {
 public:
  virtual ~BrowserEvents() = default;
};
#endif

class BrowserPage {
 public:
  ~BrowserPage();
  [[nodiscard]] bool Create(HWND parent, const RECT& bounds, bool visible = true);
  HWND Window() const { return hwnd_; }
  void Navigate(const std::wstring& url);
  // Kept out of the browser's history and cache: for addresses that carry a password.
  void NavigateUnrecorded(const std::wstring& url);
  // Stops loading; a navigation still waiting for the view is dropped too.
  void Stop();
  void SetEvents(BrowserEvents* events);
  void SetVisible(bool visible);
  // The document's root in IE form, "" when none.
  std::wstring OuterHtml() const;
  std::wstring ActiveElementAttribute(const std::wstring& name) const;
  const std::wstring& Url() const { return url_; }
#if ZUVO_HAVE_BROWSER
  // The view once made (it is made after the window shows), else null.
  zuvo::browser::IBrowserView* View() const { return view_.get(); }
#endif
  // The object deletes itself when its window is destroyed (tab pages).
  void DeleteWithWindow() { deleteWithWindow_ = true; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void DropView();
  HWND hwnd_ = nullptr;
  void CreateView();
  std::wstring url_;
  bool unrecorded_ = false;
  bool deleteWithWindow_ = false;
  BrowserEvents* events_ = nullptr;
#if ZUVO_HAVE_BROWSER
  std::unique_ptr<zuvo::browser::IBrowserView> view_;
#endif
};

}  // namespace zuvo::client
