#pragma once
// A small skinned push button for the client's forms: a picture strip of one
// or four equal cells (normal, hover, pressed, disabled) and an optional caption.
#include <windows.h>

#include <functional>
#include <string>

#include "client/win32/skin_image.h"

namespace zuvo::client {

class SkinButton {
 public:
  [[nodiscard]] bool Create(HWND parent, int x, int y, const std::wstring& skinFile, const std::wstring& caption = L"",
                            int fallbackWidth = 24, int fallbackHeight = 20);
  HWND Window() const { return hwnd_; }
  std::function<void()> onClick;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  int Cells() const;
  HWND hwnd_ = nullptr;
  SkinImage image_;
  std::wstring caption_;
  bool hover_ = false, pressed_ = false;
};

}  // namespace zuvo::client
