#pragma once
// BForm: the title bar of a borderless form, painted from
// "Skin\DefaultSkin\pondrix\bgpf.bmp"; it drags the form and, on request,
// paints the form's side and bottom edges (Printform).
#include <windows.h>

#include <memory>
#include <string>

#include "controls/core/event.h"
#include "controls/core/frame_pieces.h"
#include "controls/core/property_bag.h"
#include "controls/win32/control_window.h"

namespace ctl {

class BForm : public ControlWindow {
 public:
  // A bar at (x, y), `width` pixels wide, 500 twips high.
  static std::unique_ptr<BForm> Create(HWND parent, int x, int y, int width, const PropertyBag* props = nullptr);
  ~BForm() override;

  HWND hWnd() const { return Handle(); }
  std::u16string BackColor() const;
  // Decimal colour text; false (colour kept) for anything else.
  bool SetBackColor(const std::u16string& text);
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(const std::u16string& caption);
  // The form the bar drags. Only a window of this process is dragged.
  HWND frmHwnd() const { return frmHwnd_; }
  void SetfrmHwnd(HWND hwnd);
  // Paints the left, right and bottom edges of `frm` onto its client area.
  void Printform(HWND frm);
  // The same edges onto any DC of a widthPx x heightPx form (for WM_PAINT).
  void PaintEdges(HDC dc, int widthPx, int heightPx);
  // The bar's pieces, uncut, onto the form under the bar: their rows below
  // its 500 twips carry the title band on where the form's own controls
  // reach lower than the bar.
  void PaintBarUnder(HDC dc, int widthPx);
  // Colour of the title text.
  void SetForeColor(COLORREF color) { foreColor_ = color; PaintBar(); }
  void Nomin();
  bool SkinLoaded() const { return skin_ != nullptr; }
  // The skin file; tests may point it elsewhere before painting.
  void LoadSkin(const std::wstring& path);

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  Event<> DblClick;
  Event<std::int16_t&, std::int16_t&, float&, float&> MouseRada;
  Event<std::int16_t&, std::int16_t&, float&, float&> MouseMove;
  Event<const char*> PropertyChanged;

 private:
  BForm() = default;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PaintBar();
  void PaintBarOn(HDC dc, int widthPx, int heightPx);
  void PaintCaption(HDC dc);
  void PaintBarPieces(HDC dc, int widthPx);

  HBITMAP skin_ = nullptr;
  int skinW_ = 0;
  int skinH_ = 0;
  COLORREF backColor_ = kDefaultFrameColor;
  std::u16string caption_ = u"NewForm";
  HWND frmHwnd_ = nullptr;
  COLORREF foreColor_ = RGB(0, 0, 0);
  bool nomin_ = false;
};

}  // namespace ctl
