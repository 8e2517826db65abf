/*
 * Runs one game tab: a page window holding a movie player, a skinned toolbar strip, a key-help
 * strip with a small browser, and a frame bar that serves as the title bar once the page pops out
 * as a window of its own. Create makes the window and its controls; URL then opens the movie and
 * writes the key help. Each mode change comes from modes_ as a list of steps that ApplySteps turns
 * into window moves, host calls and a layout kind. Form_Resize then picks one of three layouts
 * measured in twips, and ApplyLayout places every control in pixels. Many actions write a log line
 * for tests, and closing passes once through UnloadSoon.
 */
#include "client/win32/windows/flash_game.h"
#include "common/win32/quick_close.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "client/core/settings.h"
#include "client/core/url_builders.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/core/download_flow.h"
#include "client/win32/services/download_ports.h"
#include "client/win32/services/msqlite.h"
#include "client/win32/windows/page_tabs.h"
#include "client/win32/chrome/skin_button.h"
#include "client/win32/chrome/window_class.h"
#include "common/win32/test_log.h"
#include "controls/core/rounding.h"
#include "wide.h"

namespace zuvo::client {
namespace {

constexpr wchar_t kStripClass[] = L"ZuvoFlashStrip";
constexpr COLORREF kStripFallback = RGB(214, 232, 248);

// Integer division truncates, so Px(Twips(n)) gives n back, but Twips(Px(t)) can be smaller than
// t.
int Px(int twips) { return twips / kTwipsPerPixel; }
int Twips(int px) { return px * kTwipsPerPixel; }

// The two strips under the game paint their own background; the page's
// object decides what.
struct StripPaint {
  const SkinImage* middle = nullptr;
  const SkinImage* left = nullptr;
  const SkinImage* right = nullptr;
  const SkinImage* panelLeft = nullptr;  // Eject_ToolBg_L, right of the left cap
  // Pixel x, inside the strip, where the right cap is drawn.
  int rightLeft = 0;
};

LRESULT CALLBACK StripProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Erasing is skipped because WM_PAINT fills the whole client area through a buffer.
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_SETCURSOR) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
  }
  if (msg == WM_PAINT) {
    auto* look = reinterpret_cast<StripPaint*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    PaintBuffered(hwnd, [look](HDC dc, const RECT& rc) {
      // The middle image is stretched over the whole strip, or a flat colour is used when it is
      // missing. The caps are then drawn unscaled on top: the left one, the panel just right of
      // it, and the right one at rightLeft.
      if (look && look->middle && *look->middle)
        DrawImageStretched(dc, *look->middle, 0, 0, rc.right, rc.bottom, 0, 0, look->middle->width,
                           look->middle->height);
      else FillColor(dc, rc, kStripFallback);
      if (look && look->left && *look->left) DrawImage(dc, *look->left, 0, 0);
      if (look && look->panelLeft && *look->panelLeft)
        DrawImage(dc, *look->panelLeft, look->left ? look->left->width : 0, 0);
      if (look && look->right && *look->right) DrawImage(dc, *look->right, look->rightLeft, 0);
    });
    return 0;
  }
  // The tip's text is read into an 80-character buffer and logged; the message still goes on to
  // the default procedure.
  if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_SHOW) {
    // Test hook: the text of the tip as the tooltip shows it.
    const NMHDR* n = reinterpret_cast<const NMHDR*>(lParam);
    wchar_t text[80] = L"";
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = hwnd;
    ti.uId = n->idFrom;
    ti.lpszText = text;
    ::SendMessageW(n->hwndFrom, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&ti));
    LogEvent(std::wstring(L"flash tooltip ") + text);
  }
  if (msg == WM_NCDESTROY) delete reinterpret_cast<StripPaint*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeStrip(HWND parent) {
  if (!RegisterClassOnce(kStripClass, StripProc, IDC_ARROW, nullptr)) return nullptr;
  // The 10x52 size lasts only until ApplyLayout places the strip.
  HWND h = ::CreateWindowExW(0, kStripClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 52, parent,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (h) ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new StripPaint));
  return h;
}

// Null for a window that has no StripPaint attached.
StripPaint* Look(HWND strip) { return reinterpret_cast<StripPaint*>(::GetWindowLongPtrW(strip, GWLP_USERDATA)); }

