#pragma once
// iButton: a windowed button whose face is cut from one horizontal strip of
// state images (normal, hover, pressed[, disabled] or the same again "on"
// for a toggle). Hover is polled every 50 ms; Enter and Space click.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/core/button_model.h"
#include "controls/core/geometry.h"
#include "controls/core/property_bag.h"
#include "controls/win32/control_window.h"

namespace ctl {

class iButton : public ControlWindow, private IButtonSurface {
 public:
  // A child of `parent` at (x, y), w x h pixels (AutoSize replaces the size
  // once a picture is set). props: the form's design-time values.
  static std::unique_ptr<iButton> Create(HWND parent, int x, int y, int w, int h,
                                         const PropertyBag* props = nullptr);
  ~iButton() override;

  HWND hWnd() const { return Handle(); }
  ButtonMachine& Events() { return machine_; }  // Click, MouseRada, ... DBClick

  // Loads the strip from a BMP file (absolute, or relative to the program
  // folder). A missing file leaves a cleared face.
  void SetBackPicture(const std::wstring& path);
  // Takes ownership of the bitmap (null = none).
  void SetBackPictureBitmap(HBITMAP bitmap);
  bool HasPicture() const { return picture_ != nullptr; }

  std::int32_t Style() const { return props_.style; }
  void SetStyle(std::int32_t style);
  bool Value() const { return machine_.Value(); }
  void SetValue(bool value);
  bool Locked() const { return machine_.locked; }
  void SetLocked(bool locked);
  bool Enabled() const { return machine_.enabled; }
  void SetEnabled(bool enabled);
  bool AutoSize() const { return props_.autoSize; }
  void SetAutoSize(bool autoSize);
  std::int16_t cBackStyle() const { return props_.cBackStyle; }
  void SetcBackStyle(std::int16_t style);
  const std::u16string& Caption() const { return props_.caption; }
  void SetCaption(const std::u16string& caption);
  COLORREF cForeColor() const { return props_.cForeColor; }
  void SetcForeColor(COLORREF color);
  // The drawing surface: the button's own device context (its window class
  // keeps one per window), holding the caption font, the fore colour and the
  // drawing mode. Valid while the button lives; the host may draw on it.
  HDC hDC() const { return surface_; }
  // The surface's drawing mode, a binary raster operation from R2_BLACK (1)
  // to R2_WHITE (16); default R2_COPYPEN (13).
  std::int16_t cDrawMode() const { return props_.cDrawMode; }
  // False, and nothing changes, for a value outside 1 to 16.
  bool SetcDrawMode(std::int16_t mode);
  // The caption font as drawn: the one set, else the default GUI font.
  HFONT cFont() const;
  // The caption font (not owned; null = the default GUI font).
  void SetcFont(HFONT font);
  // The caption font by face name (the persisted "cFont"); empty = default.
  void SetcFontFace(const std::u16string& face);
  // The face as last painted (owned by the button).
  HBITMAP Image() const { return face_; }
  void cMouseAction(std::int32_t cAction, bool vComplePaint = false);
  std::int32_t ShownState() const { return machine_.Shown(); }
  Size SliceSize() const { return {sliceW_, sliceH_}; }

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // Reports a changed property key to the host (no designer here).
  Event<const char*> PropertyChanged;

 private:
  iButton() : machine_(*this) {}
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void BuildSlices();
  void ApplyAutoSize();
  // IButtonSurface
  void Paint(std::int32_t state) override;
  bool CursorOver() override;
  void SetHandCursor() override;
  void SetArrowCursor() override;
  void StartPoll() override;
  void StopPoll() override;
  void DrawFocusRect() override;
  void Present();
  // Puts font, fore colour and drawing mode into a DC drawing the face.
  void ApplySurface(HDC dc) const;
  void ReplaceOwnFont(HFONT made);

  ButtonMachine machine_;
  ButtonProperties props_;
  HBITMAP picture_ = nullptr;
  std::vector<HBITMAP> slices_;
  int sliceW_ = 0;
  int sliceH_ = 0;
  HFONT font_ = nullptr;
  HFONT ownFont_ = nullptr;  // made from the persisted face name
  HBITMAP face_ = nullptr;  // the last painted face
  HDC surface_ = nullptr;   // the window's own DC
  bool polling_ = false;
};

}  // namespace ctl
