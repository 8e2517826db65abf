#pragma once
// MainMe: the game-library page, the first tab. Paints the paged tile grid
// and the page knobs itself, holds down the view button of the list on show,
// hosts the personal page, launches games and opens their page tabs through
// its host.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/library_grid.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/chrome/skin_image.h"
#include "client/win32/chrome/tile_hook.h"
#include "client/win32/chrome/tooltip.h"
#include "controls/win32/ibutton.h"

namespace zuvo::client {

class ILibraryHost {
 public:
  // A tab keyed by the game's name shows its portal page (opened or selected).
  virtual void OpenGamePageTab(const std::wstring& name, const std::wstring& pageUrl) = 0;
  virtual void SelectTab(int index) = 0;
  // A game's Flash tab: whether a tab keyed by its name is open, selecting
  // it, and opening a new one (introduction and W_Url as stored).
  virtual bool GameTabOpen(const std::wstring& name) const = 0;
  virtual void SelectGameTab(const std::wstring& name) = 0;
  virtual void OpenFlashTab(const std::wstring& name, const std::wstring& introduce, const std::wstring& swfUrl) = 0;
  virtual HWND MainWindow() const = 0;

 protected:
  ~ILibraryHost() = default;
};

class MainMe final : public clsWndMsg, public BrowserEvents {
 public:
  explicit MainMe(ILibraryHost& host) : host_(host) {}
  ~MainMe();
  [[nodiscard]] bool Create(HWND parent);
  HWND Window() const { return hwnd_; }

  // Operations of the page (tile menu, download tab, find-games page).
  void WebRefresh();
  void Image_Flash_Add(const std::wstring& name, const std::wstring& runFlag);
  void Image_Flash_Run(const std::wstring& name);
  void GameRunWebUrl();
  void GameRun();
  void FavoriteRun();
  void FavoriteDel();
  void Image_Del();
  void ShowAllGames();
  void ShowFavourites();

  const LibraryGrid& Grid() const { return grid_; }
  const std::wstring& CurrentGame() const { return currentGame_; }
  const std::wstring& Status() const { return status_; }
  bool FavouritesShown() const { return favouritesView_; }

  // Drawing (public for the benchmark): one tile, the knob row, everything.
  void DrawTile(int slot, bool hot);
  void DrawPageKnobs();
  void RedrawAll();

  LRESULT Message(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
#if ZUVO_HAVE_BROWSER
  void OnNewWindow(const std::wstring& targetUrl, bool& cancel) override;
#endif

 private:
  static LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void ShowGameList(bool favourites);
  void SetStatus(const std::wstring& text);
  const SkinImage* Thumbnail(int tileNumber);
  void PaintAll(HDC dc, const RECT& client);
  void PaintTile(HDC dc, int slot, bool hot);
  void ShowHover(const HoverChange& change);
  void PaintKnobs(HDC dc);
  void ShowView(bool favourites);
  void AddKnobTips();

  ILibraryHost& host_;
  HWND hwnd_ = nullptr;
  std::unique_ptr<clsTooltip> tips_;  // knob tips, replaced on every list load
  LibraryGrid grid_;
  bool favouritesView_ = false;
  bool listShown_ = false;  // a list is on screen (the empty one after a failed start)
  bool retrying_ = false;   // a list the catalogue did not give is asked for again on a timer
  bool trackingLeave_ = false;  // a WM_MOUSELEAVE is asked for
  std::wstring currentGame_;
  std::wstring status_;
  std::map<int, SkinImage> thumbs_;  // by tile number, decoded on first draw
  SkinImage bg_, bed_, origin_, knob_, moreGames_;
  std::unique_ptr<ctl::iButton> Btn_GameAll, Btn_GameSc;
  std::unique_ptr<BrowserPage> wb_;
};

}  // namespace zuvo::client
