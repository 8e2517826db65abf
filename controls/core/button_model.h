#pragma once
// iButton without the window: slices, the state to show and the input state
// machine with its events.
#include <cstdint>

#include "controls/core/event.h"
#include "controls/core/library_variant.h"
#include "controls/core/property_bag.h"

namespace ctl {

inline constexpr std::int32_t kStateNormal = 0;
inline constexpr std::int32_t kStateHover = 1;
inline constexpr std::int32_t kStatePressed = 2;
inline constexpr std::int32_t kStateDisabled = 3;

// Images in the strip: Style 0 -> 3, Style 1 -> 6, others 4 (player: 3 or 6).
std::int32_t SliceCount(std::int32_t style, LibraryVariant variant);
// Width of one image, halves to even.
std::int32_t SliceWidth(std::int32_t pictureWidth, std::int32_t style, LibraryVariant variant);
// The image for a state: state + 3 * Value * Style, Locked -> pressed. A state
// the strip has no image for shows the normal image; always < sliceCount.
std::int32_t SliceIndex(std::int32_t state, bool value, std::int32_t style, bool locked, std::int32_t sliceCount);
std::int32_t StateToShow(bool enabled, bool pressed, bool over);

struct ButtonProperties {
  std::u16string backPicture;  // path under the program folder; empty = none
  bool enabled = true;
  std::int16_t cBackStyle = 1;
  std::u16string caption;
  std::int32_t style = 0;
  bool autoSize = true;
  std::uint32_t cForeColor = 0;
  std::u16string cFont;  // face name; empty = the surface's own
  std::int16_t cDrawMode = 13;
  void Read(const PropertyBag& bag);
  void Write(PropertyBag& bag) const;
};

// What the machine asks of its window.
class IButtonSurface {
 public:
  virtual ~IButtonSurface() = default;
  virtual void Paint(std::int32_t state) = 0;  // the face for a state
  virtual bool CursorOver() = 0;
  virtual void SetHandCursor() = 0;
  virtual void SetArrowCursor() = 0;
  virtual void StartPoll() = 0;
  virtual void StopPoll() = 0;
  virtual void DrawFocusRect() = 0;
};

inline constexpr std::int16_t kKeyEnter = 13;
inline constexpr std::int16_t kKeySpace = 32;

class ButtonMachine {
 public:
  explicit ButtonMachine(IButtonSurface& surface) : surface_(surface) {}

  // Events in declaration order; by-reference arguments are read back.
  Event<> Click;
  Event<std::int16_t&, std::int16_t&, float&, float&> MouseRada;
  Event<std::int16_t&, std::int16_t&> KeyRada;
  Event<std::int16_t&, std::int16_t&> KeyUP;
  Event<std::int16_t&> KeyPress;
  Event<std::int16_t&, std::int16_t&, float&, float&> MouseUp;
  Event<std::int16_t&, std::int16_t&, float&, float&> MouseMove;
  Event<> MouseOut;
  Event<> MouseOver;
  Event<> DBClick;

  std::int32_t style = 0;
  bool enabled = true;
  bool locked = false;

  bool Value() const { return value_; }
  void SetValue(bool v);  // only a Style 1 button keeps true
  bool Hover() const { return hover_; }
  bool Pressed() const { return pressed_; }
  bool Focused() const { return focused_; }
  std::int32_t Shown() const { return shown_; }
  std::int32_t CurrentState() const;  // StateToShow with the cursor test

  // cMouseAction: show a state (repaint only when it changes unless forced).
  void ShowState(std::int32_t state, bool force = false);
  void Repaint() { ShowState(CurrentState(), true); }

  void MouseMoved(std::int16_t button, std::int16_t shift, float x, float y);
  void PollTick();
  void ButtonDown(std::int16_t button, std::int16_t shift, float x, float y);
  void ButtonUp(std::int16_t button, std::int16_t shift, float x, float y);
  void DoubleClick(std::int16_t button, std::int16_t shift, float x, float y);
  void KeyDown(std::int16_t keyCode, std::int16_t shift);
  void KeyUp(std::int16_t keyCode, std::int16_t shift);
  void Char(std::int16_t keyAscii);
  void FocusGained();
  void FocusLost();

 private:
  IButtonSurface& surface_;
  Liveness alive_;
  bool value_ = false;
  bool hover_ = false;
  bool pressed_ = false;
  bool focused_ = false;
  std::int16_t lastButton_ = 0;
  std::int32_t shown_ = kStateNormal;
};

}  // namespace ctl
