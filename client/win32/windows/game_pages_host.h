#pragma once
// What the game pages (find games, download tab, Flash tab) use of the main
// window: its tab strip and container, the library page, the full-screen
// flag and whether the window is closing.
#include <windows.h>

#include <string>

namespace zuvo::client {

class MainMe;
class PageTabs;

class IGamePagesHost {
 public:
  virtual PageTabs& Tabs() = 0;
  virtual HWND PageContainer() const = 0;
  virtual HWND MainWindow() const = 0;
  virtual MainMe* Library() = 0;
  // True once the main window is being destroyed: pages then select no tab.
  virtual bool Closing() const = 0;
  // Selects a tab after the current message (pages call it from their unload).
  virtual void SelectTabSoon(int index) = 0;
  // A Flash tab's full screen in the strip: "1" lifts the window's region
  // and fixed layout and maximises it; "0" restores both.
  virtual void SetFullScreen(bool on) = 0;
  // A new download tab for a portal page, keyed and captioned `caption`.
  virtual void OpenDownloadTab(const std::wstring& caption, const std::wstring& pageUrl) = 0;

 protected:
  ~IGamePagesHost() = default;
};

}  // namespace zuvo::client