// A button whose Value() the click handlers read, as Eject_Tool_Pop_Click and
// Eject_Tool_Filling_Click do.
std::unique_ptr<ctl::iButton> ToggleButton(HWND parent, int x, const wchar_t* picture, const char16_t* caption,
                                           std::function<void()> click) {
  auto b = MakeSkinButton(parent, x, 4, {picture, caption}, std::move(click));
  if (b) b->SetStyle(1);
  return b;
}

}  // namespace

// The player as the tab's portable code drives it; every call is logged for tests.
class FlashGame::PlayerPort final : public FlashMoviePort {
 public:
  // A null player is allowed: each call is still logged but has no other effect.
  explicit PlayerPort(zuvo::flash::IFlashPlayer* player) : player_(player) {}
  void LoadMovie(int layer, const std::u16string& url) override {
    LogEvent(L"flash call LoadMovie " + std::to_wstring(layer) + L"|" + ToWide(url));
    if (player_) player_->LoadMovie(layer, ToWide(url));
  }
  void SetPlaying(bool playing) override {
    LogEvent(std::wstring(L"flash call Playing ") + (playing ? L"1" : L"0"));
    if (player_) player_->put_Playing(playing);
  }
  void SetMenu(bool menu) override {
    LogEvent(std::wstring(L"flash call Menu ") + (menu ? L"1" : L"0"));
    if (player_) player_->put_Menu(menu);
  }
  void SetScaleMode(int mode) override {
    LogEvent(L"flash call ScaleMode " + std::to_wstring(mode));
    if (player_) player_->put_ScaleMode(mode);
  }

 private:
  zuvo::flash::IFlashPlayer* player_;
};

FlashGame::FlashGame(IGamePagesHost& host) : host_(host) {}
FlashGame::~FlashGame() = default;

FlashGame* FlashGame::Create(IGamePagesHost& host) {
  auto* page = new FlashGame(host);
  RECT rc{};
  ::GetClientRect(host.PageContainer(), &rc);
  // If the window cannot be made, the object is deleted and the caller gets null.
  if (!page->CreatePage(host.PageContainer(), rc, WS_CHILD | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX)) {
    delete page;
    return nullptr;
  }
  page->MakeControls();
  return page;
}

