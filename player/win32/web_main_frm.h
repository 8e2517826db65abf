#pragma once
// WebMainFrm: the player's one window. A skinned borderless frame with its
// own title buttons, a tab strip of game pages (WebURL), an optional toolbar
// and the DDE topic "Pondrix|PondrixDDE" through which the client hands over
// the games it starts.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/win32/dde_link.h"
#include "controls/win32/bform.h"
#include "controls/win32/ibutton.h"
#include "controls/win32/set_style.h"
#include "controls/win32/utab.h"
#include "player/core/open_game_tab.h"
#include "player/core/window_rules.h"
#include "player/win32/web_url.h"

namespace zuvo::player {

inline constexpr wchar_t kPlayerCaption[] = L"Zuvo\u76D2\u5B50-\u7F51\u9875\u6E38\u620F";  // "Zuvo盒子-网页游戏"
inline constexpr wchar_t kWrongStartMessage[] =
    L"\u4EB2~\u4F60\u70B9\u9519\u4E86..\u5E94\u8BE5\u70B9\u90A3\u53EA\u732B\u624D\u80FD\u542F\u52A8Zuvo\u76D2\u5B50..";
inline constexpr char kDdeService[] = "Pondrix";
inline constexpr char kDdeTopic[] = "PondrixDDE";

class WebMainFrm final : private IGamePageFactory {
 public:
  WebMainFrm();
  ~WebMainFrm();
  // Start-up with the address from the command line. False: the program ends
  // at once (empty address: the message was shown; or no window).
  [[nodiscard]] bool Form_Load(const std::u16string& commandUrl);
  HWND hWnd() const { return hwnd_; }

  // One DDE execute request (the bytes up to the first NUL).
  void Form_LinkExecute(const std::string& bytes);
  std::int32_t OpenGameTab(const std::u16string& url);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void LoadPictures();
  void Form_Resize();
  void Form_Unload();
  // Closing is decided: the DDE name goes first, the window on the next turn
  // of the loop (never inside one of its controls' events).
  void RequestClose();
  void ToggleMaximised();
  void ToggleToolbar();
  void PaintToolbar(HDC dc, const RECT& rc);
  void Paint();
  IGamePage& NewPage() override;
  HBITMAP LoadSkinBitmap(std::u16string_view path);

  HWND hwnd_ = nullptr;
  PlayerAddresses addresses_;
  std::unique_ptr<ctl::cSetStyle> objStyle;
  std::unique_ptr<ctl::BForm> WebBForm;
  std::unique_ptr<ctl::uTab> WebuTab;
  HWND pCnt = nullptr;
  std::unique_ptr<ctl::iButton> web_close, web_minmax, web_min, web_tool;
  HWND Pic_Btn = nullptr;
  std::unique_ptr<ctl::iButton> Btn_Home, Btn_customer, Btn_Pay, Btn_Cache;
  HWND PicLogo = nullptr;
  HBITMAP ImgLeft = nullptr, ImgRight = nullptr, toolbarMiddle_ = nullptr, logo_ = nullptr;
  std::vector<std::unique_ptr<WebURL>> pages_;
  DdeServer dde_;
  bool closing_ = false;
};

}  // namespace zuvo::player
