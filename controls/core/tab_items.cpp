/*
 * Keeps the tab list as two parallel vectors: shared items and their case-folded keys, where an
 * empty key means none. An index argument resolves as a key when it is text, as a position when it
 * is numeric, or as a page or item pointer. Add checks everything before it creates the item,
 * wires it to the strip, inserts it and tells the strip. Remove asks the strip first, then erases
 * the item, tells the strip and optionally unloads the page. ReleaseForm removes an item without
 * unloading its page and turns that page into a centred top-level window through IWindowOps.
 */
#include "controls/core/tab_items.h"

#include <cmath>
#include <cwctype>

#include "controls/core/rounding.h"
#include "zuvo/app_error.h"
#include "zuvo/utf.h"

namespace ctl {
namespace {

constexpr char kSource[] = "CTabItems";
constexpr std::int32_t kCaptionAndFrame = 0xC40000;
constexpr std::uint32_t kSwpNoSizeFrameChangedShow = 0x61;
constexpr std::uint32_t kRdwInvalidateInternalPaint = 3;

[[noreturn]] void Raise(std::uint32_t number, const char* message) {
  throw zuvo::AppException(number, kSource, message);
}

// The numeric value of an index argument, when it has one.
bool NumericIndex(const IndexArg& index, double& value) {
  if (const double* d = std::get_if<double>(&index)) {
    value = *d;
    // NaN and infinities are not numbers here.
    return std::isfinite(*d);
  }
  if (const std::int32_t* i = std::get_if<std::int32_t>(&index)) {
    value = *i;
    return true;
  }
  // Text reaches this only from Add's index. FindItem and Item treat text as a key before they get
  // here. Page and item pointers give false.
  if (const std::u16string* s = std::get_if<std::u16string>(&index)) return ParseNumber(*s, value);
  return false;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Trims spaces and tabs, accepts an optional sign, digits with an optional fraction and an
// optional exponent that must have digits, and hands an ASCII copy of just those characters to
// strtod. For example " 2.5 " gives 2.5, while ".", "1e" and "2x" give false; "5." and ".5" are
// both accepted.
bool ParseNumber(const std::u16string& text, double& value) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  std::string ascii;
  std::size_t i = b;
  if (i < e && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++]);
  bool digits = false;
  while (i < e && IsDigit(text[i])) { ascii += static_cast<char>(text[i++]); digits = true; }
  if (i < e && text[i] == u'.') {
    ascii += '.';
    ++i;
    while (i < e && IsDigit(text[i])) { ascii += static_cast<char>(text[i++]); digits = true; }
  }
  if (!digits) return false;
  if (i < e && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < e && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++]);
    bool expDigits = false;
    while (i < e && IsDigit(text[i])) { ascii += static_cast<char>(text[i++]); expDigits = true; }
    if (!expDigits) return false;
  }
  if (i != e) return false;
  value = std::strtod(ascii.c_str(), nullptr);
  // An overflowing exponent such as "1e999" gives infinity and is rejected.
  return std::isfinite(value);
}

// ---- CTabItem ----

CTabItem::~CTabItem() {
  // Destructors are noexcept by default, so an exception escaping UnloadForm here would terminate
  // the program.
  try {
    UnloadForm();
  } catch (...) {
    // A page that fails to unload while its item goes away has nobody to tell.
  }
}

void CTabItem::SetCaption(const std::u16string& caption) {
  caption_ = caption;
  // Without an owner, the change is only stored.
  if (owner_) owner_->Redraw(true);
}

void CTabItem::SetForm(ITabForm& form) {
  form_ = &form;
  if (owner_) {
    // shared_from_this requires that this item is already owned by a shared_ptr; Add creates items
    // with make_shared.
    form.Initialize(*owner_, shared_from_this());
    owner_->ChangeForm(*this, form);
  }
}

void CTabItem::SetHideButton(bool hide) {
  hideButton_ = hide;
  if (owner_) owner_->Redraw(true);
}

void CTabItem::SetLockSize(bool lock) {
  lockSize_ = lock;
  if (owner_) owner_->Redraw(true);
}

void CTabItem::UnloadForm() {
  if (ITabForm* form = form_) {
    form_ = nullptr;  // before the call: the page may drop the last reference to us
    form->Unload();
  }
}

// ---- CTabItems ----

CTabItems::CTabItems(IWindowOps& ops, LibraryVariant variant) : ops_(ops), variant_(variant) {}