void FlashGame::MakeControls() {
  zuvo::flash::FlashPlayerOptions options;
  // The design size in twips gives the player a first size until ApplyLayout sets its real bounds.
  options.bounds = RECT{0, 0, Px(11895), Px(7465)};
  FlashReplay = zuvo::flash::CreateFlashPlayer(hwnd_, options);
  player_ = std::make_unique<PlayerPort>(FlashReplay.get());

  btnMiddle_ = LoadSkinImage(SkinPath(L"InitImages\\Pan_Button_middle.bmp"));
  btnMiddleFull_ = LoadSkinImage(SkinPath(L"InitImages\\Pan_Button_middle.gif"));
  imgLeft_ = LoadSkinImage(SkinPath(L"InitImages\\Pan_Button_left.bmp"));
  imgRight_ = LoadSkinImage(SkinPath(L"InitImages\\Pan_Button_Right.bmp"));
  toolBgL_ = LoadSkinImage(SkinPath(L"Eject_ToolBg_L.bmp"));

  // The toolbar lies under the key-help panel; whichever is on top is seen.
  Pic_Btn = MakeStrip(hwnd_);
  if (StripPaint* look = Look(Pic_Btn)) {
    look->middle = &btnMiddle_;
    look->left = &imgLeft_;
    look->right = &imgRight_;
    look->panelLeft = &toolBgL_;
  }
  // The buttons follow the left cap and the Eject_ToolBg_L panel.
  int x = std::max(12, imgLeft_.width + toolBgL_.width + 4);
  Eject_Tool_Pop = ToggleButton(Pic_Btn, x, L"Eject_Tool_Pop.bmp", u"全屏", [this] { Eject_Tool_Pop_Click(); });
  x += 70;
  // Popping out and favouriting run through RunSoon, after the button's click has returned.
  Eject_Tool_Popping = MakeSkinButton(Pic_Btn, x, 4, {L"Eject_Tool_Popping.bmp", u"飞出"}, [this] { RunSoon([this] { Eject_Tool_Popping_Click(); }); });
  x += 70;
  Eject_Tool_Replay = MakeSkinButton(Pic_Btn, x, 4, {L"Eject_Tool_Replay.bmp", u"重玩"}, [this] { Eject_Tool_Replay_Click(); });
  x += 70;
  Eject_Tool_Favorite = MakeSkinButton(Pic_Btn, x, 4, {L"Eject_Tool_Favorite.bmp", u"收藏"}, [this] { RunSoon([this] { Eject_Tool_Favorite_Click(); }); });
  x += 70;
  Eject_Tool_Filling = ToggleButton(Pic_Btn, x, L"Eject_Tool_Filling.bmp", u"调整尺寸", [this] { Eject_Tool_Filling_Click(); });
  x += 70;
  // This button raises the key-help strip over the toolbar, and Eject_Tool_Trigger hides it again.
  Eject_Tool_Closed = MakeSkinButton(Pic_Btn, x, 4, {L"Eject_Tool_Closed.bmp"}, [this] { ShowKeyHelp(true); });

  Pic_Say = MakeStrip(hwnd_);
  (void)WebBrowser1.Create(Pic_Say, RECT{0, 0, 10, 52});
  Eject_Tool_Trigger = MakeSkinButton(Pic_Say, 0, 4, {L"Eject_Tool_Trigger.bmp"}, [this] { ShowKeyHelp(false); });
  // The two arrows scroll the key-help browser 10 pixels up or down, and do nothing until its view
  // exists.
  PicUp = MakeSkinButton(Pic_Say, 0, 0, {L"Eject_Tool_Up.bmp"}, [this] {
#if ZUVO_HAVE_BROWSER
    if (auto* v = WebBrowser1.View()) v->ScrollBy(0, -10);
#endif
  });
  PicRada = MakeSkinButton(Pic_Say, 0, 26, {L"Eject_Tool_Rada.bmp"}, [this] {
#if ZUVO_HAVE_BROWSER
    if (auto* v = WebBrowser1.View()) v->ScrollBy(0, 10);
#endif
  });

  // The frame: its title bar drags a popped-out page; the frame's buttons lie
  // on it and act only on a popped-out page. Unloading waits for the click
  // to finish.
  WebBForm = ctl::BForm::Create(hwnd_, 0, 0, Px(kFlashDesignWidth));
  if (WebBForm) {
    WebBForm->MouseMove.connect([](std::int16_t&, std::int16_t&, float&, float&) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    });
  }
  web_close = MakeSkinButton(hwnd_, 0, 6, {L"pondrix\\close.bmp"}, [this] { UnloadSoon(); });
  // The key-help panel starts on top of the toolbar; the two clip each other.
  for (HWND strip : {Pic_Btn, Pic_Say})
    ::SetWindowLongPtrW(strip, GWL_STYLE, ::GetWindowLongPtrW(strip, GWL_STYLE) | WS_CLIPSIBLINGS);
  ::SetWindowPos(Pic_Say, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  web_min = MakeSkinButton(hwnd_, 0, 6, {L"pondrix\\min2.bmp"}, [this] { ::ShowWindow(hwnd_, SW_MINIMIZE); });
  // The close and minimise buttons stay hidden until the page pops out, when the releaseFromStrip
  // step shows them; they are raised above the strips.
  for (ctl::iButton* b : {web_close.get(), web_min.get()}) {
    if (!b) continue;
    ::ShowWindow(b->hWnd(), SW_HIDE);
    ::SetWindowPos(b->hWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SetPopTooltip();
}

// Each call replaces the previous tooltip object, and the text follows the current full-screen
// state, so this is called again after every mode change.
void FlashGame::SetPopTooltip() {
  if (!Eject_Tool_Pop) return;
  // The button is a window of its own: the tip is laid over that window, or
  // the mouse over it would never reach the tooltip.
  popTip_ = std::make_unique<clsTooltip>();
  popTip_->AddTool_ForWindow(Pic_Btn, Eject_Tool_Pop->hWnd(), ToWide(FullScreenTooltip(modes_.fullScreen())));
}

void FlashGame::URL(const std::wstring& name, const std::wstring& introduce, const std::wstring& swfUrl) {
  name_ = name;
  introduce_ = introduce;
  swfUrl_ = swfUrl;
  ::SetWindowTextW(hwnd_, name.c_str());
  // The main window's class icon is copied onto the page, for when the page is a window of its
  // own.
  if (HWND main = host_.MainWindow()) {
    const auto icon = static_cast<LPARAM>(::GetClassLongPtrW(main, GCLP_HICON));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, icon);
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, icon);
  }
  // The window-style object is attached when the page becomes a window of
  // its own: inside the strip the container places the page, and edge
  // resizing would move it in screen coordinates.
  objStyle = std::make_unique<ctl::cSetStyle>();
  // A close from the window-style object takes the same single unload path as the close button.
  objStyle->CloseClick.connect([this] {
    LogEvent(L"flash close-click " + name_);
    UnloadSoon();
  });
  if (WebBForm) {
    WebBForm->SetCaption(FromWide(name));
    WebBForm->SetfrmHwnd(hwnd_);
  }
  LogEvent(L"flash open " + name + L"|" + swfUrl);
  // The movie is opened before Form_Resize sizes the player. The key help is written later, after
  // the blank page has been asked for.
  OpenFlashMovie(*player_, gSettings.appDir, FromWide(GameAddress()));
  Form_Resize();
  WebBrowser1.Navigate(L"about:blank ");
  RunSoon([this] { WriteKeyHelp(0); });
}

