#include "client/win32/windows/library_page.h"

#include "client/core/knob_row.h"
#include "client/core/launch_decision.h"
#include "client/core/percent_codec.h"
#include "client/core/thumbnail_path.h"
#include "client/core/url_builders.h"
#include "common/win32/dde_link.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/services/launch_process.h"
#include "client/win32/chrome/menu_owner.h"
#include "client/win32/services/msqlite.h"
#include "client/win32/chrome/skin_button.h"
#include "client/win32/services/test_hooks.h"
#include "client/win32/chrome/window_class.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kClass[] = L"ZuvoLibraryPage";
constexpr UINT_PTR kTimerWb = 1;
// A list the catalogue did not give (another program holds it locked, or it
// is unreadable) is asked for again this often until it answers.
constexpr UINT_PTR kTimerListRetry = 2;
constexpr UINT kListRetryMs = 2000;
constexpr COLORREF kCaptionFill = 0xF9F9F9;
const RECT kStatusRect{32, 496, 570, 520};
const RECT kBrowserRect{592, 30, 780, 520};
// The view buttons end with the page knobs' row (529 to 547), inside the 550-pixel page.
constexpr int kViewButtonsLeft = 32, kViewButtonsTop = 521, kViewButtonsGap = 8;
constexpr COLORREF kViewCaption = RGB(35, 35, 35), kHeldDownCaption = RGB(20, 90, 160);

// A refused web-game address goes to the application event log (and the
// test log), so the attempt is on record though nothing was started.
void ReportRefusedAddress(const std::wstring& game, const std::wstring& address) {
  const std::wstring line = L"launch refused " + game + L" " + address;
  LogEvent(line);
  if (HANDLE source = ::RegisterEventSourceW(nullptr, L"Zuvo")) {
    const std::wstring text = L"Zuvo: web game address refused (not http: or https:): " + game + L" " + address;
    const wchar_t* strings[] = {text.c_str()};
    ::ReportEventW(source, EVENTLOG_WARNING_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
    ::DeregisterEventSource(source);
  }
}
}  // namespace

MainMe::~MainMe() = default;

bool MainMe::Create(HWND parent) {
  if (!RegisterClassOnce(kClass, OwnProc, nullptr)) return false;  // the hover test sets the cursor
  hwnd_ = ::CreateWindowExW(0, kClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, kPageWidth, 550, parent, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) return false;
  bg_ = LoadSkinImage(SkinPath(L"MainMe_bg.gif"));
  bed_ = LoadSkinImage(SkinPath(L"bed.bmp"));
  origin_ = LoadSkinImage(SkinPath(L"origin.bmp"));
  knob_ = LoadSkinImage(SkinPath(L"knob.bmp"));
  moreGames_ = Resized(LoadSkinImage(SkinPath(L"MoveGame.bmp")), kTileSize, kTileSize);
  // The view buttons: the list is reloaded after the click, as a menu
  // command or a catalogue change would.
  Btn_GameAll = MakeSkinButton(hwnd_, kViewButtonsLeft, kViewButtonsTop, {L"game_all.bmp", u"全部游戏", 80, 26},
                               [this] { ShowAllGames(); });
  const int allWidth = Btn_GameAll ? Btn_GameAll->SliceSize().cx : 0;
  Btn_GameSc = MakeSkinButton(hwnd_, kViewButtonsLeft + (allWidth > 0 ? allWidth : 80) + kViewButtonsGap, kViewButtonsTop,
                              {L"game_sc.bmp", u"收藏游戏", 80, 26}, [this] { ShowFavourites(); });

  HookTileWindow(hwnd_, this);
  ShowView(false);
  HookMenuOwner(hwnd_);

  wb_ = std::make_unique<BrowserPage>();
  if (wb_->Create(hwnd_, kBrowserRect, false)) {
    wb_->SetEvents(this);
    WebRefresh();
  }
  ::SetTimer(hwnd_, kTimerWb, 1000, nullptr);
  return true;
}

void MainMe::WebRefresh() {
  if (wb_) wb_->Navigate(ToWide(SubMain::GetSpaceUrl()));
}

void MainMe::SetStatus(const std::wstring& text) {
  status_ = text;
  if (!text.empty()) LogEvent(L"status " + text);
  if (hwnd_) ::InvalidateRect(hwnd_, &kStatusRect, FALSE);
}

