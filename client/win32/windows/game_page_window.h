#pragma once
// Base of the game pages: a child window that is its own tab form, deletes
// itself with its window and can run work after the current message (for
// handlers that must not unload the page inside a control's event).
#include <windows.h>

#include <functional>
#include <memory>

#include "controls/core/tab_items.h"

namespace zuvo::client {

class GamePageWindow : public ctl::ITabForm {
 public:
  GamePageWindow(const GamePageWindow&) = delete;
  GamePageWindow& operator=(const GamePageWindow&) = delete;

  HWND Window() const { return hwnd_; }
  ctl::WindowHandle hWnd() const override { return reinterpret_cast<ctl::WindowHandle>(hwnd_); }
  void Initialize(ctl::IuTab& implement, const std::shared_ptr<ctl::CTabItem>& item) override;
  void Unload() override;  // destroys the window, which deletes the page

  // Runs `work` after the current message, unless the page is gone by then.
  void RunSoon(std::function<void()> work);

 protected:
  GamePageWindow() = default;
  virtual ~GamePageWindow();
  [[nodiscard]] bool CreatePage(HWND parent, const RECT& bounds, DWORD style, DWORD exStyle = 0,
                                const wchar_t* title = L"");
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void OnDestroy() {}  // the window is going: stop transfers, timers

  HWND hwnd_ = nullptr;
  ctl::IuTab* owner_ = nullptr;
  std::shared_ptr<ctl::CTabItem> item_;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace zuvo::client