std::wstring FlashGame::GameAddress() const {
  return ToWide(FlashGameAddress(FromWide(swfUrl_), FromWide(name_), gSettings.appDir, SubMain::GetSiteUrl()));
}

// While the view is missing, calls with attempts 0 to 49 each schedule the next one, so there are
// at most 51 calls before it gives up without writing.
void FlashGame::WriteKeyHelp(int attempt) {
#if ZUVO_HAVE_BROWSER
  auto* view = WebBrowser1.View();
  if (!view) {
    // The view is made after the window shows; try again shortly.
    if (attempt < 50) RunSoon([this, attempt] { WriteKeyHelp(attempt + 1); });
    return;
  }
  view->DocumentOpen();
  for (const std::u16string& line : KeyHelpDocument(FromWide(introduce_), gSettings.appDir))
    view->DocumentWriteLine(ToWide(line));
  view->DocumentClose();
  view->ScrollBy(0, 10);
  view->ScrollBy(0, -10);
  LogEvent(L"flash key-help " + name_);
#else
  (void)attempt;
#endif
}

// On success the window takes ownership of the region; on failure it is deleted here.
void FlashGame::RectRgn(HWND hwnd, int right, int bottom, int x, int y) {
  HRGN rgn = ::CreateRoundRectRgn(0, 0, right, bottom, x, y);
  if (rgn && !::SetWindowRgn(hwnd, rgn, TRUE)) ::DeleteObject(rgn);
}

