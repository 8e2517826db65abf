/*
 * Builds and drives the find-games page: a bar of four section buttons and a search box above an
 * embedded browser, whose link clicks either open or select a tab or feed the download flow.
 * Create makes the child window inside the host's page container, starts the flow, then Form_Load
 * builds the controls and loads the Flash section's page. Section clicks and searches only
 * navigate the browser and log what is held. Commands coming back from the flow pass through Run,
 * which defers each one with RunSoon. The search box is subclassed: clicking or focusing clears
 * the placeholder, Enter searches, and placeholderShown_ picks the text colour in WM_CTLCOLOREDIT.
 */
#include "client/win32/windows/main_game.h"
#include "common/win32/quick_close.h"

#include "client/core/game_link.h"
#include "client/core/settings.h"
#include "client/core/url_builders.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/windows/page_tabs.h"
#include "client/win32/chrome/skin_button.h"
#include "client/win32/services/test_hooks.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {
namespace {

constexpr int kBarHeight = 48;  // PicBtnBg
constexpr UINT_PTR kUnusedTimer = 9;
constexpr COLORREF kBarFallback = RGB(222, 236, 250);
const wchar_t* const kSectionPictures[kSectionCount] = {L"hot.bmp", L"pondrix.bmp", L"flash.bmp", L"feature.bmp"};
const wchar_t* const kSectionNames[kSectionCount] = {L"hot", L"pondrix", L"flash", L"feature"};

}  // namespace

// flow_ hands each batch of commands to Run; the download tab passes true where this page passes
// false.
MainGame::MainGame(IGamePagesHost& host)
    : host_(host), flow_([this](FlowCommands commands) { Run(std::move(commands)); }, false) {}

MainGame* MainGame::Create(IGamePagesHost& host) {
  // The page is deleted here only when its window cannot be made; after that it belongs to its
  // window.
  auto* page = new MainGame(host);
  RECT rc{};
  ::GetClientRect(host.PageContainer(), &rc);
  if (!page->CreatePage(host.PageContainer(), rc, WS_CHILD | WS_CLIPCHILDREN)) {
    delete page;
    return nullptr;
  }
  // The flow starts only after CreatePage, so hwnd_ exists for the timer id it is given.
  page->flow_.Start(page->hwnd_, kUnusedTimer, FlowHost::FindGames);
  page->Form_Load();
  return page;
}

void MainGame::Form_Load() {
  barBg_ = LoadSkinImage(SkinPath(L"MainGameBtnbg.gif"));
  // Design places, twips: 120 / 1620 / 3120 / 4620 across, 90 down.
  const int lefts[kSectionCount] = {8, 108, 208, 308};
  // Buttons sit at x 8, 108, 208 and 308, each 96 wide, leaving 4 pixels between them.
  for (std::size_t i = 0; i < kSectionCount; ++i) {
    const auto section = static_cast<GameSection>(i);
    sections_[i] = MakeSkinButton(hwnd_, lefts[i], 6, {kSectionPictures[i], u"", 96, 36},
                                  [this, section] { SectionClick(section); });
  }
  // The Flash section is shown first.
  if (auto& flash = sections_[static_cast<std::size_t>(GameSection::Flash)]) flash->SetLocked(true);

  // The box starts with the placeholder text, matching placeholderShown_ starting true.
  txt_search = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", reinterpret_cast<const wchar_t*>(kSearchPlaceholder),
                                 WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 14, 138, 20, hwnd_, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(txt_search, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(12)), TRUE);
  ::SetWindowLongPtrW(txt_search, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // GWLP_USERDATA is set before the procedure is swapped, so SearchBoxProc finds the page from its
  // first message.
  oldSearchProc_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(txt_search, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SearchBoxProc)));
  Btn_search = MakeSkinButton(hwnd_, 0, 12, {L"search.bmp", u"", 29, 23}, [this] { Btn_search_Click(); });

  (void)WB.Create(hwnd_, RECT{0, kBarHeight, 10, kBarHeight + 10});
  WB.SetEvents(this);
#if ZUVO_HAVE_BROWSER
  RegisterLinkPage(hwnd_, [this] { return WB.View(); });
#endif
  // Layout gives the browser its real size in place of the 10 x 10 rectangle it was created with.
  Layout();
  WB.Navigate(ToWide(SubMain::GetFlashPageUrl()));
  LogEvent(L"find-games held " + HeldButtons());
}

