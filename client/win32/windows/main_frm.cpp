#include "client/win32/windows/main_frm.h"
#include "common/win32/quick_close.h"

#include <windowsx.h>

#include <algorithm>

#include "client/core/close_rule.h"
#include "client/core/main_frame_rules.h"
#include "client/core/url_builders.h"
#include "client/win32/chrome/api_bar.h"
#include "client/win32/services/chain_probe.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/windows/flash_game.h"
#include "client/win32/services/launch_process.h"
#include "client/win32/windows/main_game.h"
#include "client/win32/windows/main_game_url.h"
#include "client/win32/services/msqlite.h"
#include "client/win32/services/process_settings.h"
#include "client/win32/chrome/skin_button.h"
#include "client/win32/services/test_hooks.h"
#include "client/win32/chrome/window_class.h"
#include "common/win32/wide.h"
#include "common/win32/window_object.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kClass[] = L"ZuvoMainFrm";
constexpr wchar_t kContainerClass[] = L"ZuvoPageContainer";
constexpr wchar_t kMutexName[] = L"Local\\Zuvo.Tarnel.FormTarnel";
constexpr UINT_PTR kTimerRight = 1;
constexpr UINT kMsgMainMenu = WM_APP + 1;  // the menu button was clicked
constexpr UINT kMsgSelectTab = WM_APP + 2;  // a page's unload asks for a tab (wParam)
constexpr COLORREF kFrameBlue = RGB(30, 110, 190);  // where the skin picture is missing
MainFrm* gMainFrm = nullptr;
WNDPROC gOldMainWndProc = nullptr;

LRESULT CALLBACK ContainerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ERASEBKGND) return 1;
  return ::DefWindowProcW(h, m, w, l);
}

}  // namespace

MainFrm* MainFrm::Instance() { return gMainFrm; }

MainFrm::~MainFrm() {
  if (!unloaded_ && hwnd_) DestroyTopLevelNow(hwnd_);
  for (HICON i : icons_)
    if (i) ::DestroyIcon(i);
  if (instanceMutex_) ::CloseHandle(instanceMutex_);
  if (gMainFrm == this) gMainFrm = nullptr;
}

bool MainFrm::ClaimSingleInstance(int& exitCode) {
  // A copy that is quitting gives up its claim first but lives on for a few
  // seconds, so a start that gets no answer looks again before giving up.
  constexpr int kLooks = 3;
  for (int look = 1;; ++look) {
    instanceMutex_ = ::CreateMutexW(nullptr, FALSE, kMutexName);
    if (!instanceMutex_ || ::GetLastError() != ERROR_ALREADY_EXISTS) return true;
    // Our handle would keep the claim alive while we look again.
    ::CloseHandle(instanceMutex_);
    instanceMutex_ = nullptr;
    if (ForwardToRunningCopy()) {
      exitCode = 0;
      return false;
    }
    if (look == kLooks) break;
    ::Sleep(500);
  }
  MessageBoxNow(nullptr, L"Zuvo盒子 已在运行，但没有响应本次启动的请求。", ToWide(gSettings.appTitle).c_str(),
                MB_OK | MB_ICONWARNING);
  exitCode = 2;
  return false;
}

bool MainFrm::ForwardToRunningCopy() {
  const std::u16string tail = CommandLineTail(FromWide(::GetCommandLineW()));
  for (const auto& cmd : SecondInstanceCommands(ToAnsi(ToWide(tail)))) {
    // A copy still starting has no DDE name yet: wait for it a little.
    // The running copy may be busy for a few seconds (its first page loads).
    if (!DdeSendExecute(kDdeService, kDdeTopic, cmd, 3000, 10000)) return false;
  }
  return true;
}

void MainFrm::ReleaseSingleInstance() {
  // The DDE name goes first: a start that finds the claim free must not meet
  // this copy's server.
  dde_.Stop();
  if (instanceMutex_) ::CloseHandle(instanceMutex_);
  instanceMutex_ = nullptr;
}

