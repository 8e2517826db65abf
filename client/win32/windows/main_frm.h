#pragma once
// MainFrm: the client's main window (borderless, round, 801 x 589) with the
// tab strip and its pages, the tray icon, the single-instance DDE server,
// the close and quit paths and the corner pop-up timer.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "client/win32/windows/browser_page.h"
#include "common/win32/dde_link.h"
#include "client/win32/windows/game_pages_host.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/chrome/menu_owner.h"
#include "client/win32/windows/page_tabs.h"
#include "client/win32/chrome/skin_image.h"
#include "controls/win32/ibutton.h"

namespace zuvo::client {

class MainGame;

class MainFrm final : public ILibraryHost, public IMenuCommandSink, public IGamePagesHost {
 public:
  MainFrm() = default;
  ~MainFrm();

  // Form_Load. Returns false when this is a second copy (its request was
  // forwarded) or the window could not be made; exitCode tells which.
  [[nodiscard]] bool Form_Load(int& exitCode);
  HWND hWnd() const { return hwnd_; }

  void W_Close_Click();
  void Menu_Close_Click();
  void EnableTimerRight(bool on);
  void ShowRestore();

  // ILibraryHost
  void OpenGamePageTab(const std::wstring& name, const std::wstring& pageUrl) override;
  void SelectTab(int index) override;
  bool GameTabOpen(const std::wstring& name) const override;
  void SelectGameTab(const std::wstring& name) override;
  void OpenFlashTab(const std::wstring& name, const std::wstring& introduce, const std::wstring& swfUrl) override;
  HWND MainWindow() const override { return hwnd_; }
  // IGamePagesHost
  HWND PageContainer() const override { return pCnt_; }
  bool Closing() const override { return closing_; }
  void SelectTabSoon(int index) override;
  void SetFullScreen(bool on) override;
  void OpenDownloadTab(const std::wstring& caption, const std::wstring& pageUrl) override;
  // IMenuCommandSink
  void RunMenuCommand(MenuCommand command) override;

  MainMe* Library() override { return mainMe_.get(); }
  PageTabs& Tabs() override { return tabs_; }
  std::wstring fullScreenFlag;  // "1" while a Flash tab fills the window

  static MainFrm* Instance();

 private:
  static LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TrayWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  // Single instance: true when this copy runs on; otherwise the running copy
  // got this start's request (exitCode 0) or did not answer (exitCode 2).
  [[nodiscard]] bool ClaimSingleInstance(int& exitCode);
  [[nodiscard]] bool ForwardToRunningCopy();
  void ReleaseSingleInstance();
  void RemoveTrayIcon();
  void OnDdeCommand(const std::string& command);
  void DrawStripBackground(HDC dc, int width, int height);
  void Form_Unload();
  void Drag();

  HWND hwnd_ = nullptr;
  HWND pCnt_ = nullptr;
  PageTabs tabs_;
  std::unique_ptr<MainMe> mainMe_;
  std::unique_ptr<BrowserPage> mainTJ_;
  MainGame* mainGame_ = nullptr;  // owned by its window (the strip unloads it)
  bool closing_ = false;
  RECT normalRect_{};  // the window's place before full screen
  std::unique_ptr<ctl::iButton> W_MenuBtn, W_MinBtn, W_Close;
  SkinImage background_, logo_;
  HICON icons_[6] = {};
  HICON appIcon_ = nullptr;
  NOTIFYICONDATAW tray_{};
  bool trayAdded_ = false;
  DdeServer dde_;
  HANDLE instanceMutex_ = nullptr;
  bool unloaded_ = false;
  bool popupShown_ = false;
};

}  // namespace zuvo::client
