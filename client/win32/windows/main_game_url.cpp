#include "client/win32/windows/main_game_url.h"
#include "common/win32/quick_close.h"

#include "client/core/game_link.h"
#include "client/core/panel_browser.h"
#include "client/core/settings.h"
#include "client/core/url_builders.h"
#include "client/win32/windows/flash_game.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/windows/page_tabs.h"
#include "client/win32/services/test_hooks.h"
#include "client/win32/chrome/window_class.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {
namespace {

constexpr wchar_t kPanelClass[] = L"ZuvoDownloadPanel";
constexpr wchar_t kPicWBClass[] = L"ZuvoPageFrame";
constexpr UINT_PTR kSwfTimer = 7;
constexpr UINT_PTR kProgressTimer = 8;
// The panel shows the newest figures about once a frame: the downloader
// reports up to a hundred times a second, and drawing (and logging) each
// report on this thread held up the transfer's own messages.
constexpr UINT kProgressDrawMs = 40;
constexpr int kPanelHeight = 84;
constexpr COLORREF kPanelFallback = RGB(226, 238, 250);
constexpr COLORREF kLinkBlue = RGB(0, 70, 170);

RECT ContainerRect(HWND container) {
  RECT rc{};
  ::GetClientRect(container, &rc);
  return rc;
}

}  // namespace

MainGameUrl::MainGameUrl(IGamePagesHost& host)
    : host_(host), flow_([this](FlowCommands commands) { Run(std::move(commands)); }, true) {}

MainGameUrl* MainGameUrl::Create(IGamePagesHost& host) {
  auto* page = new MainGameUrl(host);
  if (!page->CreatePage(host.PageContainer(), ContainerRect(host.PageContainer()), WS_CHILD | WS_CLIPCHILDREN)) {
    delete page;
    return nullptr;
  }
  HWND h = page->hwnd_;
  page->flow_.Start(h, kSwfTimer, FlowHost::DownloadTab);

  RECT rc{};
  ::GetClientRect(h, &rc);
  RegisterClassOnce(kPicWBClass, PicWBProc, IDC_ARROW, nullptr);
  page->PicWB = ::CreateWindowExW(0, kPicWBClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                  rc.right, rc.bottom, h, nullptr, ::GetModuleHandleW(nullptr), page);
  (void)page->WB.Create(page->PicWB ? page->PicWB : h, rc);
  page->WB.SetEvents(page);
  page->PicWB_Resize();
#if ZUVO_HAVE_BROWSER
  RegisterLinkPage(h, [page] { return page->WB.View(); });
#endif
  // The download panel, hidden until a download starts; its labels are painted.
  RegisterClassOnce(kPanelClass, PanelProc, IDC_ARROW, nullptr);
  page->PicRada = ::CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, kPanelHeight, h,
                                    nullptr, ::GetModuleHandleW(nullptr), page);
  page->panelBg_ = LoadSkinImage(SkinPath(L"downbgcolor.gif"));
  page->loadingBg_ = LoadSkinImage(SkinPath(L"loading_bg.gif"));
  page->ownCursor_.reset(static_cast<HCURSOR>(
      ::LoadImageW(nullptr, SkinPath(L"Cur\\harrow.cur").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE)));
  page->handCursor_ = page->ownCursor_ ? page->ownCursor_.get() : ::LoadCursorW(nullptr, IDC_HAND);
  LOGFONTW lf{};
  ::GetObjectW(UiFont(12), sizeof(lf), &lf);
  lf.lfUnderline = TRUE;
  page->underlined_ = ::CreateFontIndirectW(&lf);
  (void)page->WBLoading.Create(page->PicRada, RECT{12, 10, 12 + 64, 10 + 64});
  (void)page->WBRada.Create(page->PicRada, RECT{0, 0, 10, 10});
  // A new control: theme 1, percent text, centred white shadow; set to 0 and "0%" when shown.
  page->ProgressBar1 = ctl::ProgressBar::Create(page->PicRada, 96, 34, 300, 16);
  page->Layout();
  return page;
}

void MainGameUrl::GameUrl(const std::wstring& url) {
  url_ = url;
  WB.Navigate(url);
  ShowPanel(false);
  WBLoading.Navigate(SkinPath(L"Loading.gif"));
  WBRada.Navigate(ToWide(SubMain::GetAdRadaUrl()));
  LogEvent(L"download-tab open " + url);
}

