// The control gallery: a borderless skinned window with the frame bar, the
// tab strip holding a few pages, and image buttons. The end-to-end tests
// drive it with the mouse and read its state from the window title:
//   "ZuvoGallery tabs=N sel=S hover=H max=M x=X y=Y w=W h=H clicks=C toggle=T menu=K item=I"
// A right click opens the picture menu (K: its Click count, I: the last index).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/win32/bform.h"
#include "controls/win32/gmenu.h"
#include "controls/win32/ibutton.h"
#include "controls/win32/progress_bar.h"
#include "controls/win32/set_style.h"
#include "controls/win32/utab.h"
#include "window_object.h"

namespace {

using namespace ctl;

constexpr wchar_t kMainClass[] = L"ZuvoGalleryMain";
constexpr wchar_t kPageClass[] = L"ZuvoGalleryPage";
// Control callbacks post this message instead of writing the title themselves, so MainProc
// rewrites the title only after the control's event has returned.
constexpr UINT kDeferredUpdate = WM_APP + 1;
// A page posts this to its top-level window on a right-button release, so MainProc opens the same
// picture menu as for a click on the frame.
constexpr UINT kShowMenu = WM_APP + 2;
constexpr int kBarHeight = 33;
// The strip starts two pixels below the frame bar.
constexpr int kStripTop = kBarHeight + 2;
constexpr int kToolbarHeight = 34;

// A page form: a plain window that paints its caption and a colour.
class GalleryPage final : public ITabForm {
 public:
  // this is passed as the creation parameter, which is how Proc's WindowObject call finds self.
  GalleryPage(std::wstring title, COLORREF color) : title_(std::move(title)), color_(color) {
    hwnd_ = ::CreateWindowExW(0, kPageClass, title_.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  }
  // If the strip item still holds this form, the item is told to forget it first, so it keeps no
  // pointer to a deleted page; the window is destroyed only if Unload has not done so already.
  ~GalleryPage() {
    if (item_ && item_->Form() == this) item_->ForgetForm();
    if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  }
  WindowHandle hWnd() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void Initialize(IuTab& implement, const std::shared_ptr<CTabItem>& item) override {
    strip_ = &implement;
    item_ = item;
  }
  void Unload() override {
    item_.reset();
    strip_ = nullptr;
    if (hwnd_ != nullptr) {
      HWND h = hwnd_;
      // hwnd_ is cleared before DestroyWindow, so the destructor does not try to destroy the
      // window a second time.
      hwnd_ = nullptr;
      ::DestroyWindow(h);
    }
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = zuvo::WindowObject<GalleryPage>(hwnd, msg, lParam);
    if (msg == WM_PAINT && self != nullptr) {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      // A new brush is made for each paint and deleted as soon as the fill is done.
      HBRUSH brush = ::CreateSolidBrush(self->color_);
      ::FillRect(dc, &rc, brush);
      ::DeleteObject(brush);
      HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(40, 52, 64));
      // The text shows the title and the current client width and height, so a resize of the page
      // is visible in the caption.
      std::wstring text = L"页面：" + self->title_ + L"   (" + std::to_wstring(rc.right) + L" x " +
                          std::to_wstring(rc.bottom) + L")";
      ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      ::SelectObject(dc, old);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    // The message is posted, not sent, so the menu opens after this handler has returned.
    if (msg == WM_RBUTTONUP) ::PostMessageW(::GetAncestor(hwnd, GA_ROOT), kShowMenu, 0, 0);
    // The user data is cleared at the last message, so no later message can reach the freed
    // object.
    if (msg == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }

 private:
  std::wstring title_;
  COLORREF color_;
  HWND hwnd_ = nullptr;
  IuTab* strip_ = nullptr;
  std::shared_ptr<CTabItem> item_;
};

// Members are destroyed in reverse order of declaration. The strips therefore go before the page
// vectors declared above them, and the menu and buttons go before the strips.
struct Gallery {
  HWND hwnd = nullptr;
  HWND container = nullptr;
  std::vector<std::unique_ptr<GalleryPage>> pages;  // outlive the strip
  std::unique_ptr<BForm> bar;
  std::unique_ptr<uTab> strip;
  HWND lookContainer = nullptr;
  std::vector<std::unique_ptr<GalleryPage>> lookPages;  // outlive lookStrip
  std::unique_ptr<uTab> lookStrip;  // the second look, for the screenshots
  std::unique_ptr<iButton> addButton;
  std::unique_ptr<iButton> toggleButton;
  std::unique_ptr<iButton> minmaxButton;
  std::unique_ptr<iButton> closeButton;
  std::vector<std::unique_ptr<ProgressBar>> bars;  // on the first page
  cSetStyle style;
  std::unique_ptr<GMenu> menu;
  int menuClicks = 0;
  int menuItem = 0;
  int clicks = 0;
  int hover = -1;
  int added = 0;

  void AddPage(const std::wstring& title) {
    static const COLORREF colors[] = {RGB(233, 243, 251), RGB(240, 248, 236), RGB(252, 244, 232), RGB(244, 238, 250)};
    // Colours cycle by page count: the fifth page (size 4) gets the first colour again.
    pages.push_back(std::make_unique<GalleryPage>(title, colors[pages.size() % 4]));
    // Each wchar_t is copied into a char16_t; both are 16-bit units on Windows, so the UTF-16 text
    // stays intact.
    const std::u16string caption(title.begin(), title.end());
    strip->TabItems().Add(caption, *pages.back());
  }

  // For a client area 752 by 441, toolbarTop is 441 − 4 − 34 = 403, the container runs from
  // kStripTop plus the strip height down to 403, and the close button sits at x = 752 − 38 = 714.
  void Layout() {
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    const int w = rc.right, h = rc.bottom;
    if (bar) ::MoveWindow(bar->hWnd(), 4, 0, w - 8, kBarHeight, TRUE);
    if (strip) strip->Move(4, kStripTop, w - 8);
    const int toolbarTop = h - 4 - kToolbarHeight;
    // 25 is used as the strip height when the strip does not exist yet.
    const int containerTop = kStripTop + (strip ? strip->StripHeight() : 25);
    if (container) ::MoveWindow(container, 4, containerTop, w - 8, toolbarTop - containerTop, TRUE);
    if (addButton) ::SetWindowPos(addButton->hWnd(), nullptr, 12, toolbarTop + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (toggleButton) ::SetWindowPos(toggleButton->hWnd(), nullptr, 100, toolbarTop + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (lookStrip) lookStrip->Move(190, toolbarTop + 3, w - 200);
    // The title buttons live on the frame bar (bar x = 4).
    if (minmaxButton) ::SetWindowPos(minmaxButton->hWnd(), nullptr, w - 66, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // These x values are relative to the bar, since both title buttons are its children.
    if (closeButton) ::SetWindowPos(closeButton->hWnd(), nullptr, w - 38, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::InvalidateRect(hwnd, nullptr, TRUE);
    // The title is rewritten after each layout, so a test sees the new x, y, w and h at once.
    UpdateTitle();
  }

  void UpdateTitle() {
    RECT wr;
    ::GetWindowRect(hwnd, &wr);
    wchar_t title[256];
    std::swprintf(title, 256,
                  L"ZuvoGallery tabs=%d sel=%d hover=%d max=%d x=%ld y=%ld w=%ld h=%ld clicks=%d toggle=%d menu=%d item=%d",
                  strip ? strip->TabItems().Count() : 0, strip ? strip->Selected() : -1, hover,
                  style.Maximised() ? 1 : 0, wr.left, wr.top, wr.right - wr.left, wr.bottom - wr.top, clicks,
                  toggleButton && toggleButton->Value() ? 1 : 0, menuClicks, menuItem);
    ::SetWindowTextW(hwnd, title);
  }

  // Order matters: the bar comes first because the title buttons are its children, and the
  // container must be attached to the strip before pages are added. Drawing is unlocked only after
  // all the pages are in. hwnd and the style must already be set.
  void Build() {
    PropertyBag barProps{{"Caption", std::u16string(u"控件样例  Zuvo 控件库")}};
    bar = BForm::Create(hwnd, 4, 0, 600, &barProps);
    bar->SetfrmHwnd(hwnd);
    bar->SetForeColor(RGB(255, 255, 255));
    bar->MouseRada.connect([this](std::int16_t&, std::int16_t&, float&, float&) { ::PostMessageW(hwnd, kDeferredUpdate, 0, 0); });

    // The size and position here are placeholders; Layout moves the container.
    container = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 4, 60,
                                  600, 300, hwnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    PropertyBag tabProps{{"TabStyle", std::int32_t{0}}, {"TabLeftSize", std::int32_t{40}}, {"TabRightSize", std::int32_t{0}}};
    strip = uTab::Create(hwnd, 4, kStripTop, 600, &tabProps);
    strip->SethContainerWnd(container);
    strip->OnMouseHover.connect([this](std::int32_t index, std::int16_t, std::int16_t, float, float) {
      // hover holds the index under the mouse, and leaving the strip resets it to −1, the value
      // the title shows for none.
      hover = index;
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
    strip->OnMouseLeave.connect([this] {
      hover = -1;
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
    strip->OnMouseUp.connect([this](std::int32_t, std::int16_t, std::int16_t, float, float) {
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
    // Closing tab 0 is cancelled; every other tab may close.
    strip->OnItemColose.connect([](std::int32_t index, bool& cancel) { cancel = index == 0; });

    AddPage(L"首页");
    AddPage(L"游戏库");
    AddPage(L"设置");
    // Tab 0 hides its close button, which matches the cancel rule above.
    strip->TabItems().Item(std::int32_t{0})->SetHideButton(true);
    AddProgressBars(pages[0]->hWnd());
    strip->LockReDraw(false);
    strip->SetSelected(0);

    PropertyBag addProps{{"BackPicture", std::u16string(u"Skin\\DefaultSkin\\btn75_23.bmp")},
                         {"Caption", std::u16string(u"新标签")}};
    // The y of 400 is temporary; Layout moves both buttons to the toolbar row.
    addButton = iButton::Create(hwnd, 12, 400, 75, 23, &addProps);
    addButton->Events().Click.connect([this] {
      ++clicks;
      // added numbers new pages 1, 2, … on its own, apart from the page count; clicks counts
      // presses of both toolbar buttons.
      AddPage(L"新页面 " + std::to_wstring(++added));
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
    PropertyBag toggleProps{{"BackPicture", std::u16string(u"Skin\\DefaultSkin\\Eject_Tool_Pop.bmp")},
                            {"Style", std::int32_t{1}},
                            {"Caption", std::u16string(u"全屏")}};
    toggleButton = iButton::Create(hwnd, 100, 400, 24, 24, &toggleProps);
    toggleButton->Events().Click.connect([this] {
      ++clicks;
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
    PropertyBag minmaxProps{{"BackPicture", std::u16string(u"Skin\\DefaultSkin\\pondrix\\minmax.bmp")},
                            {"Style", std::int32_t{1}}};
    // Parented to the bar, so Layout places it in bar coordinates.
    minmaxButton = iButton::Create(bar->hWnd(), 500, 5, 24, 20, &minmaxProps);
    minmaxButton->Events().Click.connect([this] {
      // The title's max field reads style.Maximised() at the deferred update.
      style.CallWindowStateChange();
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
    PropertyBag closeProps{{"BackPicture", std::u16string(u"Skin\\DefaultSkin\\pondrix\\close.bmp")}};
    closeButton = iButton::Create(bar->hWnd(), 530, 5, 24, 20, &closeProps);
    // Never destroy the window inside the button's own event.
    closeButton->Events().Click.connect([this] { ::PostMessageW(hwnd, WM_CLOSE, 0, 0); });

    // The second look (TabStyle 1) with its own, invisible container.
    lookContainer = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, hwnd, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
    PropertyBag lookProps{{"TabStyle", std::int32_t{1}}, {"TabLeftSize", std::int32_t{0}}, {"TabRightSize", std::int32_t{0}}};
    lookStrip = uTab::Create(hwnd, 190, 400, 400, &lookProps);
    lookStrip->SethContainerWnd(lookContainer);
    for (const wchar_t* title : {L"网页游戏", L"小游戏", L"客服"}) {
      lookPages.push_back(std::make_unique<GalleryPage>(title, RGB(255, 255, 255)));
      const std::wstring t(title);
      lookStrip->TabItems().Add(std::u16string(t.begin(), t.end()), *lookPages.back());
    }
    lookStrip->LockReDraw(false);
    style.CloseClick.connect([] {});

    // The picture menu: a picture, a tick, a separator, a plain and a disabled item.
    menu = std::make_unique<GMenu>(hwnd);
    // ProgramFolder gives an absolute path; LR_LOADFROMFILE would otherwise resolve the name
    // against the current directory.
    const std::wstring picture = ProgramFolder() + L"Skin\\DefaultSkin\\Eject_Tool_Up.bmp";
    menu->Add(u"刷新页面", static_cast<HBITMAP>(::LoadImageW(nullptr, picture.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    menu->Add(u"显示工具栏");
    menu->SetCheck(2, true);
    menu->AddLine();
    menu->Add(u"关于控件库");
    menu->Add(u"不可用的项");
    menu->SetEnabled(4, false);
    // The title shows menuClicks as the click count and menuItem as the last index reported.
    menu->Click.connect([this](std::int32_t index) {
      ++menuClicks;
      menuItem = index;
      ::PostMessageW(hwnd, kDeferredUpdate, 0, 0);
    });
  }

  // A few themes, both orientations and a disabled bar.
  void AddProgressBars(WindowHandle page) {
    HWND parent = reinterpret_cast<HWND>(page);
    struct Look {
      int x, y, w, h, theme, value, textStyle, orientation;
      bool enabled;
    };
    // Four horizontal bars (orientation 1) step down 32 pixels, and the fourth is disabled. Two
    // vertical bars (orientation 2) measure 24 by 160.
    const Look looks[] = {{20, 60, 260, 22, 1, 50, 3, 1, true},  {20, 92, 260, 22, 8, 70, 2, 1, true},
                          {20, 124, 260, 22, 3, 35, 1, 1, true}, {20, 156, 260, 22, 7, 80, 2, 1, false},
                          {600, 60, 24, 160, 5, 60, 0, 2, true}, {640, 60, 24, 160, 10, 40, 0, 2, true}};
    for (const Look& l : looks) {
      auto bar = ProgressBar::Create(parent, l.x, l.y, l.w, l.h);
      // A bar that fails to be created is skipped, so bars holds only live controls.
      if (!bar) continue;
      bar->SetTheme(l.theme);
      bar->SetPBSCustomeColor1(RGB(41, 140, 211));
      bar->SetPBSCustomeColor2(RGB(40, 40, 40));
      bar->SetOrientations(l.orientation);
      bar->SetTextStyle(l.textStyle);
      bar->SetText(u"下载中");
      bar->SetValue(l.value);
      bar->SetEnabled(l.enabled);
      // The bars are kept in Gallery so they live as long as the window that shows them.
      bars.push_back(std::move(bar));
    }
  }

  // WM_ERASEBKGND erases nothing, so this fill is the only background the window gets.
  void PaintFrame(HDC dc) {
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    HBRUSH back = ::CreateSolidBrush(RGB(236, 233, 218));
    ::FillRect(dc, &rc, back);
    ::DeleteObject(back);
    if (bar) bar->PaintEdges(dc, rc.right, rc.bottom);
  }
};

// Set before the main window is created; until g->hwnd is assigned, the hwnd checks in MainProc
// skip layout and title updates.
Gallery* gGallery = nullptr;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Gallery* g = gGallery;
  switch (msg) {
    case WM_SIZE:
      if (g != nullptr && g->hwnd == hwnd) g->Layout();
      return 0;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:  // the frame edge, e.g. at the screen's corner
    case kShowMenu:
      // The menu does not exist before Build, so early clicks do nothing.
      if (g != nullptr && g->menu) g->menu->ShowMenu();
      return 0;
    case WM_MOVE:
    case kDeferredUpdate:
      if (g != nullptr && g->hwnd == hwnd) g->UpdateTitle();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      if (g != nullptr) g->PaintFrame(dc);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased; PaintFrame paints it.
      return 1;
    case WM_CLOSE:
      ::DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &MainProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kMainClass;
  ::RegisterClassExW(&wc);
  WNDCLASSEXW pc{};
  pc.cbSize = sizeof(pc);
  // The page class redraws on any resize, so the centred caption and size text stay correct.
  pc.style = CS_HREDRAW | CS_VREDRAW;
  pc.lpfnWndProc = &GalleryPage::Proc;
  pc.hInstance = instance;
  pc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  pc.lpszClassName = kPageClass;
  ::RegisterClassExW(&pc);

  auto gallery = std::make_unique<Gallery>();
  gGallery = gallery.get();
  gallery->hwnd = ::CreateWindowExW(0, kMainClass, L"ZuvoGallery", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 80,
                                    760, 480, nullptr, nullptr, instance, nullptr);
  // The style is applied to the bare window first; Build then creates the controls, and Layout
  // places them by the real client size.
  gallery->style.SetWindowStyle(gallery->hwnd);
  gallery->Build();
  gallery->Layout();
  ::ShowWindow(gallery->hwnd, SW_SHOW);
  ::UpdateWindow(gallery->hwnd);

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // Cleared before the reset, so any message during teardown finds no gallery.
  gGallery = nullptr;
  gallery.reset();
  return 0;
}