bool MainFrm::Form_Load(int& exitCode) {
  exitCode = 1;  // a window that cannot be made
  // Step 1: a running copy gets this start's request, and this copy ends.
  if (!ClaimSingleInstance(exitCode)) return false;
  gMainFrm = this;
  (void)dde_.Start(kDdeService, kDdeTopic, [this](const std::string& c) { OnDdeCommand(c); });

  if (!RegisterClassOnce(kContainerClass, ContainerProc)) return false;
  WNDCLASSW wc{};
  wc.lpfnWndProc = OwnProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = appIcon_ = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kClass;
  if (!::RegisterClassW(&wc)) return false;

  const int sx = ::GetSystemMetrics(SM_CXSCREEN), sy = ::GetSystemMetrics(SM_CYSCREEN);
  hwnd_ = ::CreateWindowExW(WS_EX_APPWINDOW, kClass, ToWide(gSettings.appTitle).c_str(),
                            WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, (sx - kMainWidth) / 2,
                            (sy - kMainHeight) / 2, kMainWidth, kMainHeight, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), this);
  if (!hwnd_) return false;

  // Step 2: the logo picture that the tab strip's background is cut from.
  logo_ = LoadSkinImage(ToWide(LogoPath(ProgramFolder())));

  // Step 3-5: the page container, the strip and its three fixed tabs.
  pCnt_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kContainerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                            kPageContainerRect.x, kPageContainerRect.y, kPageContainerRect.width,
                            kPageContainerRect.height, hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  const RECT strip{kTabStripRect.x, kTabStripRect.y, kTabStripRect.x + kTabStripRect.width,
                   kTabStripRect.y + kTabStripRect.height};
  if (!tabs_.Create(hwnd_, strip, pCnt_)) return false;
  tabs_.drawBackground = [this](HDC dc, int w, int h) { DrawStripBackground(dc, w, h); };
  tabs_.onMouseDown = [this](int index, int, int) {
    if (index < 0) Drag();
  };

  mainMe_ = std::make_unique<MainMe>(*this);
  if (!mainMe_->Create(pCnt_)) return false;
  tabs_.Add(ToWide(gSettings.appTitle), L"", mainMe_->Window(), false);

  const RECT pageRect{0, 0, kPageContainerRect.width, kPageContainerRect.height};
  mainTJ_ = std::make_unique<BrowserPage>();
  if (mainTJ_->Create(pCnt_, pageRect, false)) {
    tabs_.Add(L"最新推荐", L"", mainTJ_->Window(), false);
    mainTJ_->Navigate(ToWide(gSettings.recommendUrl));
  }
  mainGame_ = MainGame::Create(*this);
  if (mainGame_) tabs_.AddForm(L"找游戏", L"", *mainGame_, false);
  tabs_.Select(0);
  tabs_.FinishLoading();

  // Steps 7-9: pictures.
  background_ = LoadSkinImage(SkinPath(L"frmMain_bg.gif"));
  const wchar_t* iconFiles[] = {nullptr, L"MenuSet.ico", L"MenuBBS.ico", L"MenuExit.ico", L"menulookup.ico", L"menudetele.ico"};
  for (int i = 1; i <= 5; ++i) {
    icons_[i] = static_cast<HICON>(
        ::LoadImageW(nullptr, SkinPath(std::wstring(L"Ico\\") + iconFiles[i]).c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    SetMenuIcon(static_cast<MenuIcon>(i), icons_[i]);
  }
  SetMenuCommandSink(this);
  // The menu and the close path run after the click, outside the button's
  // event: either may end the window the button lives in.
  W_MenuBtn = MakeSkinButton(hwnd_, 720, 6, {L"menubtn.bmp"}, [this] { ::PostMessageW(hwnd_, kMsgMainMenu, 0, 0); });
  W_MinBtn = MakeSkinButton(hwnd_, 744, 6, {L"min.bmp"}, [this] { ::ShowWindow(hwnd_, SW_MINIMIZE); });
  W_Close = MakeSkinButton(hwnd_, 768, 6, {L"main_close.bmp"}, [this] { ::PostMessageW(hwnd_, WM_CLOSE, 0, 0); });

  // Steps 10-14: region, no title bar, menu hook, tray icon, tray procedure.
  (void)Api_bar::SetRoundRgn(hwnd_, kMainWidth, kMainHeight, 6, 6);
  (void)Api_bar::ShowTitleBar(hwnd_, false);
  HookMenuOwner(hwnd_);
  tray_.cbSize = sizeof(tray_);
  tray_.hWnd = hwnd_;
  tray_.uID = 0;
  tray_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  tray_.uCallbackMessage = kTrayCallbackMessage;
  tray_.hIcon = appIcon_;
  wcsncpy(tray_.szTip, ToWide(gSettings.appTitle).c_str(), 63);
  trayAdded_ = ::Shell_NotifyIconW(NIM_ADD, &tray_) != FALSE;
  gOldMainWndProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrayWndProc)));

  ProbeChainIfAsked(hwnd_);
  StartTestCommands();

  ::SetTimer(hwnd_, kTimerRight, kPopupDelayMs, nullptr);
  ::ShowWindow(hwnd_, SW_SHOW);
  ::UpdateWindow(hwnd_);
  LogEvent(L"ready");
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  if (::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    LogEvent(L"first-paint-ms " + std::to_wstring((ticks(now) - ticks(created)) / 10000));
  }
  return true;
}