void MainGameUrl::Layout() {
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  const int w = rc.right, h = rc.bottom;
  // Form_Resize: the browser's frame fills the page; PicWB_Resize places the browser.
  if (PicWB) ::MoveWindow(PicWB, 0, 0, w, h, TRUE);
  if (PicRada) ::MoveWindow(PicRada, 0, h - kPanelHeight, w, kPanelHeight, TRUE);
  if (ProgressBar1) ::MoveWindow(ProgressBar1->hWnd(), 96, 34, std::max(50, w - 96 - 330), 16, TRUE);
  // The advertisement: the panel's height above the two link labels, so two
  // lines of the page's text show whole.
  if (WBRada.Window()) ::MoveWindow(WBRada.Window(), w - 316, 2, 306, 54, TRUE);
}

void MainGameUrl::PicWB_Resize() {
  if (!PicWB || !WB.Window()) return;
  RECT inner{};
  ::GetClientRect(PicWB, &inner);
  const PanelBrowserPlace p = BrowserPlaceInPanel(inner.right, inner.bottom);
  ::MoveWindow(WB.Window(), p.left, p.top, p.width, p.height, TRUE);
  // Test hook: where the browser really lies in its frame.
  RECT wb{};
  ::GetWindowRect(WB.Window(), &wb);
  ::MapWindowPoints(nullptr, PicWB, reinterpret_cast<POINT*>(&wb), 2);
  LogEvent(L"download-tab browser-frame " + std::to_wstring(inner.right) + L"x" + std::to_wstring(inner.bottom) +
           L" browser " + std::to_wstring(wb.left) + L" " + std::to_wstring(wb.top) + L" " +
           std::to_wstring(wb.right - wb.left) + L"x" + std::to_wstring(wb.bottom - wb.top));
}

RECT MainGameUrl::StopRect() const {
  RECT rc{};
  ::GetClientRect(PicRada, &rc);
  return RECT{rc.right - 170, 58, rc.right - 100, 76};
}

RECT MainGameUrl::DelRect() const {
  RECT rc{};
  ::GetClientRect(PicRada, &rc);
  return RECT{rc.right - 90, 58, rc.right - 20, 76};
}

