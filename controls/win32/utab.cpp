/*
 * Runs the tab strip window. Its state lives in a model built over a CTabItems list, and the
 * model's reactions are turned into painting, page placement and mouse events. Each page form is
 * embedded in a container window. Painting uses three memory buffers: backBuf_ holds the skin,
 * areaBuf_ holds the tabs drawn over a copy of it, and stripBuf_ holds the combined result, which
 * WM_PAINT and CopyToWindow copy to the screen. The container is subclassed so that its WM_SIZE
 * refits the selected page. Any event may destroy the strip, so code that raises events checks a
 * liveness watch before it touches members again.
 */
#include "controls/win32/utab.h"

#include <commctrl.h>

#include "common/win32/quick_close.h"
#include "controls/core/rounding.h"
#include "controls/win32/build_variant.h"
#include "controls/win32/mouse_event_args.h"
#include "controls/win32/window_ops.h"
#include "zuvo/app_error.h"

namespace ctl {
namespace {

constexpr wchar_t kClassName[] = L"ZuvoTabStrip";
constexpr LONG kCaptionAndFrame = 0xC40000;
// Caption colour of the selected tab, set by the BoldFont paint op.
constexpr COLORREF kSelectedText = RGB(4, 96, 163);

HWND H(WindowHandle w) { return reinterpret_cast<HWND>(w); }

// Raised for reactions that are no mouse event of their own.
Event<std::int32_t, std::int16_t, std::int16_t, float, float> gNoEvent;

static_assert(kButtonLeft == 1 && kButtonRight == 2 && kButtonMiddle == 4, "ButtonsOf() yields these bits");

// A copy of the default GUI font with only the weight changed; the constructor makes a weight-100
// copy and a weight-700 copy. The caller owns the result and deletes it.
HFONT CopyGuiFont(LONG weight) {
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfWeight = weight;
  return ::CreateFontIndirectW(&lf);
}

}  // namespace

// model_ is built over *items_, so items_ has to be declared before it.
uTab::uTab()
    : items_(std::make_unique<CTabItems>(DefaultWindowOps(), kBuildVariant)),
      model_(*items_, kBuildVariant),
      subclass_(std::make_unique<CSubclass>()) {
  items_->SetOwner(this);
  // Container messages reach OnWindowProc through the subclass; handled and the result are left
  // untouched.
  subclass_->WindowProc.connect([this](bool before, bool& handled, LRESULT& result, HWND hwnd, UINT msg, WPARAM wParam,
                                       LPARAM lParam, LONG_PTR&) {
    OnWindowProc(before, handled, result, hwnd, msg, wParam, lParam);
  });
  normalFont_ = CopyGuiFont(100);
  boldFont_ = CopyGuiFont(700);
}

// Stored properties are read before the window exists, so the height passed to CreateControl is
// worked out after they are applied. If CreateControl fails, the function returns null and the
// strip is freed.
std::unique_ptr<uTab> uTab::Create(HWND parent, int x, int y, int width, const PropertyBag* props,
                                   std::unique_ptr<ITabSkin> skin) {
  std::unique_ptr<uTab> strip(new uTab());
  strip->skin_ = skin ? std::move(skin) : MakeDefaultTabSkin(kBuildVariant, ProgramFolder());
  if (props != nullptr) strip->ReadProperties(*props);
  if (!strip->CreateControl(kClassName, parent, x, y, width, strip->StripHeight(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS)) {
    return nullptr;
  }
  // Resize builds the back buffers, lays out the tabs and paints.
  strip->Resize();
  return strip;
}

uTab::~uTab() {
  // Pages may keep their items longer than the strip lives: cut them loose.
  for (const auto& item : items_->Items()) item->SetOwner(nullptr);
  items_->SetOwner(nullptr);
  subclass_.reset();
  if (tooltip_ != nullptr) ::DestroyWindow(tooltip_);
  if (normalFont_ != nullptr) ::DeleteObject(normalFont_);
  if (boldFont_ != nullptr) ::DeleteObject(boldFont_);
}

void uTab::ReadProperties(const PropertyBag& bag) { model_.props.Read(bag); }
void uTab::WriteProperties(PropertyBag& bag) const { model_.props.Write(bag); }

void uTab::Refresh() { RedrawAll(true); }

// Unlocking lays out and repaints in one go. Locking only stops drawing: while it is off, Rehover
// and the paint methods return early.
void uTab::LockReDraw(bool lock) {
  model_.drawingEnabled = !lock;
  if (lock) return;
  model_.Layout();
  RedrawAll(true);
}

// Moves the WM_SIZE hook from the old container to the new one; a null container only removes the
// hook. WM_SIZE is requested after the container's procedure, so the page is fitted to the client
// size that has already changed.
void uTab::SethContainerWnd(HWND container) {
  if (container == container_) return;
  if (container_ != nullptr) subclass_->ssc_UnSubclass(container_);
  container_ = container;
  if (container_ == nullptr) return;
  bool unicode = false;
  if (subclass_->ssc_Subclass(container_, 0, 1, true, &unicode, false)) {
    subclass_->ssc_AddMsg(container_, WM_SIZE, CSubclass::MSG_AFTER);
  }
}

void uTab::Move(int x, int y, int width) { ::MoveWindow(Handle(), x, y, width, StripHeight(), TRUE); }

// Creates the tooltip on first use, with the whole strip as its single tool; later calls only
// replace the text. lpszText points into tooltipText_.
void uTab::SetToolTipText(const std::wstring& text) {
  if (tooltip_ != nullptr && text.empty()) ::SendMessageW(tooltip_, TTM_POP, 0, 0);  // no tab, no tip
  tooltipText_ = text;
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(Handle());
  ti.lpszText = tooltipText_.data();
  if (tooltip_ == nullptr) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, nullptr, nullptr);
    if (tooltip_ == nullptr) return;
    zuvo::HideWithoutWait(tooltip_);  // a click on a tab hides the tip without the display's wait
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  } else {
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

WindowHandle uTab::hParent() const { return reinterpret_cast<WindowHandle>(::GetParent(Handle())); }

// ---- IuTab ----

void uTab::Add(const std::u16string&, ITabForm& form, const IndexArg&, const IndexArg&) {
  // The item is looked up by its form, so the list must already hold it.
  AttachForm(H(form.hWnd()));
  model_.OnAdded(items_->FindItem(IndexArg{&form}));
  model_.Layout();
  // A tab handed over while the mouse rests on its place is hovered at once:
  // its close mark answers the first click.
  if (!Rehover()) return;
  PaintTabs(true);
}

// Returns true when removal may go ahead; a handler that sets cancel keeps the tab.
bool uTab::BeforeRemove(std::int32_t index) {
  bool cancel = false;
  OnItemColose(index, cancel);  // the list checks whether we survived
  return !cancel;
}

void uTab::Remove(std::int32_t index) {
  // The tip named the tab under the mouse, which has just gone. The tool is
  // the whole strip, so a tip shown or still waiting to show would name it.
  ForgetTip();
  model_.Layout();
  model_.OnRemoved(index);
  // Shows whichever page the model now reports as selected.
  FitSelectedForm();
  if (!Rehover()) return;
  PaintTabs(true);
}

// Turning the tip off around the empty text hides a tip that is shown or waiting to show; turning
// it on again lets the next hover show one.
void uTab::ForgetTip() {
  if (tooltip_ == nullptr) return;
  ::SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
  SetToolTipText(L"");
  ::SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
}

// Returns false only when a raised event destroyed the strip, and callers then stop at once. The
// cursor counts only when the strip itself is the window under it, so a covering window means the
// model gets no point.
bool uTab::Rehover() {
  if (!model_.drawingEnabled) return true;  // nothing is placed yet
  std::optional<Point> cursor;
  POINT pt{};
  if (::GetCursorPos(&pt) && ::WindowFromPoint(pt) == Handle() && ::ScreenToClient(Handle(), &pt)) {
    cursor = Point{pt.x, pt.y};
  }
  const TabStripReaction r = model_.Rehover(cursor);
  return Carry(r, 0, 0, static_cast<float>(pt.x), static_cast<float>(pt.y), gNoEvent);
}

void uTab::Clear() {
  model_.ComputeWidth();
  model_.OnCleared();
  PaintTabs(true);
}

void uTab::Redraw(bool) { RedrawAll(true); }

void uTab::ChangeForm(CTabItem&, ITabForm& form) {
  try {
    AttachForm(H(form.hWnd()));
  } catch (...) {
    // A page whose window cannot be read is simply not attached.
  }
  FitSelectedForm();
}

// An unchanged selection does nothing; the model also tells whether the page must be fitted again.
void uTab::SetSelected(std::int32_t index) {
  const auto outcome = model_.WriteSelected(index);
  if (!outcome.changed) return;
  if (outcome.fitSelectedForm) FitSelectedForm();
  RedrawAll(true);
}

// ---- drawing ----

void uTab::Resize() {
  // Keeps the window at StripHeight. A wrong height is corrected and the work waits for the
  // WM_SIZE that follows; at the right height, the buffers are rebuilt at the new width, then the
  // tabs are laid out and repainted.
  RECT rc{};
  ::GetClientRect(Handle(), &rc);
  const int height = StripHeight();
  if (rc.bottom != height) {
    // Re-enters through WM_SIZE with the right height.
    ::SetWindowPos(Handle(), nullptr, 0, 0, rc.right, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  model_.stripWidth = rc.right;
  CreateBackBuffers();
  model_.Layout();
  RedrawAll(true);
}

// Old buffers are dropped first, so a failure leaves none that are stale. stripBuf_ and backBuf_
// span the full width, while areaBuf_ spans only the tab area.
void uTab::CreateBackBuffers() {
  backBuf_.reset();
  stripBuf_.reset();
  areaBuf_.reset();
  const int h = StripHeight();
  try {
    stripBuf_.reset(mdlTabAPI::CreateMemDC(model_.stripWidth, h));
    backBuf_.reset(mdlTabAPI::CreateMemDC(model_.stripWidth, h));
    areaBuf_.reset(mdlTabAPI::CreateMemDC(model_.AreaWidth(), h));
  } catch (const zuvo::AppException&) {
    // The buffers after the failing one stay missing; drawing into them does nothing.
  }
}

// The button-face fill comes first, so the skin, or a handler that replaces it, draws over a solid
// base.
void uTab::DrawBackground() {
  if (!model_.drawingEnabled || !backBuf_) return;
  const int w = model_.stripWidth, h = StripHeight();
  RECT all{0, 0, w, h};
  ::FillRect(backBuf_.get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
  bool cancel = false;
  // A handler may draw its own background and set cancel to skip the skin.
  OnDrawBackground(backBuf_.get(), w, h, cancel);
  if (!cancel) skin_->Background(backBuf_.get(), w, h, model_.Look().second);
}

// When the caption is wider than its box and more room is free, FitCaptionBox decides using both
// the full width and the width of the first character plus "..." (for example "S..." for
// "Settings").
void uTab::DrawCaption(HDC dc, const std::u16string& text, const Box& box, const Box& room) {
  const std::wstring wide = Wide(text);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  Box fit = box;
  if (extent.cx > box.w && room.w > box.w) {
    // A squeezed caption: the first character (a surrogate pair counts as
    // one) and the ellipsis decide whether it takes its room.
    const std::size_t firstLength = wide.size() > 1 && IS_HIGH_SURROGATE(wide[0]) ? 2 : 1;
    const std::wstring first = wide.substr(0, firstLength) + L"...";
    SIZE firstExtent{};
    ::GetTextExtentPoint32W(dc, first.c_str(), static_cast<int>(first.size()), &firstExtent);
    fit = FitCaptionBox(box, room, extent.cx, firstExtent.cx);
  }
  // An empty fitted box means the caption is not drawn at all.
  if (fit.Empty()) return;
  const CaptionPlacement at = PlaceCaption(fit, extent.cx, extent.cy);
  mdlTabAPI::DrawTextInRect(dc, wide, -1, at.box.x, at.box.y, at.box.w, at.box.h, at.format);
}

void uTab::PaintTabs(bool update) {
  PaintTabs(update, Box{0, 0, model_.AreaWidth(), StripHeight()});
}

namespace {
// Intervals are open, so boxes that only touch at an edge do not overlap.
bool Overlaps(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

// Redraws only the dirty columns of the tab area into areaBuf_, then copies them to stripBuf_ and,
// when update is set, to the window. The dirty box is clamped to the area and stretched to full
// height: x -10, w 50 becomes x 0, w 40.
void uTab::PaintTabs(bool update, const Box& dirtyIn) {
  if (!model_.drawingEnabled || !stripBuf_ || !backBuf_) return;
  const int h = StripHeight(), area = model_.AreaWidth(), left = model_.props.tabLeftSize;
  // whole is true when the dirty box covers the entire area; only then are the margins copied from
  // backBuf_.
  const bool whole = dirtyIn.x <= 0 && dirtyIn.w >= area;
  // Clamp to the tab area; the margins are copied whole on a full paint.
  Box dirty = dirtyIn;
  if (dirty.x < 0) {
    dirty.w += dirty.x;
    dirty.x = 0;
  }
  if (dirty.x + dirty.w > area) dirty.w = area - dirty.x;
  dirty.y = 0;
  dirty.h = h;
  const TabLook look = model_.Look();
  // The background is copied from left + dirty.x because areaBuf_ starts at the strip's left
  // margin.
  if (areaBuf_ && area > 0 && !dirty.Empty()) {
    HDC dc = areaBuf_.get();
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, dirty.x, 0, dirty.x + dirty.w, h);
    ::SetBkMode(dc, TRANSPARENT);
    ::SelectObject(dc, normalFont_);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::BitBlt(dc, dirty.x, 0, dirty.w, h, backBuf_.get(), left + dirty.x, 0, SRCCOPY);
    const auto& items = items_->Items();
    // Ops run in order. BoldFont ops are never skipped, because they change the DC for every
    // caption after them, even outside the dirty box.
    for (const TabPaintOp& op : model_.PaintList()) {
      // A caption may take its room, which holds its box.
      const Box& reach = op.kind == TabPaintOp::Kind::Caption ? op.room : op.box;
      if (op.kind != TabPaintOp::Kind::BoldFont && !Overlaps(reach, dirty)) continue;
      switch (op.kind) {
        case TabPaintOp::Kind::Cell:
          skin_->Cell(dc, op.box.x, op.box.y, op.box.w, op.box.h, op.cellX, look.cellWidth, look.cellHeight, look.second);
          break;
        case TabPaintOp::Kind::Caption:
          DrawCaption(dc, items[static_cast<std::size_t>(op.item)]->Caption(), op.box, op.room);
          break;
        case TabPaintOp::Kind::CloseButton:
          skin_->CloseButton(dc, op.box.x, op.box.y, op.cellX, look.second);
          break;
        case TabPaintOp::Kind::BoldFont:
          ::SelectObject(dc, boldFont_);
          ::SetTextColor(dc, kSelectedText);
          break;
      }
    }
    ::RestoreDC(dc, saved);
  }
  if (whole) {
    ::BitBlt(stripBuf_.get(), 0, 0, model_.stripWidth, h, backBuf_.get(), 0, 0, SRCCOPY);
    if (areaBuf_ && area > 0) ::BitBlt(stripBuf_.get(), left, 0, area, h, areaBuf_.get(), 0, 0, SRCCOPY);
    if (update) CopyToWindow();
    return;
  }
  // A partial paint sends only the dirty columns to stripBuf_, and to the window through a fresh
  // window DC.
  if (dirty.Empty() || !areaBuf_) return;
  ::BitBlt(stripBuf_.get(), left + dirty.x, 0, dirty.w, h, areaBuf_.get(), dirty.x, 0, SRCCOPY);
  if (update && Handle() != nullptr) {
    HDC dc = ::GetDC(Handle());
    if (dc != nullptr) {
      ::BitBlt(dc, left + dirty.x, 0, dirty.w, h, stripBuf_.get(), left + dirty.x, 0, SRCCOPY);
      ::ReleaseDC(Handle(), dc);
    }
  }
}

// The background event may destroy the strip, so the tabs are painted only if it survives.
void uTab::RedrawAll(bool update) {
  const auto watch = Watch();
  DrawBackground();
  if (!Liveness::Alive(watch)) return;
  PaintTabs(update);
}

void uTab::CopyToWindow() {
  if (!stripBuf_ || Handle() == nullptr) return;
  HDC dc = ::GetDC(Handle());
  if (dc == nullptr) return;
  ::BitBlt(dc, 0, 0, model_.stripWidth, StripHeight(), stripBuf_.get(), 0, 0, SRCCOPY);
  ::ReleaseDC(Handle(), dc);
}

// ---- pages ----

void uTab::AttachForm(HWND page) {
  // Without a container there is nowhere to embed the page.
  if (page == nullptr || !::IsWindow(page) || container_ == nullptr) return;
  // The page is sized to the container's client area but stays hidden until FitSelectedForm shows
  // the selected one.
  RECT rc{};
  ::GetClientRect(container_, &rc);
  ::SetParent(page, container_);
  // Caption and sizing frame off, child on (a pop-up bit would contradict it).
  mdlTabAPI::ModifyStyle(page, GWL_STYLE, kCaptionAndFrame | WS_POPUP, WS_CHILD, SWP_FRAMECHANGED);
  ::SetWindowPos(page, nullptr, 0, 0, rc.right, rc.bottom, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
}

// Brings the selected page to the top of the container, sized to its client area, and shows it
// without activating it; other pages are not hidden here.
void uTab::FitSelectedForm() {
  const std::int32_t selected = model_.Selected();
  if (selected < 0 || selected >= items_->Count() || container_ == nullptr) return;
  ITabForm* form = items_->Items()[static_cast<std::size_t>(selected)]->Form();
  if (form == nullptr) return;
  RECT rc{};
  ::GetClientRect(container_, &rc);
  ::SetWindowPos(H(form->hWnd()), HWND_TOP, 0, 0, rc.right, rc.bottom, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// ---- input ----

bool uTab::Carry(const TabStripReaction& r, std::int16_t button, std::int16_t shift, float x, float y,
                 Event<std::int32_t, std::int16_t, std::int16_t, float, float>& last) {
  // Applies a model reaction in a fixed order: leave tracking, removal, page fit, hover event,
  // painting, full redraw, leave event, and the caller's event last. After each step that can
  // raise an event, it returns false if the strip was destroyed.
  const auto watch = Watch();
  // One leave request stands until WM_MOUSELEAVE; renewing it on every move
  // only costs a round trip.
  if (r.trackLeave && !trackingLeave_) {
    subclass_->TrackMouseTracking(Handle());
    trackingLeave_ = true;
  }
  if (r.removeIndex >= 0) {
    items_->Remove(IndexArg{r.removeIndex}, true);
    if (!Liveness::Alive(watch)) return false;
  }
  if (r.fitSelectedForm) FitSelectedForm();
  if (r.raiseHover) {
    OnMouseHover(r.hoverIndex, button, shift, x, y);
    if (!Liveness::Alive(watch)) return false;
  }
  if (r.paintTabs) {
    if (r.dirty) {
      PaintTabs(true, *r.dirty);
    } else {
      PaintTabs(true);
    }
  }
  if (r.redrawAll) {
    RedrawAll(true);
    if (!Liveness::Alive(watch)) return false;
  }
  if (r.raiseLeave) {
    OnMouseLeave();
    if (!Liveness::Alive(watch)) return false;
  }
  // last is the caller's event, or gNoEvent when the reaction has no mouse event of its own.
  last(r.eventIndex, button, shift, x, y);
  return Liveness::Alive(watch);
}

// Only the container's WM_SIZE after its procedure matters; the selected page then follows the
// container's new size.
void uTab::OnWindowProc(bool before, bool&, LRESULT&, HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (!before && hwnd == container_ && msg == WM_SIZE) FitSelectedForm();
}

// Coordinates are client pixels read as signed 16-bit values, so positions to the left of or above
// the strip stay negative.
LRESULT uTab::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const float x = static_cast<float>(static_cast<short>(LOWORD(lParam)));
  const float y = static_cast<float>(static_cast<short>(HIWORD(lParam)));
  switch (msg) {
    // Erasing is skipped because WM_PAINT copies the whole client area from stripBuf_.
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(Handle(), &ps);
      if (stripBuf_) ::BitBlt(dc, 0, 0, model_.stripWidth, StripHeight(), stripBuf_.get(), 0, 0, SRCCOPY);
      ::EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_SIZE:
      Resize();
      return 0;
    case WM_MOUSEMOVE:
      Carry(model_.Move(ButtonsOf(wParam), x, y), ButtonsOf(wParam), ShiftOf(wParam), x, y, OnMouseMove);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Capture keeps move and release messages coming while the button is held outside the strip.
      const std::int16_t button = msg == WM_LBUTTONDOWN ? kButtonLeft : msg == WM_RBUTTONDOWN ? kButtonRight : kButtonMiddle;
      ::SetCapture(Handle());
      Carry(model_.Press(button, ShiftOf(wParam), x, y), button, ShiftOf(wParam), x, y, OnMouseRada);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const std::int16_t button = msg == WM_LBUTTONUP ? kButtonLeft : msg == WM_RBUTTONUP ? kButtonRight : kButtonMiddle;
      if (::GetCapture() == Handle()) ::ReleaseCapture();
      trackingLeave_ = false;  // ask again after the capture
      Carry(model_.Release(button, x, y), button, ShiftOf(wParam), x, y, OnMouseUp);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      ::SetCapture(Handle());
      const auto replay = model_.LastPress();
      // The hit comes from the last press, rounded half to even, before the replayed press can
      // change the model. The double-click replays that press, so OnMouseRada fires again before
      // OnDblClick.
      const HitResult hit = model_.Hit(RoundHalfEven(replay.x), RoundHalfEven(replay.y));
      if (!Carry(model_.Press(replay.button, replay.shift, replay.x, replay.y), replay.button, replay.shift, replay.x,
                 replay.y, OnMouseRada)) {
        return 0;
      }
      OnDblClick(hit.index, replay.button, replay.shift, replay.x, replay.y);
      return 0;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      // After the model's leave reaction, the message still goes to Default.
      if (!Carry(model_.Leave(), 0, 0, 0, 0, gNoEvent)) return 0;
      return Default(msg, wParam, lParam);
    default:
      return ControlWindow::HandleMessage(msg, wParam, lParam);
  }
}

}  // namespace ctl