void MainFrm::OnDdeCommand(const std::string& command) {
  AppendLogLine(L"ZUVO_DDE_LOG", command);  // as received
  if (InterpretDdeCommand(command) == DdeServerAction::ShowRestore) ShowRestore();
}

void MainFrm::ShowRestore() {
  if (!hwnd_) return;
  if (::IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetForegroundWindow(hwnd_);
}

void MainFrm::Drag() {
  ::ReleaseCapture();
  ::SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void MainFrm::DrawStripBackground(HDC dc, int width, int height) {
  if (!logo_) {
    RECT rc{0, 0, width, height};
    if (background_) DrawImagePart(dc, background_, 0, 0, width, height, kTabStripRect.x, kTabStripRect.y);
    else FillColor(dc, rc, kFrameBlue);
    return;
  }
  // Nine-grid copy of (40, 8) 172 x 25 with a left margin of 171: the left
  // 171 columns unscaled, the last column stretched over the rest.
  constexpr int kSrcX = 40, kSrcY = 8, kSrcW = 172, kSrcH = 25, kLeft = 171;
  const int left = std::min(kLeft, width);
  DrawImageStretched(dc, logo_, 0, 0, left, height, kSrcX, kSrcY, left, kSrcH);
  if (width > left) DrawImageStretched(dc, logo_, left, 0, width - left, height, kSrcX + kSrcW - 1, kSrcY, 1, kSrcH);
}

void MainFrm::EnableTimerRight(bool on) {
  if (!hwnd_) return;
  // The pop-up comes once per run: a dialog closing after it was shown
  // does not bring it back.
  if (on && !popupShown_) ::SetTimer(hwnd_, kTimerRight, kPopupDelayMs, nullptr);
  else ::KillTimer(hwnd_, kTimerRight);
}

void MainFrm::SelectTab(int index) {
  tabs_.Select(index);
  LogEvent(L"select " + std::to_wstring(tabs_.Selected()));
}

void MainFrm::OpenGamePageTab(const std::wstring& name, const std::wstring& pageUrl) {
  const int existing = tabs_.FindKey(name);
  if (existing >= 0) {
    tabs_.Select(existing);
    return;
  }
  OpenDownloadTab(name, pageUrl);
}

void MainFrm::OpenDownloadTab(const std::wstring& caption, const std::wstring& pageUrl) {
  MainGameUrl* page = MainGameUrl::Create(*this);
  if (!page) return;
  page->GameUrl(pageUrl);
  if (tabs_.AddForm(caption, caption, *page, true) < 0) {
    page->Unload();
    return;
  }
  tabs_.Select(tabs_.Count() - 1);
  LogEvent(L"tab " + caption);
}

bool MainFrm::GameTabOpen(const std::wstring& name) const { return tabs_.FindKey(name) >= 0; }

void MainFrm::SelectGameTab(const std::wstring& name) {
  tabs_.Select(tabs_.FindKey(name));
  LogEvent(L"select " + std::to_wstring(tabs_.Selected()));
}

void MainFrm::OpenFlashTab(const std::wstring& name, const std::wstring& introduce, const std::wstring& swfUrl) {
  FlashGame* game = FlashGame::Create(*this);
  if (!game) return;
  game->URL(name, introduce, swfUrl);
  if (tabs_.AddForm(name, name, *game, true) < 0) {
    game->Unload();
    return;
  }
  tabs_.Select(tabs_.Count() - 1);
  LogEvent(L"tab flash " + name);
}

void MainFrm::SelectTabSoon(int index) {
  if (hwnd_) ::PostMessageW(hwnd_, kMsgSelectTab, static_cast<WPARAM>(index), 0);
}

void MainFrm::SetFullScreen(bool on) {
  // While the flag is "1" the window has no region and the page container
  // covers it all; the flag goes back first, so the normal resize restores both.
  // The window is placed over the whole screen rather than maximised: a
  // maximise request goes to the window manager, and without one (Wine on a
  // bare X display) the window keeps its size.
  if (on) {
    if (fullScreenFlag != L"1") ::GetWindowRect(hwnd_, &normalRect_);
    fullScreenFlag = L"1";
    ::SetWindowRgn(hwnd_, nullptr, TRUE);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                   SWP_NOZORDER);
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    ::SetWindowPos(pCnt_, HWND_TOP, 0, 0, rc.right, rc.bottom, 0);
  } else {
    fullScreenFlag = L"0";
    if (::IsZoomed(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
    if (normalRect_.right > normalRect_.left)
      ::SetWindowPos(hwnd_, nullptr, normalRect_.left, normalRect_.top, kMainWidth, kMainHeight, SWP_NOZORDER);
  }
  ::ShowWindow(hwnd_, SW_SHOW);
  RECT wr{};
  ::GetWindowRect(hwnd_, &wr);
  LogEvent(L"full-screen " + fullScreenFlag + L" " + std::to_wstring(wr.right - wr.left) + L"x" +
           std::to_wstring(wr.bottom - wr.top));
}

void MainFrm::RunMenuCommand(MenuCommand command) {
  switch (command) {
    case MenuCommand::GameIntroduce: if (mainMe_) mainMe_->GameRunWebUrl(); break;
    case MenuCommand::FavoriteRun: if (mainMe_) mainMe_->FavoriteRun(); break;
    case MenuCommand::FavoriteDel: if (mainMe_) mainMe_->FavoriteDel(); break;
    case MenuCommand::ImageDel: if (mainMe_) mainMe_->Image_Del(); break;
    case MenuCommand::Settings:
      EnableTimerRight(false);
      ShowSettingsDialog(*this);
      break;
    case MenuCommand::Help: OpenInExplorer(ToWide(gSettings.helpUrl)); break;
    case MenuCommand::HomeSite: OpenInExplorer(ToWide(gSettings.homeSiteUrl)); break;
    case MenuCommand::CheckUpdate: StartUpdateCheck(*this); break;
    case MenuCommand::About:
      EnableTimerRight(false);
      ShowAboutBox(*this);
      break;
    case MenuCommand::Quit: Menu_Close_Click(); break;
    case MenuCommand::None: break;
  }
}

void MainFrm::W_Close_Click() {
  if (DecideClose(AppCatalog().readClose()) == CloseAction::HideToTray) {
    HideOffScreenNow(hwnd_);  // "hidden" is logged once the hide has run
  } else {
    Menu_Close_Click();
  }
}

void MainFrm::Menu_Close_Click() {
  LogEvent(L"quit");
  // A new start may come while this process still winds down (closing the
  // top-level windows takes seconds under Wine): its tray icon and claim go
  // first, before the new copy adds its own.
  RemoveTrayIcon();
  ReleaseSingleInstance();
  CloseCornerPopup();
  if (hwnd_) DestroyTopLevelNow(hwnd_);  // Form_Unload runs from WM_DESTROY
  // Only the players started from this program folder end; the client ends
  // by leaving its message loop.
  EndOurPlayers();
  ::PostQuitMessage(0);
}

void MainFrm::Form_Unload() {
  closing_ = true;
  if (unloaded_) return;
  unloaded_ = true;
  RemoveTrayIcon();
  ReleaseSingleInstance();
  SetMenuCommandSink(nullptr);
}

void MainFrm::RemoveTrayIcon() {
  if (trayAdded_) DeleteTrayIconNow(tray_);
  trayAdded_ = false;
}

LRESULT CALLBACK MainFrm::TrayWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MainFrm* self = gMainFrm;
  try {
    if (msg == ChainProbeMessage()) NoteChainProbe(L"tray");
    if (msg == kTrayCallbackMessage && self) {
      switch (MapTrayMouse(static_cast<unsigned>(lParam))) {
        case TrayAction::ShowWindow: ::ShowWindow(hwnd, SW_SHOW); break;
        case TrayAction::Foreground: ::SetForegroundWindow(hwnd); break;
        case TrayAction::MainMenu: ShowMainMenu(hwnd); break;
        case TrayAction::None: break;
      }
    } else if (msg == WM_DESTROY) {
      if (self) self->Form_Unload();
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOldMainWndProc));
    }
  } catch (...) {
  }
  return ::CallWindowProcW(gOldMainWndProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MainFrm::OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowObject<MainFrm>(hwnd, msg, lParam);
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
  try {
    return self->Handle(msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT MainFrm::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == ChainProbeMessage()) {
    NoteChainProbe(L"own");
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc, const RECT& rc) { DrawBackground(dc, rc, background_, kFrameBlue); });
      return 0;
    case WM_LBUTTONDOWN:
      if (ShouldDrag(true, GET_Y_LPARAM(lParam))) Drag();
      return 0;
    case WM_SIZE:
      if (fullScreenFlag == L"1" && wParam != SIZE_MINIMIZED) {
        ::SetWindowPos(pCnt_, HWND_TOP, 0, 0, LOWORD(lParam), HIWORD(lParam), 0);
      } else if (fullScreenFlag != L"1" && wParam != SIZE_MINIMIZED) {
        (void)Api_bar::SetRoundRgn(hwnd_, kMainWidth, kMainHeight, 6, 6);
        tabs_.Move(RECT{kTabStripRect.x, kTabStripRect.y, kTabStripRect.x + kTabStripRect.width,
                        kTabStripRect.y + kTabStripRect.height});
        ::MoveWindow(pCnt_, kPageContainerRect.x, kPageContainerRect.y, kPageContainerRect.width,
                     kPageContainerRect.height, TRUE);
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) LogEvent(L"hidden");
      return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
    case WM_TIMER:
      if (wParam == kTimerRight) {
        ::KillTimer(hwnd_, kTimerRight);  // once
        popupShown_ = true;
        ShowCornerPopup(*this);
        return 0;
      }
      break;
    case WM_CLOSE:
      W_Close_Click();
      return 0;
    case kMsgMainMenu:
      ShowMainMenu(hwnd_);
      return 0;
    case kMsgSelectTab:
      if (!closing_) SelectTab(static_cast<int>(wParam));
      return 0;
    case WM_DESTROY:
      Form_Unload();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace zuvo::client