void MainGameUrl::ShowPanel(bool show) {
  if (!PicRada) return;
  ::ShowWindow(PicRada, show ? SW_SHOW : SW_HIDE);
  if (show) ::SetWindowPos(PicRada, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void MainGameUrl::PaintPanel(HDC dc, const RECT& client) {
  if (panelBg_) DrawImageStretched(dc, panelBg_, 0, 0, client.right, client.bottom, 0, 0, panelBg_.width, panelBg_.height);
  else FillColor(dc, client, kPanelFallback);
  if (loadingBg_) DrawImage(dc, loadingBg_, 6, 4);
  ::SetBkMode(dc, TRANSPARENT);
  ::SelectObject(dc, UiFont(12));
  ::SetTextColor(dc, RGB(30, 30, 30));
  RECT name{96, 10, client.right - 330, 30};
  ::DrawTextW(dc, LB_GameName.c_str(), -1, &name, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER);
  RECT speed{96, 58, 196, 76}, size{206, 58, 326, 76};
  ::DrawTextW(dc, LB_Speed.c_str(), -1, &speed, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  ::DrawTextW(dc, LB_cbSize.c_str(), -1, &size, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  ::SelectObject(dc, underlined_ ? underlined_ : UiFont(12));
  ::SetTextColor(dc, kLinkBlue);
  RECT stop = StopRect(), del = DelRect();
  const std::wstring stopLabel = panelState_ == PanelState::Downloading ? LB_Stop : std::wstring();
  ::DrawTextW(dc, stopLabel.c_str(), -1, &stop, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  ::DrawTextW(dc, L"删除下载", -1, &del, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  // Test hook: what the panel shows, once it is painted.
  const std::wstring painted = LB_GameName + L"|" + stopLabel + L"|" + LB_Speed + L"|" + LB_cbSize;
  if (painted != paintedPanel_) {
    paintedPanel_ = painted;
    LogEvent(L"download-tab panel-painted " + painted);
  }
}

// Test hook: the screen centres of "删除下载" and of the stop label, and the
// screen place of the loading animation.
void MainGameUrl::LogDeleteLabel() {
  auto centre = [this](RECT r) {
    ::MapWindowPoints(PicRada, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return std::to_wstring((r.left + r.right) / 2) + L" " + std::to_wstring((r.top + r.bottom) / 2);
  };
  LogEvent(L"download-tab delete-label " + centre(DelRect()));
  LogEvent(L"download-tab stop-label-at " + centre(StopRect()));
  RECT anim{};
  if (WBLoading.Window()) ::GetWindowRect(WBLoading.Window(), &anim);
  LogEvent(L"download-tab loading-at " + std::to_wstring(anim.left) + L" " + std::to_wstring(anim.top) + L" " +
           std::to_wstring(anim.right - anim.left) + L" " + std::to_wstring(anim.bottom - anim.top));
  RECT ad{};
  if (WBRada.Window()) ::GetWindowRect(WBRada.Window(), &ad);
  LogEvent(L"download-tab ad-at " + std::to_wstring(ad.left) + L" " + std::to_wstring(ad.top) + L" " +
           std::to_wstring(ad.right - ad.left) + L" " + std::to_wstring(ad.bottom - ad.top));
  // The screen places of the name line and of the progress bar, for pixel checks.
  auto place = [](RECT r) {
    return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
           std::to_wstring(r.bottom - r.top);
  };
  RECT panel{};
  ::GetClientRect(PicRada, &panel);
  RECT name{96, 10, panel.right - 330, 30};
  ::MapWindowPoints(PicRada, nullptr, reinterpret_cast<POINT*>(&name), 2);
  LogEvent(L"download-tab name-at " + place(name));
  RECT bar{};
  if (ProgressBar1) ::GetWindowRect(ProgressBar1->hWnd(), &bar);
  LogEvent(L"download-tab bar-at " + place(bar));
}

void MainGameUrl::PanelClick(int x, int y) {
  const POINT p{x, y};
  const RECT stop = StopRect(), del = DelRect();
  if (::PtInRect(&stop, p)) LB_Stop_Click();
  else if (::PtInRect(&del, p)) LBDel_Click();
}

void MainGameUrl::LB_Stop_Click() {
  // Only the caption and the animation change; the transfer goes on. After a
  // failure nothing runs: the label is not shown and a click does nothing.
  if (panelState_ != PanelState::Downloading) return;
#if ZUVO_HAVE_BROWSER
  auto* loading = WBLoading.View();
#endif
  if (LB_Stop == L"暂停下载") {
#if ZUVO_HAVE_BROWSER
    if (loading) loading->Stop();
#endif
    LB_Stop = L"开始下载";
  } else {
#if ZUVO_HAVE_BROWSER
    if (loading) loading->Refresh();
#endif
    LB_Stop = L"暂停下载";
  }
  LogEvent(L"download-tab stop-label " + LB_Stop);
  ::InvalidateRect(PicRada, nullptr, FALSE);
}

void MainGameUrl::LBDel_Click() {
  flow_->Cancel();
  DropPreparedFlashPage();
  LogEvent(L"download-tab delete");
  // Removing the tab unloads this page: not inside the click.
  RunSoon([this] {
    const int index = host_.Tabs().IndexOfForm(*this);
    if (index >= 0) host_.Tabs().Remove(index);
  });
}

void MainGameUrl::Run(FlowCommands commands) {
  for (FlowCommand& c : commands) {
    // Progress waits for the next frame; anything else first shows the
    // figures still waiting (the last ones before a hand-over or an error).
    if (c.kind == FlowCommand::Kind::Progress) {
      if (!pendingProgress_) ::SetTimer(hwnd_, kProgressTimer, kProgressDrawMs, nullptr);
      pendingProgress_ = std::move(c);
      continue;
    }
    if (c.kind == FlowCommand::Kind::PanelError) {
      ::KillTimer(hwnd_, kProgressTimer);
      pendingProgress_.reset();  // the failed transfer's figures are not shown
    }
    DrawPendingProgress();
    if (c.kind == FlowCommand::Kind::ShowPanel) shownProgress_.clear();
    LogFlowCommand(L"download-tab", c);
    // A message box or the tab's replacement must not run inside the
    // browser's or the downloader's event.
    if (c.kind == FlowCommand::Kind::Message || c.kind == FlowCommand::Kind::OpenFlashPage ||
        c.kind == FlowCommand::Kind::ImageFlashAdd || c.kind == FlowCommand::Kind::ImageFlashRun) {
      RunSoon([this, c] { Execute(c); });
    } else {
      Execute(c);
    }
  }
}

void MainGameUrl::DrawPendingProgress() {
  if (!pendingProgress_) return;
  ::KillTimer(hwnd_, kProgressTimer);
  const FlowCommand c = std::move(*pendingProgress_);
  pendingProgress_.reset();
  // A report that changes nothing on the panel is not drawn again.
  const std::wstring shown =
      std::to_wstring(c.value) + L"|" + ToWide(c.text) + L"|" + ToWide(c.speed) + L"|" + ToWide(c.size);
  if (shown == shownProgress_) return;
  shownProgress_ = shown;
  LogFlowCommand(L"download-tab", c);
  Execute(c);
}

void MainGameUrl::Execute(const FlowCommand& c) {
  using Kind = FlowCommand::Kind;
#if ZUVO_HAVE_BROWSER
  auto* loading = WBLoading.View();
#endif
  switch (c.kind) {
    case Kind::ShowPanel:
      // A Flash game ends in a Flash page: it is built while the files download.
      RunSoon([this] { PrepareFlashPage(); });
      LB_GameName = ToWide(c.text);
      LB_Speed.clear();
      LB_cbSize.clear();
      LB_Stop = L"暂停下载";
      panelState_ = PanelState::Downloading;
      if (ProgressBar1) {
        ProgressBar1->SetValue(0);
        ProgressBar1->SetText(u"0%");
      }
#if ZUVO_HAVE_BROWSER
      if (loading) loading->Refresh();
#endif
      ShowPanel(true);
      ::InvalidateRect(PicRada, nullptr, FALSE);
      LogDeleteLabel();
      break;
    case Kind::Progress:
      LB_Speed = ToWide(c.speed);
      LB_cbSize = ToWide(c.size);
      // Each setting redraws the bar at once: only what changed is set.
      if (ProgressBar1) {
        if (ProgressBar1->Value() != c.value) ProgressBar1->SetValue(c.value);
        if (ProgressBar1->Text() != c.text) ProgressBar1->SetText(c.text);
      }
      ::InvalidateRect(PicRada, nullptr, FALSE);
      break;
    case Kind::PanelError:
      DropPreparedFlashPage();
      LB_GameName = L"“" + ToWide(c.name) + L"”下载失败：" + ToWide(c.text);
      // Nothing runs any more: no figures of the failed transfer, no pause label.
      panelState_ = PanelState::Failed;
      LB_Speed.clear();
      LB_cbSize.clear();
      shownProgress_.clear();
      if (ProgressBar1) {
        ProgressBar1->SetValue(0);
        ProgressBar1->SetText(u"");
      }
#if ZUVO_HAVE_BROWSER
      if (loading) loading->Stop();
#endif
      ShowPanel(true);
      ::InvalidateRect(PicRada, nullptr, FALSE);
      break;
    case Kind::Message:
      MessageBoxNow(hwnd_, ToWide(c.text).c_str(), ToWide(gSettings.appTitle).c_str(), MB_OK | MB_ICONINFORMATION);
      break;
    case Kind::RefreshAnimation:
#if ZUVO_HAVE_BROWSER
      if (loading) loading->Refresh();
#endif
      break;
    case Kind::OpenFlashPage:
      ReplaceByFlashPage(c);
      break;
    case Kind::ImageFlashAdd:
      LogTiming(L"library-add-start");
      if (host_.Library()) host_.Library()->Image_Flash_Add(ToWide(c.name), ToWide(c.text));
      LogTiming(L"library-added");
      break;
    case Kind::ImageFlashRun:
      if (host_.Library()) host_.Library()->Image_Flash_Run(ToWide(c.name));
      break;
  }
}

void MainGameUrl::PrepareFlashPage() {
  if (preparedFlash_ || !flow_ || !flow_->busy()) return;
  preparedFlash_ = FlashGame::Create(host_);
  preparedFlashWindow_ = preparedFlash_ ? preparedFlash_->Window() : nullptr;
  LogTiming(L"flash-prepared");
}

FlashGame* MainGameUrl::TakePreparedFlashPage() {
  FlashGame* page = (preparedFlash_ && ::IsWindow(preparedFlashWindow_)) ? preparedFlash_ : nullptr;
  preparedFlash_ = nullptr;
  preparedFlashWindow_ = nullptr;
  return page;
}

void MainGameUrl::DropPreparedFlashPage() {
  if (FlashGame* page = TakePreparedFlashPage()) page->Unload();
}

void MainGameUrl::ReplaceByFlashPage(const FlowCommand& c) {
  const int index = host_.Tabs().IndexOfForm(*this);
  FlashGame* game = TakePreparedFlashPage();
  if (!game) game = FlashGame::Create(host_);
  if (!game) {
    WinFileOps files;
    DownloadFlow::DropUnrecorded(c.unrecordedFiles, c.unrecordedMark, files);
    return;
  }
  LogTiming(L"flash-created");
  game->URL(ToWide(c.name), ToWide(c.introduction), ToWide(c.swfUrl));
  game->RemoveOnClose(c.unrecordedFiles, c.unrecordedMark);
  LogTiming(L"flash-url");
  if (index < 0) {
    host_.Tabs().Select(host_.Tabs().AddForm(ToWide(c.name), ToWide(c.name), *game, true));
  } else {
    // The item keeps its key (the game's name), so the library finds the
    // game's tab. The page is swapped in place, the selection stays: a
    // download that ends in the background must not take over the page the
    // user looks at (a game in full screen least of all).
    host_.Tabs().ReplaceForm(index, *game);
    LogTiming(L"form-replaced");
  }
  LogEvent(L"download-tab replaced " + ToWide(c.name));
  LogTiming(L"handed-over");
  Unload();
}

#if ZUVO_HAVE_BROWSER
void MainGameUrl::OnNewWindow(const std::wstring&, bool& cancel) {
  auto* view = WB.View();
  std::wstring href;
  if (view) {
    if (auto top = view->ActiveElementHref(); top && !top->empty()) href = *top;
    else if (auto frame = view->ActiveElementHref(0)) href = *frame;
  }
  const GameLink link = ParseGameLink(FromWide(href));
  if (link.status == GameLinkStatus::NotGameLink) return;
  cancel = true;
  LogEvent(L"download-tab link " + href);
  Run(flow_->OnLink(link, FromWide(url_)));
}

void MainGameUrl::OnTitleChange(const std::wstring& title) {
  if (item_ && !title.empty()) item_->SetCaption(FromWide(title));
  LogEvent(L"download-tab title " + title);
}

void MainGameUrl::OnDocumentComplete(const std::wstring& url, int frameIndex) {
  if (frameIndex == zuvo::browser::kTopDocument) LogCompletedPage(L"download-tab", url, WB.View());
}
#endif

void MainGameUrl::OnDestroy() {
  // Form_Unload: the transfer stops, the pause timer goes with it.
  if (flow_) flow_->Cancel();
  flow_.DisarmTimer();
  ::KillTimer(hwnd_, kProgressTimer);
  pendingProgress_.reset();
  DropPreparedFlashPage();
#if ZUVO_HAVE_BROWSER
  UnregisterLinkPage(hwnd_);
#endif
  if (underlined_) ::DeleteObject(underlined_);
  underlined_ = nullptr;
  FreeHandCursor();
  LogEvent(L"download-tab closed");
  if (flow_ && !flow_->linkUsed() && !host_.Closing()) host_.SelectTabSoon(2);
}

// The page's own copy of the hand cursor goes with the page; one still on
// the screen is swapped for the arrow first.
void MainGameUrl::FreeHandCursor() {
  if (!ownCursor_) return;
  if (::GetCursor() == ownCursor_.get()) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  handCursor_ = ::LoadCursorW(nullptr, IDC_HAND);
  if (::DestroyCursor(ownCursor_.release())) LogEvent(L"download-tab cursor freed");
}

LRESULT MainGameUrl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_TIMER:
      if (wParam == kSwfTimer) {
        Run(flow_->OnTimer());
        return 0;
      }
      if (wParam == kProgressTimer) {
        DrawPendingProgress();
        return 0;
      }
      break;
    default:
      break;
  }
  return GamePageWindow::Handle(msg, wParam, lParam);
}

LRESULT CALLBACK MainGameUrl::PicWBProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = CreatedFor<MainGameUrl>(hwnd, msg, lParam);
  if (self && msg == WM_SIZE) {
    try {
      self->PicWB_Resize();
    } catch (...) {
    }
    return 0;
  }
  if (msg == WM_ERASEBKGND) return 1;  // the browser covers it all
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MainGameUrl::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = CreatedFor<MainGameUrl>(hwnd, msg, lParam);
  if (!self || msg == WM_NCDESTROY) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        PaintBuffered(hwnd, [self](HDC dc, const RECT& rc) { self->PaintPanel(dc, rc); });
        return 0;
      case WM_SETCURSOR: {
        POINT p{};
        ::GetCursorPos(&p);
        ::ScreenToClient(hwnd, &p);
        const RECT stop = self->StopRect(), del = self->DelRect();
        const bool stopLive = self->panelState_ == PanelState::Downloading && ::PtInRect(&stop, p);
        if (stopLive || ::PtInRect(&del, p)) {
          ::SetCursor(self->handCursor_);
          return TRUE;
        }
        break;
      }
      case WM_LBUTTONUP:
        self->PanelClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace zuvo::client
