#pragma once
// MainGameUrl: the download tab. Shows one game's portal page; a game link
// there opens a recorded game or downloads it (thumbnail, then the movie of a
// Flash game) with a progress panel along the bottom, records it and turns
// the tab into the game.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "client/core/download_flow.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/services/download_ports.h"
#include "client/win32/windows/game_page_window.h"
#include "client/win32/windows/game_pages_host.h"
#include "client/win32/chrome/skin_image.h"
#include "common/win32/handles.h"
#include "controls/win32/progress_bar.h"

namespace zuvo::client {

class FlashGame;

class MainGameUrl final : public GamePageWindow, public BrowserEvents {
 public:
  // A hidden page in the host's container; it deletes itself with its window.
  static MainGameUrl* Create(IGamePagesHost& host);

  void GameUrl(const std::wstring& url);
  const std::wstring& URL() const { return url_; }

#if ZUVO_HAVE_BROWSER
  void OnNewWindow(const std::wstring& targetUrl, bool& cancel) override;
  void OnTitleChange(const std::wstring& title) override;
  void OnDocumentComplete(const std::wstring& url, int frameIndex) override;
#endif

 private:
  explicit MainGameUrl(IGamePagesHost& host);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void Layout();
  void Run(FlowCommands commands);
  void Execute(const FlowCommand& command);
  void DrawPendingProgress();
  void ShowPanel(bool show);
  void PaintPanel(HDC dc, const RECT& client);
  void PanelClick(int x, int y);
  void LB_Stop_Click();
  void LBDel_Click();
  void LogDeleteLabel();
  void FreeHandCursor();
  void ReplaceByFlashPage(const FlowCommand& command);
  void PrepareFlashPage();
  FlashGame* TakePreparedFlashPage();
  void DropPreparedFlashPage();
  void PicWB_Resize();
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PicWBProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  RECT StopRect() const;
  RECT DelRect() const;

  IGamePagesHost& host_;
  std::wstring url_;
  BrowserPage WB, WBRada, WBLoading;
  HWND PicWB = nullptr;  // frames WB so that the browser's border lies outside
  HWND PicRada = nullptr;
  std::unique_ptr<ctl::ProgressBar> ProgressBar1;
  std::wstring LB_GameName, LB_Speed, LB_cbSize, LB_Stop = L"暂停下载";
  std::wstring shownProgress_;  // value, text, speed and size last drawn
  std::optional<FlowCommand> pendingProgress_;  // the newest figures, drawn at the next frame
  // The panel's labels follow what runs: the pause label only while downloading.
  enum class PanelState { Downloading, Failed } panelState_ = PanelState::Downloading;
  std::wstring paintedPanel_;  // test hook: the panel's texts last painted
  SkinImage panelBg_, loadingBg_;
  HCURSOR handCursor_ = nullptr;  // ownCursor_, or the system's hand when the file is missing
  UniqueCursor ownCursor_;        // "Cur\harrow.cur", freed with the page
  HFONT underlined_ = nullptr;

  PageDownload flow_;  // DL_Winsock, Swf_Timer and the download flow
  // The Flash page made while the movie downloads, so the hand-over only
  // opens the game; its window tells whether it still exists.
  FlashGame* preparedFlash_ = nullptr;
  HWND preparedFlashWindow_ = nullptr;
};

}  // namespace zuvo::client
