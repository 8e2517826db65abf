#pragma once
// Base of the client's borderless skinned forms: a background picture, a
// round region, dragging by the background, and a modal run.
#include <windows.h>

#include <string>

#include "client/win32/chrome/skin_image.h"

namespace zuvo::client {

class FormWindow {
 public:
  virtual ~FormWindow();
  // Twips offsets from the owner's top-left (15 twips per pixel).
  [[nodiscard]] bool CreateForm(HWND owner, int width, int height, int leftPx, int topPx, const std::wstring& background,
                                DWORD exStyle = 0, const std::wstring& title = L"");
  HWND hWnd() const { return hwnd_; }
  // Runs a message loop until the window is gone; the owner is disabled meanwhile.
  void RunModal();
  void Close();  // destroys the window (the object stays)
  // Closes once the current message is done: for handlers of the form's own
  // controls, which must not destroy their window inside their event.
  void CloseSoon();

 protected:
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void PaintForm(HDC dc) { (void)dc; }
  virtual void OnClosed() {}
  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  SkinImage background_;
  HBRUSH ctlBrush_ = nullptr;
  COLORREF ctlColor_ = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

inline int TwipsToPixels(int twips) { return twips / 15; }

}  // namespace zuvo::client
