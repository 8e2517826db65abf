#pragma once
// The tab strip's model: the page interface ITabForm, the strip's back
// interface IuTab, one tab (CTabItem) and the ordered keyed list (CTabItems).
//
// Ownership: the strip owns its CTabItems; the list holds shared_ptr items;
// a page holds a shared_ptr to its item and a plain IuTab reference. An item
// refers to its page without owning it and unloads it at most once (on
// Remove(..., true), Clear, or its own destruction while it still holds the
// page). Window calls go through IWindowOps so the model runs in native tests.
//
// Errors are zuvo::AppException with source "CTabItems": 5 for an index that
// is no number and for an unknown key, 9 for a position out of range, 457
// for a key already in the list.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "controls/core/event.h"
#include "controls/core/geometry.h"
#include "controls/core/library_variant.h"

namespace ctl {

class IuTab;
class CTabItem;
class CTabItems;

inline constexpr std::uint32_t kErrInvalidArgument = 5;
inline constexpr std::uint32_t kErrOutOfRange = 9;
inline constexpr std::uint32_t kErrDuplicateKey = 457;
inline constexpr std::uint32_t kErrUnknownKey = 5;

// Implemented by every page form that lives in a tab.
class ITabForm {
 public:
  virtual WindowHandle hWnd() const = 0;
  // Hands the page its strip and its item; may be called again with the same
  // two, which must change nothing.
  virtual void Initialize(IuTab& implement, const std::shared_ptr<CTabItem>& item) = 0;
  // "Unload the form": close and destroy the page. Called at most once per
  // item. The page drops its item and strip references here. It must not
  // destroy the strip.
  virtual void Unload() = 0;

 protected:
  ~ITabForm() = default;
};

// missing | number | text | page | item: the index and key arguments.
using IndexArg = std::variant<std::monostate, double, std::int32_t, std::u16string, ITabForm*, CTabItem*>;

// The control object that IuTab::Control answers.
class IControl {
 public:
  virtual WindowHandle hWnd() const = 0;

 protected:
  ~IControl() = default;
};

// Implemented by the tab strip; the list and its items call back through it.
class IuTab {
 public:
  virtual void Add(const std::u16string& caption, ITabForm& form, const IndexArg& key, const IndexArg& index) = 0;
  virtual bool BeforeRemove(std::int32_t index) = 0;
  virtual void Remove(std::int32_t index) = 0;
  virtual void Clear() = 0;
  virtual void Redraw(bool update) = 0;
  virtual void ChangeForm(CTabItem& item, ITabForm& form) = 0;
  virtual std::int32_t Selected() const = 0;
  virtual void SetSelected(std::int32_t index) = 0;
  virtual CTabItems& TabItems() = 0;
  virtual WindowHandle hWnd() const = 0;
  virtual WindowHandle hParent() const = 0;
  virtual IControl* Control() = 0;

 protected:
  ~IuTab() = default;
};

// The few window calls the list makes (fakes in tests).
class IWindowOps {
 public:
  virtual ~IWindowOps() = default;
  virtual std::int32_t GetStyle(WindowHandle w) = 0;
  virtual void SetStyle(WindowHandle w, std::int32_t style) = 0;
  virtual void SetParent(WindowHandle child, WindowHandle parent) = 0;
  virtual Size ScreenSize() = 0;
  virtual Edges WindowRect(WindowHandle w) = 0;
  virtual void SetWindowPos(WindowHandle w, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                            std::int32_t cx, std::int32_t cy, std::uint32_t flags) = 0;
  virtual void RedrawWindow(WindowHandle w, std::uint32_t flags) = 0;
  virtual void SetActiveWindow(WindowHandle w) = 0;
};

class CTabItem : public std::enable_shared_from_this<CTabItem> {
 public:
  CTabItem() = default;
  CTabItem(const CTabItem&) = delete;
  CTabItem& operator=(const CTabItem&) = delete;
  ~CTabItem();

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(const std::u16string& caption);  // repaints the strip
  ITabForm* Form() const { return form_; }
  // Stores the page, calls its Initialize and tells the strip (ChangeForm).
  // The page held before is neither unloaded nor detached.
  void SetForm(ITabForm& form);
  bool HideButton() const { return hideButton_; }
  void SetHideButton(bool hide);  // repaints the strip
  bool LockSize() const { return lockSize_; }
  void SetLockSize(bool lock);  // repaints the strip
  std::int32_t Left() const { return left_; }
  std::int32_t Width() const { return width_; }
  const std::any& ItemData() const { return itemData_; }
  void SetItemData(std::any data) { itemData_ = std::move(data); }

  // Library-internal: the strip's layout and the list.
  void SetLeft(std::int32_t left) { left_ = left; }
  void SetWidth(std::int32_t width) { width_ = width; }
  std::int32_t SavedStyle() const { return savedStyle_; }
  void SetSavedStyle(std::int32_t style) { savedStyle_ = style; }
  IuTab* Owner() const { return owner_; }
  void SetOwner(IuTab* owner) { owner_ = owner; }
  // Unloads the page once and forgets it.
  void UnloadForm();
  // A page that goes away by itself calls this first, so the item never
  // unloads it again.
  void ForgetForm() { form_ = nullptr; }

 private:
  std::u16string caption_;
  ITabForm* form_ = nullptr;
  std::int32_t savedStyle_ = 0;
  bool hideButton_ = false;
  IuTab* owner_ = nullptr;
  std::int32_t left_ = 0;
  std::int32_t width_ = 0;
  bool lockSize_ = false;
  std::any itemData_;
};

class CTabItems {
 public:
  CTabItems(IWindowOps& ops, LibraryVariant variant);
  CTabItems(const CTabItems&) = delete;
  CTabItems& operator=(const CTabItems&) = delete;

  // Appends (index missing or Count) or inserts at the index. Raises error 5
  // (index no number), 9 (out of range) or 457 (duplicate key) before any
  // side effect. Returns true.
  bool Add(const std::u16string& caption, ITabForm& form, const IndexArg& key = {}, const IndexArg& index = {});
  // Asks the strip (BeforeRemove); false when refused or not found. With
  // unload, the page is unloaded after the strip was told.
  bool Remove(const IndexArg& index, bool unload = false);
  // Unloads every page once and empties the list without telling the strip
  // (hosts clear only while closing). Returns false.
  bool Clear();
  // Position or -1; never raises. Text is always a key.
  std::int32_t FindItem(const IndexArg& index) const;
  // Pops a page out as a centred top-level window. Does nothing when the
  // strip refuses the removal. Returns false.
  bool ReleaseForm(const IndexArg& index);
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // Text: the item under that key (error 5 when unknown); else the item at
  // that position, or null.
  std::shared_ptr<CTabItem> Item(const IndexArg& index) const;
  std::int32_t Selected() const;
  void SetSelected(std::int32_t index);

  // Library-internal.
  void SetOwner(IuTab* owner) { owner_ = owner; }
  IuTab* Owner() const { return owner_; }
  const std::vector<std::shared_ptr<CTabItem>>& Items() const { return items_; }

 private:
  std::int32_t PositionOfKey(const std::u16string& key) const;
  IWindowOps& ops_;
  LibraryVariant variant_;
  IuTab* owner_ = nullptr;
  Liveness alive_;  // the strip that owns us may go inside BeforeRemove
  std::vector<std::shared_ptr<CTabItem>> items_;
  std::vector<std::u16string> keys_;  // parallel to items_, case-folded, empty = none
};

// "2", " 2.5 ", "-1e0": the text read as a number, as the index rules do.
bool ParseNumber(const std::u16string& text, double& value);

}  // namespace ctl