void MainGame::Layout() {
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  // WM_SIZE can arrive while CreatePage runs, before Form_Load has made the controls, hence the
  // null checks.
  if (txt_search) {
    ::MoveWindow(txt_search, rc.right - 190, 14, 138, 20, TRUE);
    // Test hook: the box's screen place and the grey of its placeholder.
    RECT box{};
    ::GetWindowRect(txt_search, &box);
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    LogEvent(L"find-games search-box " + std::to_wstring(box.left) + L" " + std::to_wstring(box.top) + L" " +
             std::to_wstring(box.right - box.left) + L" " + std::to_wstring(box.bottom - box.top) + L" grey " +
             std::to_wstring(GetRValue(grey)) + L" " + std::to_wstring(GetGValue(grey)) + L" " +
             std::to_wstring(GetBValue(grey)));
  }
  // The button's x is 6 pixels right of the box's right edge: with a client width of 800 the box
  // spans 610 to 748 and the button starts at 754.
  if (Btn_search) ::SetWindowPos(Btn_search->hWnd(), nullptr, rc.right - 46, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The height is clamped to 0 when the client is shorter than the 48-pixel bar.
  if (WB.Window()) ::MoveWindow(WB.Window(), 0, kBarHeight, rc.right, std::max(0L, rc.bottom - kBarHeight), TRUE);
}

std::wstring MainGame::HeldButtons() const {
  std::wstring held;
  // One character per section in section order, so "0010" right after Form_Load, when only Flash
  // is held.
  for (const auto& b : sections_) held += (b && b->Locked()) ? L"1" : L"0";
  return held;
}

void MainGame::SectionClick(GameSection section) {
  const std::wstring url = ToWide(SectionUrl(section));
  WB.Navigate(url);
  // Every button is set from SectionLocks, so a previously held section is released.
  const auto locks = SectionLocks(section);
  for (std::size_t i = 0; i < kSectionCount; ++i) {
    if (sections_[i]) sections_[i]->SetLocked(locks[i]);
  }
  LogEvent(std::wstring(L"find-games section ") + kSectionNames[static_cast<std::size_t>(section)] + L" " + url +
           L" held " + HeldButtons());
}

void MainGame::ShowPlaceholder() {
  placeholderShown_ = true;
  ::SetWindowTextW(txt_search, reinterpret_cast<const wchar_t*>(kSearchPlaceholder));
  ::InvalidateRect(txt_search, nullptr, TRUE);
}

void MainGame::ClearPlaceholder() {
  if (!placeholderShown_) return;
  placeholderShown_ = false;
  ::SetWindowTextW(txt_search, L"");
  ::InvalidateRect(txt_search, nullptr, TRUE);
}

void MainGame::Btn_search_Click() {
  const int n = ::GetWindowTextLengthW(txt_search);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  // The buffer has room for the terminator; the resize keeps only the characters actually copied.
  text.resize(static_cast<std::size_t>(::GetWindowTextW(txt_search, text.data(), n + 1)));
  const SearchPlan plan = PlanSearch(FromWide(text), SubMain::GetSearchUrl());
  // When PlanSearch declines to navigate, the placeholder comes back and the browser stays where
  // it is.
  if (!plan.navigate) {
    ShowPlaceholder();
    LogEvent(L"find-games search none");
    return;
  }
  LogEvent(L"find-games search " + ToWide(plan.url));
  WB.Navigate(ToWide(plan.url));
}

void MainGame::Run(FlowCommands commands) {
  for (const FlowCommand& c : commands) {
    LogFlowCommand(L"find-games", c);
    // Outside the browser's or the downloader's event.
    RunSoon([this, c] {
      switch (c.kind) {
        case FlowCommand::Kind::Message:
        case FlowCommand::Kind::PanelError:
          MessageBoxNow(hwnd_, ToWide(c.text).c_str(), ToWide(gSettings.appTitle).c_str(), MB_OK | MB_ICONINFORMATION);
          break;
        case FlowCommand::Kind::ImageFlashAdd:
          // With no library page the add or run is skipped.
          if (host_.Library()) host_.Library()->Image_Flash_Add(ToWide(c.name), ToWide(c.text));
          break;
        case FlowCommand::Kind::ImageFlashRun:
          if (host_.Library()) host_.Library()->Image_Flash_Run(ToWide(c.name));
          break;
        default:
          break;  // no panel and no Flash games on this page
      }
    });
  }
}

int OpenTableLink(IGamePagesHost& host, const std::wstring& caption, const std::wstring& pageUrl) {
  // A negative index means no tab carries this caption as its key.
  const int existing = host.Tabs().FindKey(caption);
  if (existing < 0) {
    host.OpenDownloadTab(caption, pageUrl);
    return -1;
  }
  host.Tabs().Select(existing);
  LogEvent(L"find-games open-table select " + std::to_wstring(existing));
  return existing;
}

#if ZUVO_HAVE_BROWSER
void MainGame::OnNewWindow(const std::wstring&, bool& cancel) {
  auto* view = WB.View();
  std::optional<std::u16string> top, frame;
  if (view) {
    if (auto h = view->ActiveElementHref()) top = FromWide(*h);
    // The frame with index 0 is asked only when the top document's active element has no link or
    // an empty one.
    if (!top || top->empty()) {
      if (auto h = view->ActiveElementHref(0)) frame = FromWide(*h);
    }
  }
  const std::u16string href = PickLinkHref(top, frame);
  const GameLink link = ParseGameLink(href);
  switch (RouteFindGamesLink(link)) {
    case FindGamesAction::Ignore:
      return;
    case FindGamesAction::OpenTable: {
      // Setting cancel keeps the browser from opening its own window for the link.
      cancel = true;
      LogEvent(L"find-games link " + ToWide(href));
      const std::wstring caption = ToWide(link.fields[0]), page = ToWide(link.fields[1]);
      // The caption and the page are copied out of the link, so the deferred tab work does not
      // depend on link outliving this event.
      RunSoon([this, caption, page] { (void)OpenTableLink(host_, caption, page); });
      return;
    }
    case FindGamesAction::Flow:
      cancel = true;
      LogEvent(L"find-games link " + ToWide(href));
      // The flow receives the last page URL as the page the link came from.
      Run(flow_->OnLink(link, FromWide(lastPageUrl_)));
      return;
  }
}

void MainGame::OnDocumentComplete(const std::wstring& url, int frameIndex) {
  lastPageUrl_ = ToWide(NextLastPageUrl(FromWide(lastPageUrl_), FromWide(url)));
  // The flow's page URL follows every completed document, frames included; only the top document
  // is logged.
  flow_->UpdatePageUrl(FromWide(lastPageUrl_));
  if (frameIndex == zuvo::browser::kTopDocument) LogCompletedPage(L"find-games", url, WB.View());
}
#endif

void MainGame::OnDestroy() {
  // The transfer is cancelled, so no further commands reach a page whose window is going away.
  if (flow_) flow_->Cancel();
#if ZUVO_HAVE_BROWSER
  UnregisterLinkPage(hwnd_);
#endif
}

LRESULT MainGame::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased: WM_PAINT paints the bar through a buffer and the browser covers the
      // rest.
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc, const RECT& rc) {
        RECT bar{0, 0, rc.right, kBarHeight};
        if (barBg_) DrawImageStretched(dc, barBg_, 0, 0, rc.right, kBarHeight, 0, 0, barBg_.width, barBg_.height);
        else FillColor(dc, bar, kBarFallback);
      });
      return 0;
    case WM_CTLCOLOREDIT:
      // Only the search box is coloured; other edit controls get the base class's handling.
      if (reinterpret_cast<HWND>(lParam) == txt_search) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, placeholderShown_ ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
        ::SetBkColor(dc, RGB(255, 255, 255));
        // A stock brush, so nothing has to free it.
        return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
      }
      break;
    default:
      break;
  }
  return GamePageWindow::Handle(msg, wParam, lParam);
}

LRESULT CALLBACK MainGame::SearchBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MainGame*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // With no page stored, messages go to the default procedure instead of the subclassed one.
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  const WNDPROC old = self->oldSearchProc_;
  // No exception may leave the window procedure; if one is thrown, the message is swallowed with
  // 0.
  try {
    switch (msg) {
      case WM_LBUTTONDOWN:
      case WM_SETFOCUS:
        self->ClearPlaceholder();
        break;
      case WM_KEYDOWN:
        // CmdSearch is the page's default button: Enter searches.
        if (wParam == VK_RETURN) {
          self->Btn_search_Click();
          return 0;
        }
        break;
      case WM_CHAR:
        // Enter was already handled in WM_KEYDOWN; its carriage-return character is dropped so it
        // never reaches the edit.
        if (wParam == L'\r') return 0;
        break;
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  // All other messages, and those handled above without returning, go on to the original EDIT
  // procedure.
  return ::CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

}  // namespace zuvo::client
