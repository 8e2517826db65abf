#pragma once
// GMenu: a pop-up menu drawn by the library instead of a system menu. The
// host adds items (1-based), calls ShowMenu at the mouse cursor and hears the
// chosen item through Click once the menu has lost the focus. The menu is its
// own borderless topmost pop-up, FMenu (title "GMenu").
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/core/event.h"
#include "controls/core/picture_menu.h"

namespace ctl {

class GMenu {
 public:
  // host: the window the menu belongs to (FMenu is owned by its top-level window).
  explicit GMenu(HWND host);
  GMenu(const GMenu&) = delete;
  GMenu& operator=(const GMenu&) = delete;
  ~GMenu();

  // Members in slot order. An index that names no item raises error 9
  // (source "GMenu") and changes nothing. Add takes ownership of the picture.
  std::int32_t Add(const std::u16string& caption, HBITMAP picture = nullptr);
  void ShowMenu();
  void AddLine();
  void UnLoadMenu();
  std::u16string GetCaption(std::int32_t index) const;
  void SetCaption(std::int32_t index, const std::u16string& caption);
  void SetEnabled(std::int32_t index, bool mode);
  bool GetEnabled(std::int32_t index) const;
  bool GetCheck(std::int32_t index) const;
  std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
  void SetPicture(std::int32_t index, HBITMAP picture);  // takes ownership; null clears
  void SetCheck(std::int32_t index, bool mode);
  void ForeColor(std::int32_t index, COLORREF color);
  void FontBold(std::int32_t index, bool mode);
  void FontItalic(std::int32_t index, bool mode);
  void FontStrikethru(std::int32_t index, bool mode);
  void FontUnderline(std::int32_t index, bool mode);
  void HideMenu();
  void PrintChange(std::int32_t index);

  Event<std::int32_t> Click;

  HWND FormWindow() const { return form_; }  // FMenu (null before the first use)
  bool Shown() const { return form_ != nullptr && ::IsWindowVisible(form_); }

 private:
  struct Item {
    std::u16string caption;
    HBITMAP picture = nullptr;
    bool enabled = true;
    bool checked = false;
    COLORREF color = RGB(0, 0, 0);
    bool bold = false, italic = false, strike = false, underline = false;
  };
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleForm(UINT msg, WPARAM wParam, LPARAM lParam);
  bool EnsureForm();
  Item& At(std::int32_t index);
  const Item& At(std::int32_t index) const;
  void Repaint(std::int32_t index);
  void Paint(HDC dc);
  void PaintItem(HDC dc, std::int32_t index);
  RECT ItemRect(std::int32_t index) const;  // pixels in FMenu
  std::int32_t CaptionWidthTwips(const std::u16string& caption) const;
  void OnTick();
  void SetHover(std::int32_t index);

  HWND host_;
  HWND form_ = nullptr;
  PictureMenuLayout layout_;
  MenuChoiceMachine machine_;
  std::vector<Item> items_;
  std::vector<std::int32_t> lines_;  // separator tops (twips)
  std::int32_t hover_ = 0;
};

}  // namespace ctl