void MainMe::ShowGameList(bool favourites) {
  std::vector<std::u16string> names;
  auto catalog = AppCatalog();
  LogTiming(L"library-listing");
  auto rows = favourites ? catalog.listFavourites() : catalog.listAll();
  LogTiming(L"library-listed");
  if (!rows.ok()) {
    const bool firstFailure = !retrying_;
    retrying_ = true;
    ::SetTimer(hwnd_, kTimerListRetry, kListRetryMs, nullptr);
    // The games on screen stay: a catalogue that did not answer is no empty
    // library. Only a start with no list yet shows the empty one.
    if (listShown_) {
      if (firstFailure)
        LogEvent(L"grid kept " + std::to_wstring(grid_.TileCount()) + L" " + std::to_wstring(grid_.PageCount()) +
                 (rows.status == OpStatus::kBusy ? L" busy" : L" failed"));
      return;
    }
  } else if (retrying_) {
    ::KillTimer(hwnd_, kTimerListRetry);
    retrying_ = false;
  }
  listShown_ = true;
  names.reserve(rows.rows.size());
  for (const auto& r : rows.rows) names.push_back(r.Name());
  grid_.Load(names);
  thumbs_.clear();
  LogTiming(L"library-grid");
  AddKnobTips();
  LogTiming(L"library-tips");
  RedrawAll();
  LogTiming(L"library-redrawn");
  LogEvent(L"grid " + std::to_wstring(grid_.TileCount()) + L" " + std::to_wstring(grid_.PageCount()) +
           (favourites ? L" favourites" : L" all"));
}

void MainMe::ShowAllGames() { ShowView(false); }

void MainMe::ShowFavourites() { ShowView(true); }

void MainMe::ShowView(bool favourites) {
  favouritesView_ = favourites;
  // The button of the view on show is held down, its caption in blue.
  for (ctl::iButton* button : {Btn_GameAll.get(), Btn_GameSc.get()}) {
    if (!button) continue;
    const bool heldDown = (button == Btn_GameSc.get()) == favourites;
    // Each change repaints the button: only what differs is set.
    if (button->Locked() != heldDown) button->SetLocked(heldDown);
    const COLORREF caption = heldDown ? kHeldDownCaption : kViewCaption;
    if (button->cForeColor() != caption) button->SetcForeColor(caption);
  }
  ShowGameList(favourites);
}

void MainMe::AddKnobTips() {
  // One tooltip window for the page; its tools follow the knobs.
  if (tips_) tips_->RemoveTools(hwnd_);
  else tips_ = std::make_unique<clsTooltip>();
  for (int k = 0; k < grid_.KnobCount() && grid_.KnobExists(k); ++k) {
    const GridRect r = KnobRect(k);
    tips_->AddTool_ForRect(hwnd_, static_cast<UINT_PTR>(grid_.KnobPage(k) + 1), RECT{r.left, r.top, r.right, r.bottom},
                           ToWide(KnobTip(grid_.KnobPage(k) + 1)));
  }
}

const SkinImage* MainMe::Thumbnail(int tileNumber) {
  auto it = thumbs_.find(tileNumber);
  if (it != thumbs_.end()) return &it->second;
  const LibraryTile& tile = grid_.Tile(tileNumber);
  SkinImage img;
  if (tile.moreGames) {
    img = moreGames_;
  } else if (auto path = ThumbnailPath(gSettings.appDir, tile.name)) {  // an unsafe name keeps the tile empty
    img = Resized(LoadThumbnailImage(ToWide(*path)), kTileSize, kTileSize);
  }
  return &thumbs_.emplace(tileNumber, std::move(img)).first->second;
}

void MainMe::PaintTile(HDC dc, int slot, bool hot) {
  const int n = grid_.TileNumber(slot);
  if (n > grid_.TileCount()) return;
  const SkinImage* thumb = Thumbnail(n);
  Pixels bed;
  if (bed_.width == kTileSize && bed_.height == kTileSize) bed = bed_.pixels;
  const Pixels out = ComposeTile(thumb && *thumb ? thumb->pixels : Pixels{}, bed, hot);
  const GridRect r = TilePictureRect(slot);
  DrawPixels(dc, out.data(), kTileSize, kTileSize, r.left, r.top);
}

void MainMe::PaintKnobs(HDC dc) {
  for (int k = 0; k < grid_.KnobCount(); ++k) {
    const GridRect r = KnobRect(k);
    const int state = grid_.KnobState(k);
    if (knob_) {
      DrawImagePart(dc, knob_, r.left, r.top, kKnobSize, kKnobSize, KnobCellX(state), 0);
    } else if (state > 0) {
      FillColor(dc, RECT{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4},
                state == 2 ? RGB(41, 140, 211) : state == 3 ? RGB(120, 190, 240) : RGB(200, 210, 220));
    }
  }
}

