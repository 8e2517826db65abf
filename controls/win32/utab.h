#pragma once
// uTab: the skinned, owner-drawn tab strip. Each tab's page form is embedded
// in the host's container window (hContainerWnd). Everything is composed off
// screen; WM_PAINT is one copy. Drawing stays off until LockReDraw(false).
//
// Hosts must not destroy the strip inside one of its events (post a message
// instead); the strip stops at once if a handler destroyed it anyway.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/core/event.h"
#include "controls/core/property_bag.h"
#include "controls/core/tab_items.h"
#include "controls/core/tab_strip_model.h"
#include "controls/win32/control_window.h"
#include "controls/win32/csubclass.h"
#include "controls/win32/mdl_tab_api.h"
#include "controls/win32/tab_skin.h"

namespace ctl {

class uTab final : public ControlWindow, public IuTab, public IControl {
 public:
  // A strip at (x, y), `width` pixels wide (the height follows the look).
  // props: the form's design-time values ("TabStyle", "TabLeftSize",
  // "TabRightSize"). skin: null = the build's own skin.
  static std::unique_ptr<uTab> Create(HWND parent, int x, int y, int width, const PropertyBag* props = nullptr,
                                      std::unique_ptr<ITabSkin> skin = nullptr);
  ~uTab() override;

  // Public members.
  void Refresh();
  void LockReDraw(bool lock);
  HWND hContainerWnd() const { return container_; }
  void SethContainerWnd(HWND container);
  std::int32_t TabLeftSize() const { return model_.props.tabLeftSize; }
  void SetTabLeftSize(std::int32_t v) { model_.props.tabLeftSize = v; }
  std::int32_t TabRightSize() const { return model_.props.tabRightSize; }
  void SetTabRight(std::int32_t v) { model_.props.tabRightSize = v; }
  std::int32_t TabStyle() const { return model_.props.tabStyle; }
  void SetTabStyle(std::int32_t v) { model_.props.tabStyle = v; }
  // Moves/sizes the strip (the host's resize); the height follows the look.
  void Move(int x, int y, int width);
  int StripHeight() const { return model_.StripHeight(); }
  // Text of the strip's tooltip (the player sets it in OnMouseHover).
  void SetToolTipText(const std::wstring& text);

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // Events in declaration order.
  Event<std::int32_t, std::int16_t, std::int16_t, float, float> OnDblClick;
  Event<std::int32_t, std::int16_t, std::int16_t, float, float> OnMouseRada;
  Event<std::int32_t, std::int16_t, std::int16_t, float, float> OnMouseHover;
  Event<std::int32_t, std::int16_t, std::int16_t, float, float> OnMouseMove;
  Event<std::int32_t, std::int16_t, std::int16_t, float, float> OnMouseUp;
  Event<> OnMouseLeave;
  Event<std::int32_t, bool&> OnItemColose;
  Event<HDC, std::int32_t, std::int32_t, bool&> OnDrawBackground;

  // IuTab
  void Add(const std::u16string& caption, ITabForm& form, const IndexArg& key, const IndexArg& index) override;
  bool BeforeRemove(std::int32_t index) override;
  void Remove(std::int32_t index) override;
  void Clear() override;
  void Redraw(bool update) override;
  void ChangeForm(CTabItem& item, ITabForm& form) override;
  std::int32_t Selected() const override { return model_.Selected(); }
  void SetSelected(std::int32_t index) override;
  CTabItems& TabItems() override { return *items_; }
  WindowHandle hWnd() const override { return reinterpret_cast<WindowHandle>(Handle()); }
  WindowHandle hParent() const override;
  IControl* Control() override { return this; }

  // For tests and the benchmark.
  const TabStripModel& Model() const { return model_; }
  HDC StripBuffer() const { return stripBuf_.get(); }
  void PaintTabs(bool update);
  // Recomposes only `dirty` (tab-area pixels), drawing what overlaps it in
  // the same order, so the result equals a full PaintTabs.
  void PaintTabs(bool update, const Box& dirty);
  void RedrawAll(bool update);

 private:
  uTab();
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnWindowProc(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Resize();
  void CreateBackBuffers();
  void DrawBackground();
  void CopyToWindow();
  void AttachForm(HWND page);
  void FitSelectedForm();
  // The hover after the list changed under a resting mouse; false when a
  // handler destroyed the strip.
  bool Rehover();
  // Takes the tip off the screen and out of its wait, with its text.
  void ForgetTip();
  void DrawCaption(HDC dc, const std::u16string& text, const Box& box, const Box& room);
  // Runs a reaction; false when a handler destroyed the strip.
  bool Carry(const TabStripReaction& r, std::int16_t button, std::int16_t shift, float x, float y,
             Event<std::int32_t, std::int16_t, std::int16_t, float, float>& last);

  std::unique_ptr<CTabItems> items_;
  TabStripModel model_;
  std::unique_ptr<ITabSkin> skin_;
  std::unique_ptr<CSubclass> subclass_;
  mdlTabAPI::MemDc backBuf_;
  mdlTabAPI::MemDc stripBuf_;
  mdlTabAPI::MemDc areaBuf_;
  HFONT normalFont_ = nullptr;
  HFONT boldFont_ = nullptr;
  HWND container_ = nullptr;
  HWND tooltip_ = nullptr;
  bool trackingLeave_ = false;
  std::wstring tooltipText_;
};

}  // namespace ctl
