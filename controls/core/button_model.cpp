/*
 * Holds the window-independent logic of a picture button: which image of a strip to draw, how
 * properties load and save against their defaults, and the input state machine. ButtonMachine
 * turns mouse, key and focus input into painted states through IButtonSurface and raises its
 * events. In most input methods the host's event is raised first, and a Liveness watch ends the
 * method if a handler destroyed the button. Hover starts on the first MouseMoved over the button
 * and ends in PollTick once the cursor has left, so the surface's poll timer has to keep calling
 * PollTick while it runs.
 */
#include "controls/core/button_model.h"

#include "controls/core/rounding.h"

namespace ctl {

std::int32_t SliceCount(std::int32_t style, LibraryVariant variant) {
  // The player variant has 3 images for Style 0 and 6 for any other style; otherwise every style
  // other than 0 or 1, negative ones included, gets 4.
  if (variant.player) return style == 0 ? 3 : 6;
  if (style == 0) return 3;
  if (style == 1) return 6;
  return 4;
}

std::int32_t SliceWidth(std::int32_t pictureWidth, std::int32_t style, LibraryVariant variant) {
  // Example: a 200-pixel strip in Style 2 gives 4 slices of 50. In Style 1 it gives 200 / 6 =
  // 33.33, which rounds to 33, and a 9-pixel strip of 6 gives 1.5, which rounds to 2.
  return RoundHalfEven(static_cast<double>(pictureWidth) / SliceCount(style, variant));
}

std::int32_t SliceIndex(std::int32_t state, bool value, std::int32_t style, bool locked, std::int32_t sliceCount) {
  const std::int32_t shown = locked ? kStatePressed : state;
  // Example: a Style 1 button with Value set, shown in hover, uses slice 1 + 3 = 4.
  const std::int32_t offset = (value && style == 1) ? 3 : 0;
  const std::int32_t index = shown + offset;
  // Example: a disabled Style 1 button with Value set asks for 3 + 3 = 6 on a 6-image strip and
  // falls back to slice 3.
  if (index >= 0 && index < sliceCount) return index;
  // No image for this state (a disabled 3- or 6-image strip): the normal one.
  return offset < sliceCount ? offset : 0;
}

std::int32_t StateToShow(bool enabled, bool pressed, bool over) {
  if (!enabled) return kStateDisabled;
  // While pressed, hover is never shown: pressed while the cursor is over the button, normal once
  // it is dragged off.
  if (pressed) return over ? kStatePressed : kStateNormal;
  return over ? kStateHover : kStateNormal;
}

void ButtonProperties::Read(const PropertyBag& bag) {
  backPicture = bag.ReadText("BackPicture", u"");
  enabled = bag.ReadBool("Enabled", true);
  cBackStyle = static_cast<std::int16_t>(bag.ReadInt("cBackStyle", 1));
  caption = bag.ReadText("Caption", u"");
  style = bag.ReadInt("Style", 0);
  autoSize = bag.ReadBool("AutoSize", true);
  // cForeColor, cFont and cDrawMode default to the values the object already holds, so values set
  // before Read survive a bag that lacks them.
  cForeColor = static_cast<std::uint32_t>(bag.ReadInt("cForeColor", static_cast<std::int32_t>(cForeColor)));
  cFont = bag.ReadText("cFont", cFont);
  cDrawMode = static_cast<std::int16_t>(bag.ReadInt("cDrawMode", cDrawMode));
}

void ButtonProperties::Write(PropertyBag& bag) const {
  // Values equal to their default are not stored, except the last three.
  if (!backPicture.empty()) bag.Write("BackPicture", backPicture);
  if (!enabled) bag.Write("Enabled", enabled);
  if (style != 0) bag.Write("Style", style);
  if (cBackStyle != 1) bag.Write("cBackStyle", static_cast<std::int32_t>(cBackStyle));
  if (!caption.empty()) bag.Write("Caption", caption);
  if (!autoSize) bag.Write("AutoSize", autoSize);
  bag.Write("cFont", cFont);
  bag.Write("cDrawMode", static_cast<std::int32_t>(cDrawMode));
  bag.Write("cForeColor", static_cast<std::int32_t>(cForeColor));
}

void ButtonMachine::SetValue(bool v) {
  // Any button that is not Style 1 always ends up with Value false, and the current state is then
  // redrawn by force.
  value_ = style == 1 && v;
  Repaint();
}

std::int32_t ButtonMachine::CurrentState() const {
  return StateToShow(enabled, pressed_, surface_.CursorOver());
}

void ButtonMachine::ShowState(std::int32_t state, bool force) {
  // force lets callers redraw the same state, for example after Value changes the image while the
  // state stays hover.
  if (state == shown_ && !force) return;
  shown_ = state;
  surface_.Paint(state);
}

void ButtonMachine::MouseMoved(std::int16_t button, std::int16_t shift, float x, float y) {
  const auto w = alive_.watch();
  MouseMove(button, shift, x, y);
  if (!Liveness::Alive(w)) return;
  if (!surface_.CursorOver()) return;
  surface_.SetHandCursor();
  // hover_ makes hover start only once per visit, so the hover face, StartPoll and MouseOver
  // happen on the first move over the button, not on every move.
  if (!hover_) {
    ShowState(kStateHover);
    hover_ = true;
    surface_.StartPoll();
    MouseOver();
  }
}

// While pressed, the face follows the cursor between pressed and normal and hover stays set. Once
// the button is released and the cursor is outside, polling stops, hover clears and MouseOut is
// raised. Released with the cursor still over the button does nothing.
void ButtonMachine::PollTick() {
  const bool over = surface_.CursorOver();
  if (over && pressed_) {
    ShowState(kStatePressed);
  } else if (!over && pressed_) {
    ShowState(kStateNormal);
  } else if (!over) {
    surface_.StopPoll();
    hover_ = false;
    const auto w = alive_.watch();
    MouseOut();
    // The final repaint is skipped if a MouseOut handler destroyed the button.
    if (!Liveness::Alive(w)) return;
    ShowState(kStateNormal);
  }
}

void ButtonMachine::ButtonDown(std::int16_t button, std::int16_t shift, float x, float y) {
  const auto w = alive_.watch();
  MouseRada(button, shift, x, y);
  if (!Liveness::Alive(w)) return;
  // lastButton_ is the last button pressed down, so a left release raises Click only if no other
  // button went down after the left one.
  lastButton_ = button;
  if (button == 1) {
    surface_.SetArrowCursor();
    ShowState(kStatePressed);
    pressed_ = true;
  }
}

void ButtonMachine::ButtonUp(std::int16_t button, std::int16_t shift, float x, float y) {
  const auto w = alive_.watch();
  MouseUp(button, shift, x, y);
  if (!Liveness::Alive(w)) return;
  if (button != 1) return;
  const bool wasPressed = pressed_;
  pressed_ = false;
  // A release off the button raises no Click and changes no Value; the face is forced back to
  // normal.
  if (!surface_.CursorOver()) {
    ShowState(kStateNormal, true);
    return;
  }
  // Value flips only together with a Click, so a host that follows Click
  // always agrees with Value (also on the second press of a double click).
  if (!wasPressed) {
    ShowState(kStateHover, true);
    return;
  }
  if (style == 1) value_ = !value_;
  ShowState(kStateHover, true);
  // Repaint shows the new Value before Click handlers run.
  if (lastButton_ == 1) {
    Repaint();
    Click();
  }
}

void ButtonMachine::DoubleClick(std::int16_t button, std::int16_t shift, float x, float y) {
  (void)shift; (void)x; (void)y;
  lastButton_ = button;
  if (button == 1) {
    ShowState(kStatePressed);
    pressed_ = true;  // the release that follows is a click of its own
  }
  // DBClick is raised after the state change and with no liveness check, since nothing follows it.
  DBClick();
}

void ButtonMachine::KeyDown(std::int16_t keyCode, std::int16_t shift) {
  const auto w = alive_.watch();
  KeyRada(keyCode, shift);
  if (!Liveness::Alive(w)) return;
  // Enter clicks at once on key down, while Space only shows the pressed face here and clicks on
  // key up.
  if (keyCode == kKeyEnter) {
    if (style == 1) value_ = !value_;
    Repaint();
    // The focus rectangle is drawn only when the cursor is not hovering over the button.
    if (!hover_) surface_.DrawFocusRect();
    Click();
  } else if (keyCode == kKeySpace) {
    ShowState(kStatePressed, true);
    if (!hover_) surface_.DrawFocusRect();
  }
}

void ButtonMachine::KeyUp(std::int16_t keyCode, std::int16_t shift) {
  const auto w = alive_.watch();
  KeyUP(keyCode, shift);
  if (!Liveness::Alive(w)) return;
  if (keyCode == kKeySpace) {
    if (style == 1) value_ = !value_;
    Repaint();
    if (!hover_) surface_.DrawFocusRect();
    Click();
  }
}

void ButtonMachine::Char(std::int16_t keyAscii) { KeyPress(keyAscii); }

void ButtonMachine::FocusGained() {
  focused_ = true;
  Repaint();
  // While a press is in progress, gaining focus repaints without drawing the focus rectangle.
  if (!pressed_) surface_.DrawFocusRect();
}

void ButtonMachine::FocusLost() {
  focused_ = false;
  Repaint();
}

}  // namespace ctl