// The layout is in twips. The player's edges are converted one by one, so its pixel width is the
// difference of two truncated edges, while place converts each width directly.
void FlashGame::ApplyLayout(const FlashTabLayout& l) {
  auto place = [](HWND h, const TwipRect& r) {
    if (h) ::MoveWindow(h, Px(r.left), Px(r.top), Px(r.width), Px(r.height), TRUE);
  };
  if (FlashReplay) FlashReplay->SetBounds(RECT{Px(l.flash.left), Px(l.flash.top), Px(l.flash.left + l.flash.width),
                                               Px(l.flash.top + l.flash.height)});
  // A game placed at the top covers the frame's title bar.
  if (WebBForm) ::ShowWindow(WebBForm->hWnd(), l.flash.top > 0 ? SW_SHOWNA : SW_HIDE);
  place(Pic_Btn, l.toolbar);
  place(Pic_Say, l.toolbar);
  if (StripPaint* look = Look(Pic_Btn)) {
    look->middle = l.fullScreenBackground ? &btnMiddleFull_ : &btnMiddle_;
    look->rightLeft = Px(l.imgRightLeft);  // already within the toolbar
  }
  const int sayHeight = Px(l.toolbar.height);
  // A negative key-help width is clamped to 0.
  if (WebBrowser1.Window()) ::MoveWindow(WebBrowser1.Window(), 0, 0, std::max(0, Px(l.keyHelpWidth)), sayHeight, TRUE);
  const int upLeft = Px(l.picUpLeft);  // already within the key-help panel
  // The two arrows one above the other, around the panel's middle.
  if (PicUp) ::SetWindowPos(PicUp->hWnd(), nullptr, upLeft, sayHeight / 2 - 18, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (PicRada) ::SetWindowPos(PicRada->hWnd(), nullptr, upLeft, sayHeight / 2 + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (Eject_Tool_Trigger)
    ::SetWindowPos(Eject_Tool_Trigger->hWnd(), nullptr, std::max(0, Px(l.keyHelpWidth)) + 8, 8, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
  if (web_close) ::SetWindowPos(web_close->hWnd(), nullptr, Px(l.webCloseLeft), 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (web_min) ::SetWindowPos(web_min->hWnd(), nullptr, Px(l.webMinLeft), 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::InvalidateRect(Pic_Btn, nullptr, FALSE);
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  // Logged after every move so a test reads the new screen positions.
  LogButtons();
  LogEvent(L"flash layout " + std::to_wstring(l.pageWidth) + L"x" + std::to_wstring(l.pageHeight) + L" game " +
           std::to_wstring(Px(l.flash.width)) + L"x" + std::to_wstring(Px(l.flash.height)));
}

// Test hook: where each button's centre is on the screen, so a test clicks it.
void FlashGame::LogButtons() {
  // The minimise button is not in this list.
  const std::pair<const wchar_t*, ctl::iButton*> buttons[] = {
      {L"pop", Eject_Tool_Pop.get()},         {L"popping", Eject_Tool_Popping.get()},
      {L"replay", Eject_Tool_Replay.get()},   {L"favorite", Eject_Tool_Favorite.get()},
      {L"filling", Eject_Tool_Filling.get()}, {L"closed", Eject_Tool_Closed.get()},
      {L"trigger", Eject_Tool_Trigger.get()}, {L"close", web_close.get()},
      {L"up", PicUp.get()},                   {L"rada", PicRada.get()}};
  for (const auto& [name, button] : buttons) {
    if (!button) continue;
    RECT r{};
    ::GetWindowRect(button->hWnd(), &r);
    LogEvent(std::wstring(L"flash button ") + name + L" " + std::to_wstring((r.left + r.right) / 2) + L" " +
             std::to_wstring((r.top + r.bottom) / 2));
  }
  RECT strip{};
  ::GetWindowRect(Pic_Btn, &strip);
  LogEvent(L"flash toolbar-at " + std::to_wstring(strip.left) + L" " + std::to_wstring(strip.top) + L" " +
           std::to_wstring(strip.right - strip.left) + L" " + std::to_wstring(strip.bottom - strip.top));
}

void FlashGame::Form_Resize() {
  // Skipped while minimised.
  if (::IsIconic(hwnd_)) return;
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  // The client size is turned into twips for the layout functions, e.g. 800 pixels becomes
  // Twips(800).
  const int w = Twips(rc.right), h = Twips(rc.bottom);
  // The rounded region belongs to the popped-out window; full screen has none.
  if (WebBForm) {
    RECT bar{};
    ::GetWindowRect(WebBForm->hWnd(), &bar);
    ::MoveWindow(WebBForm->hWnd(), 0, 0, rc.right, bar.bottom - bar.top, TRUE);
  }
  // One pixel is added to each side because CreateRoundRectRgn leaves out the right and bottom
  // edges. A popped-out full-screen page loses its region, and a page still in the strip is left
  // as it is.
  if (modes_.popped() && !modes_.fullScreen()) RectRgn(hwnd_, rc.right + 1, rc.bottom + 1, 6, 6);
  else if (modes_.popped()) ::SetWindowRgn(hwnd_, nullptr, TRUE);
  switch (layoutKind_) {
    case LayoutKind::FullScreen: ApplyLayout(FlashFullScreenLayout(w, h, toolbarLeft_)); break;
    case LayoutKind::OffInStrip: ApplyLayout(FlashFullScreenOffInStripLayout()); break;
    case LayoutKind::Normal: ApplyLayout(FlashNormalLayout(w, h)); break;
  }
}

void FlashGame::ShowKeyHelp(bool show) {
  ::ShowWindow(Pic_Say, show ? SW_SHOW : SW_HIDE);
  if (show) ::SetWindowPos(Pic_Say, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  LogEvent(std::wstring(L"flash key-help ") + (show ? L"shown" : L"hidden"));
}

// Fields are applied in a fixed order, and later ones win for the layout kind: fullScreenLayout
// sets FullScreen, inStripOffLayout or restorePage set Normal, inStripOffLayout then sets
// OffInStrip, and releaseFromStrip sets Normal. Form_Resize runs after each step, and focus goes
// to the player at the end.
void FlashGame::ApplySteps(const std::vector<FlashModeStep>& steps) {
  for (const FlashModeStep& s : steps) {
    if (s.toolbarLeft) toolbarLeft_ = *s.toolbarLeft;
    if (s.mainFullScreenFlag) host_.SetFullScreen(*s.mainFullScreenFlag);
    if (s.pageFillsMain) {
      RECT rc{};
      ::GetClientRect(host_.PageContainer(), &rc);
      ::MoveWindow(hwnd_, 0, 0, rc.right, rc.bottom, TRUE);
    }
    // The borderless page is placed over the whole screen rather than
    // maximised: Wine hands a maximised window to the window manager, and
    // without one (a bare X display) it keeps its size.
    if (s.maximisePage) {
      ::GetWindowRect(hwnd_, &poppedRect_);
      ::SetWindowPos(hwnd_, nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                     SWP_NOZORDER);
    }
    if (s.restorePage) {
      // Skipped when no rectangle with width was saved by an earlier maximisePage.
      if (poppedRect_.right > poppedRect_.left)
        ::SetWindowPos(hwnd_, nullptr, poppedRect_.left, poppedRect_.top, poppedRect_.right - poppedRect_.left,
                       poppedRect_.bottom - poppedRect_.top, SWP_NOZORDER);
    }
    if (s.fullScreenLayout) layoutKind_ = LayoutKind::FullScreen;
    if (s.inStripOffLayout || s.restorePage) layoutKind_ = LayoutKind::Normal;
    if (s.inStripOffLayout) {
      ::SetWindowPos(hwnd_, nullptr, 0, 0, Px(kFlashInStripWidth), Px(kFlashInStripHeight),
                     SWP_NOMOVE | SWP_NOZORDER);
      layoutKind_ = LayoutKind::OffInStrip;
    }
    if (s.releaseFromStrip) {
      layoutKind_ = LayoutKind::Normal;
      // The page leaves the tab strip only if the strip still lists it; the style object then
      // gives it its standalone window style.
      const int index = host_.Tabs().IndexOfForm(*this);
      if (index >= 0) host_.Tabs().ReleaseForm(index);
      if (objStyle) objStyle->SetWindowStyle(hwnd_);
      if (Eject_Tool_Popping) ::ShowWindow(Eject_Tool_Popping->hWnd(), SW_HIDE);
      if (web_close) ::ShowWindow(web_close->hWnd(), SW_SHOW);
      if (web_min) ::ShowWindow(web_min->hWnd(), SW_SHOW);
      // Centred on the screen at the size it takes once out of the strip.
      const int pw = Px(kFlashPoppedWidth), ph = Px(kFlashPoppedHeight);
      ::SetWindowPos(hwnd_, nullptr, ctl::RoundHalfEven((::GetSystemMetrics(SM_CXSCREEN) - pw) / 2.0),
                     ctl::RoundHalfEven((::GetSystemMetrics(SM_CYSCREEN) - ph) / 2.0), pw, ph, SWP_NOZORDER);
      LogEvent(L"flash popped " + name_);
    }
    Form_Resize();
    // Logged after Form_Resize, so the frame bar's size is the final one.
    if (s.releaseFromStrip) LogFrame();
  }
  if (FlashReplay) ::SetFocus(FlashReplay->Window());
}

void FlashGame::Eject_Tool_Pop_Click() {
  // A missing button counts as off.
  const bool on = Eject_Tool_Pop && Eject_Tool_Pop->Value();
  LogEvent(std::wstring(L"flash full-screen ") + (on ? L"on" : L"off"));
  ApplySteps(modes_.SetFullScreen(on));
  SetPopTooltip();
}

void FlashGame::Eject_Tool_Popping_Click() {
  // Popping out while full screen first sets the toggle off so the button matches the new mode.
  if (modes_.fullScreen() && Eject_Tool_Pop) Eject_Tool_Pop->SetValue(false);
  ApplySteps(modes_.PopOut());
  SetPopTooltip();
}

void FlashGame::Eject_Tool_Replay_Click() { ReplayFlashMovie(*player_, gSettings.appDir, FromWide(GameAddress())); }

void FlashGame::Eject_Tool_Favorite_Click() {
  // Shown only when the row really changed: the update is read back.
  Catalog catalog = AppCatalog();
  // The row is marked with 2. The message appears only if some row with this name reads back 2
  // afterwards.
  if (catalog.setFavourite(FromWide(name_), 2) != OpStatus::kOk) return;
  const auto rows = catalog.findByName(FromWide(name_));
  bool marked = false;
  for (const auto& row : rows.rows) marked = marked || row.gFavorite == 2;
  if (!marked) return;
  LogEvent(L"flash favourite " + name_);
  MessageBoxNow(hwnd_, L"收藏成功", ToWide(gSettings.appTitle).c_str(), MB_OK);
}

// The fit mode follows the Filling toggle; a missing button counts as off.
void FlashGame::Eject_Tool_Filling_Click() { ApplyFitMode(*player_, Eject_Tool_Filling && Eject_Tool_Filling->Value()); }

void FlashGame::PaintFrame(HDC dc, const RECT& client) {
  FillColor(dc, client, kStripFallback);
  // The frame's side and bottom edges (Printform of the title bar).
  if (WebBForm) WebBForm->PaintEdges(dc, client.right, client.bottom);
}

// Test hook: the frame's title bar and whether the window has a system frame.
void FlashGame::LogFrame() {
  RECT bar{};
  if (WebBForm) ::GetWindowRect(WebBForm->hWnd(), &bar);
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
  // Framed when the window has any of a caption, a sizing frame or the child style.
  const bool framed = (style & (WS_CAPTION | WS_THICKFRAME | WS_CHILD)) != 0;
  LogEvent(L"flash frame " + name_ + L" bar " + std::to_wstring(bar.right - bar.left) + L"x" +
           std::to_wstring(bar.bottom - bar.top) + (framed ? L" style framed" : L" style borderless"));
}

void FlashGame::UnloadSoon() {
  // The close notice and the close button both end here; one unload.
  if (unloadPosted_) return;
  unloadPosted_ = true;
  RunSoon([this] { Unload(); });
}

// Files and mark are kept until OnDestroy, where DropUnrecordedFiles removes them.
void FlashGame::RemoveOnClose(std::vector<std::u16string> files, unsigned mark) {
  unrecordedFiles_ = std::move(files);
  unrecordedMark_ = mark;
}

void FlashGame::DropUnrecordedFiles() {
  if (unrecordedFiles_.empty()) return;
  // The player has let go of the movie by now.
  WinFileOps files;
  DownloadFlow::DropUnrecorded(unrecordedFiles_, unrecordedMark_, files);
  for (const std::u16string& file : unrecordedFiles_) LogEvent(L"flash dropped " + ToWide(file));
  unrecordedFiles_.clear();
}

// The player is released before the files are dropped, so the movie no longer holds them.
void FlashGame::OnDestroy() {
  // A page made in advance and dropped (its download failed) was never
  // in the strip: it selects nothing.
  if (!item_) {
    objStyle.reset();
    FlashReplay.reset();
    DropUnrecordedFiles();
    return;
  }
  // The tab to select is computed before anything is torn down. Full screen is turned off on the
  // host only for a page in the strip that is full screen, and only while the host itself is not
  // closing.
  const std::optional<int> select = modes_.SelectOnClose(host_.Closing());
  if (modes_.fullScreen() && !modes_.popped() && !host_.Closing()) host_.SetFullScreen(false);
  LogEvent(L"flash closed " + name_);
  objStyle.reset();
  FlashReplay.reset();
  DropUnrecordedFiles();
  // Selection is deferred with SelectTabSoon rather than done during destruction.
  if (select) host_.SelectTabSoon(*select);
}

LRESULT FlashGame::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Form_Resize();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc, const RECT& rc) { PaintFrame(dc, rc); });
      return 0;
    case WM_NCLBUTTONDOWN:
      // The title bar drags only a page of its own; in the strip it stays put.
      if (wParam == HTCAPTION && !modes_.popped()) return 0;
      break;
    case WM_CLOSE:
      UnloadSoon();
      return 0;
    default:
      break;
  }
  // Everything not handled above, including a caption press on a popped-out page, goes to the base
  // class.
  return GamePageWindow::Handle(msg, wParam, lParam);
}

}  // namespace zuvo::client
