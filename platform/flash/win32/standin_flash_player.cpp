// The Flash stand-in: a child window that shows what the control was asked to
// play, in place of the Shockwave Flash control where it is not registered.
#include <windows.h>

#include "platform/flash/core/flash_state.h"
#include "platform/flash/flash_player.h"
#include "platform/flash/win32/flash_panel_paint.h"
#include "handles.h"
#include "this_module.h"
#include "wide.h"

namespace zuvo::flash {
namespace {

constexpr wchar_t kPanelClass[] = L"ZuvoFlashStandIn";

// True only for an existing path that is not a folder. It is given to FlashPanelState when the
// player is constructed.
bool LocalFileExists(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class StandInFlashPlayer final : public IFlashPlayer {
 public:
  StandInFlashPlayer() : state_(&LocalFileExists) {}
  // The back-pointer is cleared first. Messages sent while the window is destroyed then find no
  // object and go to DefWindowProcW.
  ~StandInFlashPlayer() override {
    if (window_) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
  }

  // CS_HREDRAW and CS_VREDRAW repaint the whole panel on every resize, because the stage is
  // centred. The back-pointer is stored only after creation returns, so messages sent during
  // CreateWindowExW see no object.
  [[nodiscard]] bool Create(HWND parent, const FlashPlayerOptions& options) {
    HINSTANCE module = ThisModule();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &StandInFlashPlayer::WindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    const RECT& b = options.bounds;
    window_ = CreateWindowExW(0, kPanelClass, L"Flash", WS_CHILD | WS_CLIPSIBLINGS | (options.visible ? WS_VISIBLE : 0),
                              b.left, b.top, b.right - b.left, b.bottom - b.top, parent, nullptr, module, nullptr);
    if (!window_) return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
  }

  HWND Window() const override { return window_; }
  FlashEngine Engine() const override { return FlashEngine::kStandIn; }
  void SetBounds(const RECT& b) override {
    MoveWindow(window_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
  }
  void SetVisible(bool visible) override { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }

  // Each setter updates the shared state first and then calls Changed, so the window text and the
  // next paint both show the new values.
  void LoadMovie(int layer, const std::wstring& url) override {
    state_.LoadMovie(layer, FromWide(url));
    Changed();
  }
  void put_Playing(bool playing) override {
    state_.SetPlaying(playing);
    Changed();
  }
  void put_Menu(bool menu) override {
    state_.SetMenu(menu);
    Changed();
  }
  void put_ScaleMode(int mode) override {
    state_.SetScaleMode(mode);
    Changed();
  }
  bool Playing() const override { return state_.Playing(); }
  bool Menu() const override { return state_.Menu(); }
  int ScaleMode() const override { return state_.ScaleMode(); }
  std::wstring Movie() const override { return ToWide(state_.Movie()); }
  // Converts each request recorded by the state into the same name and argument pairs the platform
  // player logs.
  std::vector<FlashCall> CallLog() const override {
    std::vector<FlashCall> calls;
    for (const auto& r : state_.Requests()) calls.push_back({ToWide(r.name), ToWide(r.argument)});
    return calls;
  }

 private:
  // For a playing, present movie named a.swf in mode 0, the text is "a.swf | playing | scale 0". A
  // missing file adds " | missing file".
  void Changed() {
    // The window text mirrors the state for tests and accessibility tools.
    FlashDisplay d = state_.Display();
    std::wstring text = ToWide(d.movieName) + (d.playing ? L" | playing" : L" | stopped") + L" | scale " +
                        std::to_wstring(d.scaleMode) + (d.missingFile ? L" | missing file" : L"");
    SetWindowTextW(window_, text.c_str());
    // No erase is asked for, because Paint covers the whole client area.
    InvalidateRect(window_, nullptr, FALSE);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<StandInFlashPlayer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    try {
      switch (message) {
        // Reporting the background as erased skips the default fill. Paint draws every pixel
        // anyway, so the window does not flash between the two.
        case WM_ERASEBKGND:
          return 1;
        case WM_PAINT: {
          PAINTSTRUCT ps;
          HDC dc = BeginPaint(window, &ps);
          if (self) self->Paint(dc);
          EndPaint(window, &ps);
          return 0;
        }
        // Here wParam carries the DC to draw into.
        case WM_PRINTCLIENT:
          if (self) self->Paint(reinterpret_cast<HDC>(wParam));
          return 0;
        default:
          break;
      }
    } catch (...) {
      // Painting must never take the message loop down.
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // The bitmap's size is client.right by client.bottom, because GetClientRect puts the origin at
  // 0,0. If the memory DC or bitmap cannot be made, it paints straight to the target.
  void Paint(HDC target) {
    RECT client;
    GetClientRect(window_, &client);
    // Drawn off screen first, so resizing does not flicker.
    UniqueMemoryDc memory(CreateCompatibleDC(target));
    UniqueBitmap bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
    if (!memory || !bitmap) {
      PaintFlashPanel(target, client, state_.Display());
      return;
    }
    HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    PaintFlashPanel(memory.get(), client, state_.Display());
    BitBlt(target, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    // The original bitmap goes back into the memory DC before the wrappers release the DC and
    // bitmap.
    SelectObject(memory.get(), old);
  }

  HWND window_ = nullptr;
  FlashPanelState state_;
};

}  // namespace

// Returns nullptr when the window cannot be registered or created.
std::unique_ptr<IFlashPlayer> CreateStandInFlashPlayer(HWND parent, const FlashPlayerOptions& options) {
  auto player = std::make_unique<StandInFlashPlayer>();
  if (!player->Create(parent, options)) return nullptr;
  return player;
}

}  // namespace zuvo::flash