std::int32_t CTabItems::PositionOfKey(const std::u16string& key) const {
  const std::u16string folded = zuvo::AsciiLowered(key);
  // Stored empty keys are skipped, so an empty lookup key never matches. "Home" and "HOME" find
  // the same item.
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (!keys_[i].empty() && keys_[i] == folded) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool CTabItems::Add(const std::u16string& caption, ITabForm& form, const IndexArg& key, const IndexArg& index) {
  // Everything that can fail is checked before the page is touched, so a
  // failed Add leaves no half-embedded page behind.
  std::int32_t position = Count();
  if (!std::holds_alternative<std::monostate>(index)) {
    double value = 0;
    if (!NumericIndex(index, value)) Raise(kErrInvalidArgument, "Invalid procedure call or argument");
    // nearbyint rounds halves to even under the default mode, so 1.5 gives 2 and 2.5 also gives 2.
    // The valid range is 0..Count inclusive, and Count appends.
    const double n = std::nearbyint(value);
    if (n < 0 || n > Count()) Raise(kErrOutOfRange, "Subscript out of range");
    position = static_cast<std::int32_t>(n);
  }
  std::u16string foldedKey;
  if (const std::u16string* k = std::get_if<std::u16string>(&key)) {
    if (!k->empty()) {
      if (PositionOfKey(*k) >= 0) Raise(kErrDuplicateKey, "This key is already associated with an element of this collection");
      foldedKey = zuvo::AsciiLowered(*k);
    }
  } else if (!std::holds_alternative<std::monostate>(key)) {
    Raise(kErrInvalidArgument, "Invalid procedure call or argument");
  }

  auto item = std::make_shared<CTabItem>();
  // The page's style before embedding is captured here so ReleaseForm can restore it.
  item->SetSavedStyle(ops_.GetStyle(form.hWnd()));
  item->SetOwner(owner_);
  // Initialize runs here and again inside SetForm with the same strip and item, which ITabForm
  // requires to be harmless.
  if (owner_) form.Initialize(*owner_, item);
  item->SetCaption(caption);
  item->SetForm(form);

  items_.insert(items_.begin() + position, item);
  keys_.insert(keys_.begin() + position, foldedKey);

  if (owner_) {
    // The strip receives the caller's original key and index arguments, not the resolved position.
    owner_->Add(caption, form, key, index);
    ops_.SetActiveWindow(owner_->hWnd());
  }
  return true;
}

bool CTabItems::Remove(const IndexArg& index, bool unload) {
  const std::int32_t pos = FindItem(index);
  if (pos < 0) return false;
  // This copy keeps the item alive after erase, so it can still unload its page below.
  std::shared_ptr<CTabItem> item = items_[static_cast<std::size_t>(pos)];
  ITabForm* form = item->Form();
  if (owner_) {
    // The watch is taken before BeforeRemove because the strip that owns this list may be
    // destroyed inside that call. When that happens, no member is touched.
    auto watch = alive_.watch();
    const bool allowed = owner_->BeforeRemove(pos);
    if (!Liveness::Alive(watch) || !allowed) return false;
  }
  items_.erase(items_.begin() + pos);
  keys_.erase(keys_.begin() + pos);
  if (owner_) owner_->Remove(pos);
  // Unloads only if the item still holds the same page, so a page that called ForgetForm or was
  // swapped during the callbacks is left alone.
  if (unload && form != nullptr && item->Form() == form) item->UnloadForm();
  return true;
}

bool CTabItems::Clear() {
  const auto items = items_;  // a page's unload may call back into the list
  // Pages unload first and the vectors are emptied afterwards, and the strip's own Clear is never
  // called.
  for (const auto& item : items) item->UnloadForm();
  items_.clear();
  keys_.clear();
  return false;
}

std::int32_t CTabItems::FindItem(const IndexArg& index) const {
  if (items_.empty()) return -1;
  // Text is always a key, so "0" names a key and not position 0.
  if (const std::u16string* key = std::get_if<std::u16string>(&index)) return PositionOfKey(*key);
  double value = 0;
  if (NumericIndex(index, value)) {
    const double n = std::nearbyint(value);
    return (n >= 0 && n <= Count() - 1) ? static_cast<std::int32_t>(n) : -1;
  }
  if (ITabForm* const* form = std::get_if<ITabForm*>(&index)) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // A null page pointer never matches, even when an item holds no page.
      if (*form != nullptr && items_[i]->Form() == *form) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  if (CTabItem* const* wanted = std::get_if<CTabItem*>(&index)) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].get() == *wanted) return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

bool CTabItems::ReleaseForm(const IndexArg& index) {
  const std::int32_t pos = FindItem(index);
  if (pos < 0) return false;
  std::shared_ptr<CTabItem> item = items_[static_cast<std::size_t>(pos)];
  // Page, style and owner are read now because Remove erases the item from the list.
  ITabForm* form = item->Form();
  const std::int32_t savedStyle = item->SavedStyle();
  IuTab* owner = owner_;
  // A refused removal leaves the tab and its page where they are.
  if (!Remove(pos, false) || form == nullptr) return false;
  const WindowHandle page = form->hWnd();
  // A null parent makes the page a top-level window.
  ops_.SetParent(page, 0);
  const Size screen = ops_.ScreenSize();
  const Edges rect = ops_.WindowRect(page);
  ops_.SetStyle(page, variant_.player ? savedStyle : (savedStyle & ~kCaptionAndFrame));
  // Centres against the screen. For example, with a screen 1920 wide and a window 801 wide, 1119 /
  // 2 = 559.5 rounds to 560.
  const std::int32_t x = RoundHalfEven((screen.cx - rect.Width()) / 2.0);
  const std::int32_t y = RoundHalfEven((screen.cy - rect.Height()) / 2.0);
  ops_.SetWindowPos(page, 0, x, y, 0, 0, kSwpNoSizeFrameChangedShow);
  // The strip's parent is repainted where the page used to sit.
  if (owner) ops_.RedrawWindow(owner->hParent(), kRdwInvalidateInternalPaint);
  return false;
}

std::shared_ptr<CTabItem> CTabItems::Item(const IndexArg& index) const {
  if (const std::u16string* key = std::get_if<std::u16string>(&index)) {
    const std::int32_t pos = PositionOfKey(*key);
    // An unknown key raises error 5, whereas a bad number or an out-of-range position only returns
    // null.
    if (pos < 0) Raise(kErrUnknownKey, "Invalid procedure call or argument");
    return items_[static_cast<std::size_t>(pos)];
  }
  double value = 0;
  if (!NumericIndex(index, value)) return nullptr;
  const double n = std::nearbyint(value);
  if (n < 0 || n > Count() - 1) return nullptr;
  return items_[static_cast<std::size_t>(n)];
}

// Without a strip there is no selection (-1), and SetSelected does nothing.
std::int32_t CTabItems::Selected() const { return owner_ ? owner_->Selected() : -1; }

void CTabItems::SetSelected(std::int32_t index) {
  if (owner_) owner_->SetSelected(index);
}

}  // namespace ctl
