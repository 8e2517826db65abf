#include "player/win32/web_main_frm.h"
#include "common/win32/quick_close.h"

#include <stdexcept>

#include "common/win32/portal_source.h"
#include "common/win32/process_launch.h"
#include "common/win32/wide.h"
#include "controls/core/rounding.h"
#include "controls/win32/cache_purge_wininet.h"
#include "player/core/command_line.h"
#include "player/core/dde_text.h"
#include "player/core/layout.h"
#include "player/core/skin_paths.h"
#include "player/win32/player_log.h"

namespace zuvo::player {

namespace {

constexpr wchar_t kMainClass[] = L"ZuvoPondrixMain";
constexpr wchar_t kPanelClass[] = L"ZuvoPondrixPanel";
constexpr COLORREF kFrameColour = RGB(236, 233, 218);
// Title buttons: 24 x 22 inside the 33-px title band.
constexpr int kTitleButtonTop = 5, kTitleButtonW = 24, kTitleButtonH = 22;
// The toolbar is as high as its pictures; its buttons are 96 x 28.
constexpr int kToolbarHeight = 52, kToolButtonW = 96, kToolButtonH = 28;
constexpr int kLogoW = 132, kLogoH = 30;

HCURSOR Arrow() { return ::LoadCursorW(nullptr, IDC_ARROW); }

WebMainFrm* FrameOf(HWND hwnd) {
  HWND root = ::GetAncestor(hwnd, GA_ROOT);
  return reinterpret_cast<WebMainFrm*>(::GetWindowLongPtrW(root ? root : hwnd, GWLP_USERDATA));
}

std::u16string AnsiToUtf16(std::string_view bytes) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return FromWide(out);
}

void RegisterClasses() {
  static const bool done = [] {
    WNDCLASSW wc{};
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = Arrow();
    wc.lpfnWndProc = ::DefWindowProcW;  // replaced by the frame's procedure once it is attached
    wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kMainClass;
    ::RegisterClassW(&wc);
    return true;
  }();
  (void)done;
}

void MoveControl(HWND h, int x, int y, int w, int hgt) {
  if (h) ::SetWindowPos(h, nullptr, x, y, w, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

WebMainFrm::WebMainFrm() = default;

WebMainFrm::~WebMainFrm() {
  dde_.Stop();
  if (hwnd_ && ::IsWindow(hwnd_)) DestroyTopLevelNow(hwnd_);
  for (HBITMAP b : {ImgLeft, ImgRight, toolbarMiddle_, logo_})
    if (b) ::DeleteObject(b);
}

HBITMAP WebMainFrm::LoadSkinBitmap(std::u16string_view path) {
  const std::wstring full = ctl::ProgramFolder() + ToWide(path);
  auto bmp = static_cast<HBITMAP>(::LoadImageW(nullptr, full.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  return bmp;
}

bool WebMainFrm::Form_Load(const std::u16string& commandUrl) {
  // 1. home and caption
  addresses_ = AddressesFor(PortalBaseFor(FromWide(ctl::ProgramFolder())));
  // 2. the wrong start: nothing else exists yet
  if (IsBlank(commandUrl)) {
    MessageBoxNow(nullptr, kWrongStartMessage, kPlayerCaption, MB_OK);
    return false;
  }
  for (auto path : PlayerSkinPaths())
    if (!FileExists(ctl::ProgramFolder() + ToWide(path))) LogPlayerEvent(L"skin-missing " + ToWide(path));

  RegisterClasses();
  RECT work{0, 0, 1024, 768};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - kDesignWidthPx) / 2;
  const int y = work.top + (work.bottom - work.top - kDesignHeightPx) / 2;
  hwnd_ = ::CreateWindowExW(0, kMainClass, kPlayerCaption, WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
                            x, y, kDesignWidthPx, kDesignHeightPx, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                            nullptr);
  if (!hwnd_) return false;
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WebMainFrm::Proc));

  // 3. borderless behaviour
  objStyle = std::make_unique<ctl::cSetStyle>();
  objStyle->SetMinimumSize({kMinWidthPx, kMinHeightPx});
  objStyle->SetWindowStyle(hwnd_);
  objStyle->CloseClick.connect([this] { RequestClose(); });
  CreateControls();
  // 4. the frame
  WebBForm->SetCaption(FromWide(kPlayerCaption));
  WebBForm->SetfrmHwnd(hwnd_);
  // 5. title-button pictures
  const std::wstring folder = ctl::ProgramFolder();
  web_close->SetBackPicture(folder + ToWide(SkinPaths::kClose));
  web_minmax->SetBackPicture(folder + ToWide(SkinPaths::kMinMax));
  web_min->SetBackPicture(folder + ToWide(SkinPaths::kMin));
  web_tool->SetBackPicture(folder + ToWide(SkinPaths::kTool));
  // 6. the page container
  WebuTab->SethContainerWnd(pCnt);
  // 7. the first game
  OpenGameTab(commandUrl);
  // 8. the strip lays itself out and paints
  WebuTab->LockReDraw(false);
  // 9. toolbar and logo pictures
  LoadPictures();

  Form_Resize();
  ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  ::UpdateWindow(hwnd_);
  ::SetForegroundWindow(hwnd_);
  // The name goes up only now that a game sent to us has a window to go to.
  (void)dde_.Start(kDdeService, kDdeTopic, [this](const std::string& bytes) { Form_LinkExecute(bytes); });
  LogPlayerEvent(L"ready");
  return true;
}

void WebMainFrm::CreateControls() {
  const HINSTANCE inst = ::GetModuleHandleW(nullptr);
  static const bool panelRegistered = [] {
    WNDCLASSW wc{};
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = Arrow();
    wc.lpfnWndProc = &WebMainFrm::ChildProc;
    wc.lpszClassName = kPanelClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  (void)panelRegistered;

  WebBForm = ctl::BForm::Create(hwnd_, 0, 0, kDesignWidthPx);
  WebBForm->MouseMove.connect([](std::int16_t&, std::int16_t&, float&, float&) { ::SetCursor(Arrow()); });

  ctl::PropertyBag stripProps{{"TabStyle", 1}, {"TabLeftSize", 0}, {"TabRightSize", 0}};
  WebuTab = ctl::uTab::Create(hwnd_, 7, 3, 903, &stripProps);
  pCnt = ::CreateWindowExW(0, kPanelClass, L"pCnt", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 4, 32,
                           1028, 603, hwnd_, nullptr, inst, nullptr);
  WebuTab->OnItemColose.connect([this](std::int32_t index, bool& cancel) {
    if (CloseInsteadOfRemovingTab(WebuTab->TabItems().Count())) {
      cancel = true;
      RequestClose();
      return;
    }
    LogPlayerEvent(L"remove " + std::to_wstring(index));
  });
  WebuTab->OnMouseHover.connect([this](std::int32_t index, std::int16_t, std::int16_t, float, float) {
    WebuTab->SetToolTipText(ToWide(TabTooltip(WebuTab->TabItems(), index)));
  });
  WebuTab->OnMouseRada.connect([this](std::int32_t index, std::int16_t, std::int16_t, float, float) {
    ::SetCursor(Arrow());
    if (DragWindowFromStrip(web_minmax && web_minmax->Value(), index)) {
      ::ReleaseCapture();
      ::SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    }
  });
  WebuTab->OnMouseMove.connect([](std::int32_t, std::int16_t, std::int16_t, float, float) { ::SetCursor(Arrow()); });

  auto titleButton = [&](int offsetIndex, bool toggle) {
    const int left = ctl::TwipsToPx(ctl::PxToTwips(kDesignWidthPx) - kTitleButtonOffsetTwips[offsetIndex]);
    auto b = ctl::iButton::Create(hwnd_, left, kTitleButtonTop, kTitleButtonW, kTitleButtonH);
    if (toggle) b->SetStyle(1);
    return b;
  };
  web_close = titleButton(kClose, false);
  web_minmax = titleButton(kMinMax, true);
  web_min = titleButton(kMin, false);
  web_tool = titleButton(kTool, true);
  web_close->Events().Click.connect([this] { RequestClose(); });
  web_min->Events().Click.connect([this] { ::ShowWindow(hwnd_, SW_MINIMIZE); });
  web_minmax->Events().Click.connect([this] { ToggleMaximised(); });
  web_tool->Events().Click.connect([this] { ToggleToolbar(); });

  Pic_Btn = ::CreateWindowExW(0, kPanelClass, L"Pic_Btn", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 4, 587, 1028,
                              kToolbarHeight, hwnd_, nullptr, inst, nullptr);
  auto toolButton = [&](int i, const wchar_t* caption, std::wstring_view) {
    auto b = ctl::iButton::Create(Pic_Btn, 14 + i * (kToolButtonW + 6), (kToolbarHeight - kToolButtonH) / 2,
                                  kToolButtonW, kToolButtonH);
    b->SetCaption(FromWide(caption));
    return b;
  };
  Btn_Home = toolButton(0, L"\u5B98\u65B9\u7F51\u7AD9", L"");      // 官方网站
  Btn_customer = toolButton(1, L"\u5BA2\u670D", L"");              // 客服
  Btn_Pay = toolButton(2, L"\u5145\u503C", L"");                   // 充值
  Btn_Cache = toolButton(3, L"\u6E05\u7406\u7F13\u5B58", L"");     // 清理缓存
  Btn_Home->Events().Click.connect([this] { OpenGameTab(addresses_.home); });
  Btn_customer->Events().Click.connect([this] { OpenGameTab(addresses_.customerService); });
  Btn_Pay->Events().Click.connect([this] { OpenGameTab(addresses_.topUp); });
  Btn_Cache->Events().Click.connect([] { (void)ctl::PurgeBrowserCache("*.*", 0x300000); });
  PicLogo = ::CreateWindowExW(0, kPanelClass, L"PicLogo", WS_CHILD | WS_VISIBLE, 1028 - 8 - kLogoW - 8,
                              (kToolbarHeight - kLogoH) / 2, kLogoW, kLogoH, Pic_Btn, nullptr, inst, nullptr);

  // A new child goes below its siblings: lift what lies on the frame's title
  // band above it, the page container below the strip, the buttons on top.
  for (HWND h : {pCnt, WebuTab->Handle(), web_tool->hWnd(), web_min->hWnd(), web_minmax->hWnd(), web_close->hWnd()})
    ::SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WebMainFrm::LoadPictures() {
  ImgLeft = LoadSkinBitmap(SkinPaths::kToolbarLeft);
  ImgRight = LoadSkinBitmap(SkinPaths::kToolbarRight);
  toolbarMiddle_ = LoadSkinBitmap(SkinPaths::kToolbarMiddle);
  const std::wstring folder = ctl::ProgramFolder();
  Btn_Cache->SetBackPicture(folder + ToWide(SkinPaths::kClearCache));
  Btn_Home->SetBackPicture(folder + ToWide(SkinPaths::kHome));
  Btn_customer->SetBackPicture(folder + ToWide(SkinPaths::kCustomer));
  Btn_Pay->SetBackPicture(folder + ToWide(SkinPaths::kPay));
  logo_ = LoadSkinBitmap(SkinPaths::kLogo);
  if (Pic_Btn) ::InvalidateRect(Pic_Btn, nullptr, TRUE);
}

std::int32_t WebMainFrm::OpenGameTab(const std::u16string& url) {
  if (!WebuTab) return -1;
  auto& items = WebuTab->TabItems();
  const std::int32_t before = items.Count();
  std::int32_t index = -1;
  try {
    index = zuvo::player::OpenGameTab(items, *this, url);
  } catch (...) {
    // No page could be made for it: the tab is not opened, the player goes on.
    LogPlayerEvent(L"tab-failed " + ToWide(GameTabKey(url)));
    return -1;
  }
  if (index < 0) return index;
  if (items.Count() > before) LogPlayerEvent(L"tab " + std::to_wstring(index) + L" " + ToWide(GameTabKey(url)));
  else LogPlayerEvent(L"select " + std::to_wstring(index));
  return index;
}

IGamePage& WebMainFrm::NewPage() {
  // Pages unloaded with their tabs are freed here, never inside their own Unload.
  std::erase_if(pages_, [](const std::unique_ptr<WebURL>& p) { return p->Unloaded(); });
  auto page = WebURL::Create(ToWide(addresses_.homePage));
  if (!page) throw std::runtime_error("page window");
  pages_.push_back(std::move(page));
  return *pages_.back();
}

void WebMainFrm::Form_LinkExecute(const std::string& bytes) {
  const std::u16string url = DecodeDdeCommand(bytes, AnsiToUtf16);
  if (closing_ || !hwnd_) return;
  if (::IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
  ::SetForegroundWindow(hwnd_);
  if (!IsBlank(url)) OpenGameTab(url);
}

void WebMainFrm::ToggleMaximised() {
  if (!objStyle) return;
  const bool maximised = objStyle->CallWindowStateChange();
  // OnMouseRada reads the button's Value: keep it in step with the window.
  if (web_minmax->Value() != maximised) web_minmax->SetValue(maximised);
  WebBForm->SetfrmHwnd(maximised ? nullptr : hwnd_);
}

void WebMainFrm::ToggleToolbar() {
  RECT rc{};
  ::GetWindowRect(hwnd_, &rc);
  const int height = ToolbarToggledHeightPx(rc.bottom - rc.top, web_tool->Value());
  ::SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Form_Resize();
}

void WebMainFrm::Form_Resize() {
  if (!hwnd_) return;
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  LayoutInput in;
  in.clientWidthPx = rc.right;
  in.clientHeightPx = rc.bottom;
  in.minimised = ::IsIconic(hwnd_) != FALSE;
  in.toolbarShown = web_tool && web_tool->Value();
  in.stripHeightPx = WebuTab ? WebuTab->StripHeight() : 0;
  in.toolbarHeightPx = kToolbarHeight;
  BITMAP bm{};
  in.toolbarRightCapWidthPx = ImgRight && ::GetObjectW(ImgRight, sizeof bm, &bm) ? bm.bmWidth : 8;
  const LayoutResult r = ComputeLayout(in);
  if (r.skipped) return;
  if (WebBForm && r.frameWidth) {
    RECT bar{};
    ::GetWindowRect(WebBForm->hWnd(), &bar);
    MoveControl(WebBForm->hWnd(), 0, 0, *r.frameWidth, bar.bottom - bar.top);
  }
  if (r.regionCorner) {
    HRGN rgn = ::CreateRoundRectRgn(0, 0, (*r.regionCorner)[0], (*r.regionCorner)[1], 6, 6);
    if (rgn && !::SetWindowRgn(hwnd_, rgn, TRUE)) ::DeleteObject(rgn);  // the window owns it once set
  }
  ctl::iButton* buttons[kTitleButtonCount] = {web_close.get(), web_minmax.get(), web_min.get(), web_tool.get()};
  for (int b = 0; b < kTitleButtonCount; ++b)
    if (buttons[b] && r.buttonLeft[b])
      ::SetWindowPos(buttons[b]->hWnd(), nullptr, *r.buttonLeft[b], kTitleButtonTop, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (WebuTab && r.strip) WebuTab->Move(r.strip->x, r.strip->y, r.strip->w);
  if (Pic_Btn) {
    if (r.toolbar) MoveControl(Pic_Btn, r.toolbar->x, r.toolbar->y, r.toolbar->w, r.toolbar->h);
    ::ShowWindow(Pic_Btn, r.toolbarVisible ? SW_SHOWNA : SW_HIDE);
    if (r.toolbarVisible) ::InvalidateRect(Pic_Btn, nullptr, FALSE);
  }
  if (r.container && pCnt) {
    MoveControl(pCnt, r.container->x, r.container->y, r.container->w, r.container->h);
    // Its top rows lie under the strip's foot; beside the strip they would
    // show the page's white below the title band, which the form paints there.
    HRGN rgn = ::CreateRectRgn(0, r.containerTopUnderStrip, r.container->w, r.container->h);
    if (rgn && !::SetWindowRgn(pCnt, rgn, TRUE)) ::DeleteObject(rgn);  // the window owns it once set
  }
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void WebMainFrm::RequestClose() {
  if (closing_) return;
  closing_ = true;
  dde_.Stop();
  ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void WebMainFrm::Form_Unload() {
  closing_ = true;
  dde_.Stop();
  if (WebuTab) WebuTab->TabItems().Clear();
}

void WebMainFrm::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  HBRUSH brush = ::CreateSolidBrush(kFrameColour);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  if (WebBForm) {
    WebBForm->PaintBarUnder(dc, rc.right);
    WebBForm->PaintEdges(dc, rc.right, rc.bottom);
  }
  ::EndPaint(hwnd_, &ps);
}

void WebMainFrm::PaintToolbar(HDC dc, const RECT& rc) {
  HDC mem = ::CreateCompatibleDC(dc);
  auto blit = [&](HBITMAP bmp, int x, int w, bool stretch) {
    if (!bmp) return;
    BITMAP bm{};
    ::GetObjectW(bmp, sizeof bm, &bm);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    if (stretch) {
      ::SetStretchBltMode(dc, COLORONCOLOR);
      ::StretchBlt(dc, x, 0, w, rc.bottom, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    } else {
      ::BitBlt(dc, x, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    }
    ::SelectObject(mem, old);
  };
  if (!toolbarMiddle_) {
    HBRUSH brush = ::CreateSolidBrush(kFrameColour);
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
  }
  blit(toolbarMiddle_, 0, rc.right, true);
  blit(ImgLeft, 0, 0, false);
  BITMAP bm{};
  if (ImgRight && ::GetObjectW(ImgRight, sizeof bm, &bm)) blit(ImgRight, rc.right - bm.bmWidth, 0, false);
  ::DeleteDC(mem);
}

LRESULT CALLBACK WebMainFrm::ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WebMainFrm* self = FrameOf(hwnd);
  switch (msg) {
    case WM_SETCURSOR:
      ::SetCursor(Arrow());
      return TRUE;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      if (self && hwnd == self->Pic_Btn && self->PicLogo)
        ::SetWindowPos(self->PicLogo, nullptr, LOWORD(lParam) - 8 - kLogoW - 8, (kToolbarHeight - kLogoH) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      RECT rc{};
      ::GetClientRect(hwnd, &rc);
      if (self && hwnd == self->Pic_Btn) {
        self->PaintToolbar(dc, rc);
      } else if (self && hwnd == self->PicLogo && self->logo_) {
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, self->logo_);
        ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
      } else {
        HBRUSH brush = ::CreateSolidBrush(self && hwnd == self->pCnt ? RGB(255, 255, 255) : kFrameColour);
        ::FillRect(dc, &rc, brush);
        ::DeleteObject(brush);
      }
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WebMainFrm::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<WebMainFrm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT WebMainFrm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Form_Resize();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(Arrow());
        return TRUE;
      }
      break;
    case WM_CLOSE:
      Form_Unload();
      DestroyTopLevelNow(hwnd_);
      return 0;
    case WM_DESTROY:
      LogPlayerEvent(L"quit");
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace zuvo::player
