#pragma once
// The main window's tab strip (the control library's uTab) with the client's
// pages: each page window is wrapped as a tab form, tabs are looked up by key
// (a game's tabs are keyed by the game's name, since a page may change its
// caption), and the strip's background is drawn by the owner (the logo strip).
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/win32/utab.h"

namespace zuvo::client {

class PageTabs {
 public:
  PageTabs();
  ~PageTabs();
  [[nodiscard]] bool Create(HWND parent, const RECT& stripRect, HWND container);
  HWND Window() const;
  // Adds a tab showing `page` (a child window of any parent; it is moved into
  // the container). closable: the tab has a close button and its page window
  // is destroyed when the tab closes.
  int Add(const std::wstring& caption, const std::wstring& key, HWND page, bool closable);
  // A page that is its own tab form: it gets Initialize with its item.
  int AddForm(const std::wstring& caption, const std::wstring& key, ctl::ITabForm& form, bool closable);
  // The tab at `index` shows `form` from now on; the page it held is left alone.
  void ReplaceForm(int index, ctl::ITabForm& form);
  // Takes the tab's page out of the strip into a centred window of its own.
  void ReleaseForm(int index);
  int IndexOfForm(ctl::ITabForm& form) const;
  void Remove(int index);
  int Count() const;
  int Selected() const;
  void Select(int index);
  int FindKey(const std::wstring& key) const;
  void FinishLoading();  // the strip starts drawing
  void Move(const RECT& stripRect);

  std::function<void(HDC dc, int width, int height)> drawBackground;  // OnDrawBackground
  std::function<void(int index, int x, int y)> onMouseDown;           // index -1: no tab under the mouse

 private:
  class PageForm;
  std::vector<std::unique_ptr<PageForm>> forms_;  // outlive the strip
  std::unique_ptr<ctl::uTab> strip_;
};

}  // namespace zuvo::client