void MainMe::PaintAll(HDC dc, const RECT& client) {
  DrawBackground(dc, client, bg_, kCaptionFill);
  HGDIOBJ oldFont = ::SelectObject(dc, UiFont(12));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(35, 35, 35));
  for (int s = 0; s < kTilesPerPage; ++s) {
    const GridRect c = TileCaptionRect(s);
    RECT cr{c.left, c.top, c.right, c.bottom};
    FillColor(dc, cr, kCaptionFill);
    const int n = grid_.TileNumber(s);
    if (n <= grid_.TileCount()) {
      PaintTile(dc, s, grid_.TileState(s) == 1);
      std::wstring caption = ToWide(grid_.Tile(n).name);
      ::DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &cr, kTileCaptionFormat);
    } else {
      const GridRect p = TilePictureRect(s);
      if (origin_) DrawImagePart(dc, origin_, p.left, p.top, kTileSize, kTileSize, 0, 0);
      else FillColor(dc, RECT{p.left, p.top, p.right, p.bottom}, RGB(236, 240, 244));
    }
  }
  PaintKnobs(dc);
  if (!status_.empty()) {
    RECT sr = kStatusRect;
    ::SetTextColor(dc, RGB(200, 60, 40));
    ::DrawTextW(dc, status_.c_str(), -1, &sr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  ::SelectObject(dc, oldFont);
}

void MainMe::DrawTile(int slot, bool hot) {
  HDC dc = ::GetDC(hwnd_);
  if (!dc) return;
  PaintTile(dc, slot, hot);
  ::ReleaseDC(hwnd_, dc);
}

void MainMe::DrawPageKnobs() {
  HDC dc = ::GetDC(hwnd_);
  if (!dc) return;
  // Composed in memory and copied once: one blit per knob costs a trip to
  // the display each, which made a hover dearer than its share of the page.
  std::vector<int> states(static_cast<size_t>(grid_.KnobCount()));
  for (int k = 0; k < grid_.KnobCount(); ++k) states[k] = grid_.KnobState(k);
  const COLORREF fill = kCaptionFill;
  const std::uint32_t fallback = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
  const Pixels row = ComposeKnobRow({bg_.width, bg_.height, &bg_.pixels}, {knob_.width, knob_.height, &knob_.pixels},
                                    states, fallback);
  const GridRect r = KnobRowRect(grid_.KnobCount());
  DrawPixels(dc, row.data(), r.Width(), r.Height(), r.left, r.top);
  ::ReleaseDC(hwnd_, dc);
}

void MainMe::ShowHover(const HoverChange& change) {
  if (change.knobsChanged) DrawPageKnobs();
  for (int slot : change.tileSlots) DrawTile(slot, grid_.TileState(slot) == 1);
}

void MainMe::RedrawAll() {
  if (!hwnd_) return;
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  // A hidden page paints when it is shown.
  if (::IsWindowVisible(hwnd_)) ::UpdateWindow(hwnd_);
}

LRESULT CALLBACK MainMe::OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT MainMe::Message(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (hWnd != hwnd_) return CallOldTileProc(hWnd, uMsg, wParam, lParam);
  const int x = LoWord(static_cast<std::int32_t>(lParam)), y = HiWord(static_cast<std::int32_t>(lParam));
  switch (uMsg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc, const RECT& rc) { PaintAll(dc, rc); });
      return 0;
    case WM_TIMER:
      if (wParam == kTimerWb) {
        ::KillTimer(hwnd_, kTimerWb);
        if (wb_) wb_->SetVisible(true);
        return 0;
      }
      if (wParam == kTimerListRetry) {
        ShowGameList(favouritesView_);
        return 0;
      }
      break;
    case WM_MOUSEMOVE: {
      if (!trackingLeave_) {
        // A tile can be left without a move over the page: a click opens a
        // game's tab over it, and the pointer goes on over the tab strip.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
        trackingLeave_ = ::TrackMouseEvent(&tme) != FALSE;
      }
      ShowHover(grid_.HoverTest(x, y));
      ::SetCursor(::LoadCursorW(nullptr, grid_.OverHotSpot(x, y) ? IDC_HAND : IDC_ARROW));
      break;
    }
    case WM_MOUSELEAVE: {
      trackingLeave_ = false;
      const HoverChange change = grid_.HoverTest(-1, -1);  // nothing of the page under the pointer
      // Drawn straight only while no other tab's page lies over this one (it
      // would be drawn over); a covered page paints the plain tiles when raised.
      const HWND parent = ::GetParent(hwnd_);
      if (!parent || ::GetWindow(parent, GW_CHILD) == hwnd_) ShowHover(change);
      break;
    }
    case WM_LBUTTONUP: {
      const HitResult r = grid_.ClickTest(x, y);
      if (r.kind == HitKind::Knobs) {
        grid_.SetCurrentPage(grid_.KnobPage(r.index));
        AddKnobTips();
        RedrawAll();
      } else if (r.kind == HitKind::Tile) {
        const LibraryTile& tile = grid_.Tile(grid_.TileNumber(r.index));
        if (tile.moreGames) host_.SelectTab(2);
        else {
          currentGame_ = ToWide(tile.name);
          GameRunWebUrl();
        }
      }
      break;
    }
    case WM_RBUTTONUP: {
      const HitResult r = grid_.ClickTest(x, y);
      if (r.kind == HitKind::Tile) {
        const LibraryTile& tile = grid_.Tile(grid_.TileNumber(r.index));
        if (!tile.moreGames) {
          currentGame_ = ToWide(tile.name);
          ShowGameMenu(hwnd_);
        }
      }
      break;
    }
    default:
      break;
  }
  return CallOldTileProc(hWnd, uMsg, wParam, lParam);
}

