#pragma once
// FlashGame: the page that plays one Flash game, as a tab of the strip or
// popped out into a window of its own: the player, the key-help panel, the
// toolbar (full screen, pop out, replay, favourite, fit) and, popped out,
// its own frame with close and minimise.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/flash_tab.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/windows/game_page_window.h"
#include "client/win32/windows/game_pages_host.h"
#include "client/win32/chrome/skin_image.h"
#include "client/win32/chrome/tooltip.h"
#include "controls/win32/bform.h"
#include "controls/win32/ibutton.h"
#include "controls/win32/set_style.h"
#include "platform/flash/flash_player.h"

namespace zuvo::client {

class FlashGame final : public GamePageWindow {
 public:
  // A hidden page in the host's container; it deletes itself with its window.
  static FlashGame* Create(IGamePagesHost& host);

  // Opens the game: name (caption), introduction as stored, W_Url as stored.
  void URL(const std::wstring& name, const std::wstring& introduce, const std::wstring& swfUrl);
  // Files of a game the catalogue did not record, removed when the page closes
  // (DownloadFlow::DropUnrecorded).
  void RemoveOnClose(std::vector<std::u16string> files, unsigned mark);
  // A rounded region from (0, 0) to (right, bottom) with an x by y corner.
  static void RectRgn(HWND hwnd, int right, int bottom, int x, int y);

  const std::wstring& GameName() const { return name_; }

 private:
  explicit FlashGame(IGamePagesHost& host);
  ~FlashGame() override;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void MakeControls();
  void WriteKeyHelp(int attempt);
  void ApplyLayout(const FlashTabLayout& layout);
  void Form_Resize();
  std::wstring GameAddress() const;

  void Eject_Tool_Pop_Click();
  void Eject_Tool_Popping_Click();
  void Eject_Tool_Replay_Click();
  void Eject_Tool_Favorite_Click();
  void Eject_Tool_Filling_Click();
  void ShowKeyHelp(bool show);
  void ApplySteps(const std::vector<FlashModeStep>& steps);
  void SetPopTooltip();
  void PaintFrame(HDC dc, const RECT& client);
  void UnloadSoon();
  void LogFrame();
  void LogButtons();
  void DropUnrecordedFiles();

  class PlayerPort;
  IGamePagesHost& host_;
  std::wstring name_, introduce_, swfUrl_;
  std::vector<std::u16string> unrecordedFiles_;
  unsigned unrecordedMark_ = 0;
  FlashTabModes modes_;
  enum class LayoutKind { Normal, FullScreen, OffInStrip } layoutKind_ = LayoutKind::Normal;
  int toolbarLeft_ = 60;
  RECT poppedRect_{};  // the popped-out window's place before full screen

  std::unique_ptr<zuvo::flash::IFlashPlayer> FlashReplay;
  std::unique_ptr<PlayerPort> player_;
  HWND Pic_Say = nullptr, Pic_Btn = nullptr;
  BrowserPage WebBrowser1;
  std::unique_ptr<ctl::iButton> Eject_Tool_Trigger, PicUp, PicRada;
  std::unique_ptr<ctl::iButton> Eject_Tool_Pop, Eject_Tool_Popping, Eject_Tool_Replay, Eject_Tool_Favorite,
      Eject_Tool_Filling, Eject_Tool_Closed;
  std::unique_ptr<ctl::iButton> web_close, web_min;
  // Borderless behaviour of the popped-out window (close notice, edges) and its frame.
  std::unique_ptr<ctl::cSetStyle> objStyle;
  std::unique_ptr<ctl::BForm> WebBForm;
  bool unloadPosted_ = false;
  std::unique_ptr<clsTooltip> popTip_;
  SkinImage btnMiddle_, btnMiddleFull_, imgLeft_, imgRight_, toolBgL_;
};

}  // namespace zuvo::client
