// winspool.h maps SetForm to SetFormW; the tab item's member is meant, so
// the macro goes before the control headers declare it.
#include <windows.h>
#undef SetForm

#include "client/win32/windows/page_tabs.h"
#include "common/win32/quick_close.h"

#include "controls/core/property_bag.h"
#include "wide.h"
#include "zuvo/app_error.h"

namespace zuvo::client {

// A page window as the strip's tab form.
class PageTabs::PageForm final : public ctl::ITabForm {
 public:
  explicit PageForm(HWND page) : page_(page) {}
  ~PageForm() {
    if (item_ && item_->Form() == this) item_->ForgetForm();
  }
  ctl::WindowHandle hWnd() const override { return reinterpret_cast<ctl::WindowHandle>(page_); }
  void Initialize(ctl::IuTab& implement, const std::shared_ptr<ctl::CTabItem>& item) override {
    strip_ = &implement;
    item_ = item;
  }
  void Unload() override {
    item_.reset();
    strip_ = nullptr;
    if (page_ && ::IsWindow(page_)) {
      HWND h = page_;
      page_ = nullptr;
      DestroyTopLevelNow(h);  // a popped-out page is a window of its own
    }
  }
  HWND Page() const { return page_; }

 private:
  HWND page_;
  ctl::IuTab* strip_ = nullptr;
  std::shared_ptr<ctl::CTabItem> item_;
};

PageTabs::PageTabs() = default;

PageTabs::~PageTabs() {
  strip_.reset();
  forms_.clear();
}

bool PageTabs::Create(HWND parent, const RECT& r, HWND container) {
  // The logo's word mark fills the strip's first 130 pixels; the tabs follow it.
  ctl::PropertyBag props{{"TabStyle", std::int32_t{0}}, {"TabLeftSize", std::int32_t{130}}, {"TabRightSize", std::int32_t{0}}};
  strip_ = ctl::uTab::Create(parent, r.left, r.top, r.right - r.left, &props);
  if (!strip_) return false;
  strip_->SethContainerWnd(container);
  strip_->LockReDraw(true);
  strip_->OnDrawBackground.connect([this](HDC dc, std::int32_t w, std::int32_t h, bool& cancel) {
    if (!drawBackground) return;
    cancel = true;
    drawBackground(dc, w, h);
  });
  strip_->OnMouseRada.connect([this](std::int32_t index, std::int16_t button, std::int16_t, float x, float y) {
    if (onMouseDown && button == 1) onMouseDown(index, static_cast<int>(x), static_cast<int>(y));
  });
  return true;
}

HWND PageTabs::Window() const { return strip_ ? strip_->Handle() : nullptr; }

void PageTabs::Move(const RECT& r) {
  if (strip_) strip_->Move(r.left, r.top, r.right - r.left);
}

int PageTabs::Add(const std::wstring& caption, const std::wstring& key, HWND page, bool closable) {
  if (!strip_ || !page) return -1;
  // The strip shows a page by raising it over the others, which stay
  // visible. Only a page that clips its siblings is repainted when raised
  // and stays off the raised page when it paints itself; without that the
  // screen keeps the page left while the clicks go to the one selected.
  ::SetWindowLongPtrW(page, GWL_STYLE, ::GetWindowLongPtrW(page, GWL_STYLE) | WS_CLIPSIBLINGS);
  forms_.push_back(std::make_unique<PageForm>(page));
  return AddForm(caption, key, *forms_.back(), closable);
}

namespace {
// Pages overlap in the container; without this a page painting behind the
// selected one (e.g. when a closed page uncovers it) draws over it.
void ClipSiblings(ctl::ITabForm& form) {
  HWND page = reinterpret_cast<HWND>(form.hWnd());
  if (page) ::SetWindowLongPtrW(page, GWL_STYLE, ::GetWindowLongPtrW(page, GWL_STYLE) | WS_CLIPSIBLINGS);
}
}  // namespace

int PageTabs::AddForm(const std::wstring& caption, const std::wstring& key, ctl::ITabForm& form, bool closable) {
  if (!strip_) return -1;
  ClipSiblings(form);
  const std::u16string text = FromWide(caption);
  try {
    if (key.empty() || FindKey(key) >= 0) strip_->TabItems().Add(text, form);
    else strip_->TabItems().Add(text, form, ctl::IndexArg(FromWide(key)));
  } catch (const AppException&) {
    return -1;
  }
  const int index = Count() - 1;
  if (auto item = strip_->TabItems().Item(std::int32_t{index})) {
    item->SetHideButton(!closable);
    item->SetLockSize(!closable);
  }
  return index;
}

void PageTabs::Remove(int index) {
  if (!strip_ || index < 0 || index >= Count()) return;
  (void)strip_->TabItems().Remove(ctl::IndexArg(std::int32_t{index}), true);
}

void PageTabs::ReplaceForm(int index, ctl::ITabForm& form) {
  if (!strip_ || index < 0 || index >= Count()) return;
  ClipSiblings(form);
  if (auto item = strip_->TabItems().Item(std::int32_t{index})) item->SetForm(form);
}

void PageTabs::ReleaseForm(int index) {
  if (!strip_ || index < 0 || index >= Count()) return;
  (void)strip_->TabItems().ReleaseForm(ctl::IndexArg(std::int32_t{index}));
}

int PageTabs::IndexOfForm(ctl::ITabForm& form) const {
  if (!strip_) return -1;
  return strip_->TabItems().FindItem(ctl::IndexArg(&form));
}

int PageTabs::Count() const { return strip_ ? strip_->TabItems().Count() : 0; }
int PageTabs::Selected() const { return strip_ ? strip_->Selected() : -1; }

void PageTabs::Select(int index) {
  if (strip_ && index >= 0 && index < Count()) strip_->SetSelected(index);
}

int PageTabs::FindKey(const std::wstring& key) const {
  if (!strip_ || key.empty()) return -1;
  return strip_->TabItems().FindItem(ctl::IndexArg(FromWide(key)));
}

void PageTabs::FinishLoading() {
  if (strip_) strip_->LockReDraw(false);
}

}  // namespace zuvo::client
