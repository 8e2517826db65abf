#pragma once
// MainGame: the find-games page (third tab). The portal's sections behind a
// bar of four buttons, a keyword search, and the game links: openTable opens
// a download tab, WebTable records a web game after its thumbnail and runs it.
#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "client/core/download_flow.h"
#include "client/core/find_games_rules.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/services/download_ports.h"
#include "client/win32/windows/game_page_window.h"
#include "client/win32/windows/game_pages_host.h"
#include "client/win32/chrome/skin_image.h"
#include "controls/win32/ibutton.h"

namespace zuvo::client {

// What an openTable link does: the tab keyed by the caption (letter case
// aside, as the tab list compares keys) is selected and its page is not
// loaded again; without one a new download tab opens the page, keyed and
// captioned by the caption. Returns the index selected, or -1 after opening.
int OpenTableLink(IGamePagesHost& host, const std::wstring& caption, const std::wstring& pageUrl);

class MainGame final : public GamePageWindow, public BrowserEvents {
 public:
  static MainGame* Create(IGamePagesHost& host);
  const std::wstring& LastPageUrl() const { return lastPageUrl_; }

#if ZUVO_HAVE_BROWSER
  void OnNewWindow(const std::wstring& targetUrl, bool& cancel) override;
  void OnDocumentComplete(const std::wstring& url, int frameIndex) override;
#endif

 private:
  explicit MainGame(IGamePagesHost& host);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void Form_Load();
  void Layout();
  void SectionClick(GameSection section);
  std::wstring HeldButtons() const;
  void Btn_search_Click();
  void ClearPlaceholder();
  void ShowPlaceholder();
  void Run(FlowCommands commands);
  static LRESULT CALLBACK SearchBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  IGamePagesHost& host_;
  SkinImage barBg_;
  std::array<std::unique_ptr<ctl::iButton>, kSectionCount> sections_;  // Btn_hot, Btn_pondrix, Btn_flash, Btn_feature
  std::unique_ptr<ctl::iButton> Btn_search;
  HWND txt_search = nullptr;
  WNDPROC oldSearchProc_ = nullptr;
  bool placeholderShown_ = true;
  BrowserPage WB;
  std::wstring lastPageUrl_;

  PageDownload flow_;  // DL_WinSock and the download flow
};

}  // namespace zuvo::client