#if ZUVO_HAVE_BROWSER
void MainMe::OnNewWindow(const std::wstring&, bool& cancel) {
  // Login ("8") and registration ("9") links open the account dialogs.
  const std::wstring type = wb_ ? wb_->ActiveElementAttribute(L"Type") : std::wstring();
  if (type == L"8" || type == L"9") {
    cancel = true;
    OpenAccountDialogSoon(type == L"8" ? AccountDialogKind::kLogin : AccountDialogKind::kRegisterModal);
  }
}
#endif

void MainMe::Image_Flash_Add(const std::wstring& name, const std::wstring& runFlag) {
  // The all-games list comes back, so its button is the one held down.
  ShowAllGames();
  if (runFlag == L"1") Image_Flash_Run(name);
}

void MainMe::Image_Flash_Run(const std::wstring& name) {
  currentGame_ = name;
  GameRun();
}

void MainMe::GameRunWebUrl() {
  auto rows = AppCatalog().findByName(FromWide(currentGame_));
  for (const auto& row : rows.rows) {
    const std::u16string url = row.WebUrl();
    if (url.empty()) continue;
    host_.OpenGamePageTab(currentGame_, ToWide(url));
  }
}

void MainMe::GameRun() {
  auto rows = AppCatalog().findByName(FromWide(currentGame_));
  const std::wstring appDir = ToWide(gSettings.appDir);
  const std::wstring playerExe = appDir + L"Pondrix.exe";
  for (const auto& row : rows.rows) {
    LaunchRow launch{row.Name(), row.gIntroduce, row.wUrl, row.gType};
    PlayerState player;
    player.exeExists = FileExists(playerExe);
    // "In use" alone does not prove the player answers: the DDE link is tried too.
    if (row.gType != 1 && player.exeExists) player.running = PlayerRunningOrStarting(playerExe);
    const LaunchAction a =
        LaunchPlan(launch, host_.GameTabOpen(currentGame_), player, gSettings.appDir, SubMain::GetSiteUrl());
    switch (a.kind) {
      case LaunchAction::OpenFlashTab:
        host_.OpenFlashTab(currentGame_, ToWide(row.gIntroduce), ToWide(row.wUrl));
        break;
      case LaunchAction::SelectTab:
        host_.SelectGameTab(currentGame_);
        break;
      case LaunchAction::SendToPlayer:
        if (SendToPlayer(a.ddeText)) {
          SetStatus(L"");
          break;
        }
        // A player that stopped answering: start a new one.
        if (!StartCommandLine(ToWide(QuoteArg(FromWide(playerExe)) + u" " + a.ddeText)))
          SetStatus(L"无法启动游戏播放器 Pondrix.exe");
        break;
      case LaunchAction::StartProcess: {
        const bool ie = a.commandLine.find(u"iexplore.exe") != std::u16string::npos;
        if (!StartCommandLine(ToWide(a.commandLine), ie ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL))
          SetStatus(ie ? L"无法启动 Internet Explorer" : L"无法启动游戏播放器 Pondrix.exe");
        else SetStatus(L"");
        break;
      }
      case LaunchAction::PlayerMissing:
        SetStatus(L"找不到游戏播放器 Pondrix.exe，请重新安装。");
        break;
      case LaunchAction::NoAddress:
        SetStatus(L"该游戏没有网址：" + currentGame_);
        break;
      case LaunchAction::RefusedAddress:
        // Not a web page (a local file, a share, a script): refused as having no address.
        ReportRefusedAddress(currentGame_, ToWide(row.wUrl));
        SetStatus(L"该游戏没有网址：" + currentGame_);
        break;
    }
  }
}

void MainMe::FavoriteRun() {
  (void)AppCatalog().setFavourite(FromWide(currentGame_), 2);
  if (favouritesView_) ShowGameList(true);
}

void MainMe::FavoriteDel() {
  (void)AppCatalog().setFavourite(FromWide(currentGame_), 1);
  if (favouritesView_) ShowGameList(true);
}

void MainMe::Image_Del() {
  (void)AppCatalog().markDeleted(FromWide(currentGame_));
  // The all-games list is shown again, so its button is the one held down.
  ShowAllGames();
}

}  // namespace zuvo::client
