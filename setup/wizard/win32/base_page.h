#pragma once
// TfrmBasePage: one page of the wizard, a child window of the frame's page
// panel. It owns its picture, localises its labels through their text ids,
// and has the two steps InitPage (once, at build) and ShowPage (each entry).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "setup/wizard/win32/page_picture.h"
#include "setup/wizard/win32/wizard_context.h"
#include "setup/wizard/wizard_pages.h"

namespace zuvo::browser {
class IBrowserView;
}

namespace zuvo::setup {

class TFrmSetup;

inline constexpr int kPageWidth = 511;
inline constexpr int kPageHeight = 296;

class TfrmBasePage {
 public:
  TfrmBasePage(TFrmSetup& frame, WizardContext& ctx, PageKind kind) : frame_(frame), ctx_(ctx), kind_(kind) {}
  virtual ~TfrmBasePage();
  TfrmBasePage(const TfrmBasePage&) = delete;
  TfrmBasePage& operator=(const TfrmBasePage&) = delete;

  // Makes the window and its controls, then InitPage.
  void Build(HWND parent);
  HWND Hwnd() const { return hwnd_; }
  PageKind Kind() const { return kind_; }

  virtual void InitPage();
  virtual void ShowPage();
  // Next asks the page first (the folder checks); false keeps it shown.
  virtual bool CanGoNext() { return true; }
  // The browser view of a document page once it is made (null elsewhere).
  virtual const browser::IBrowserView* DocumentView() const { return nullptr; }

  // The picture file; a missing or undecodable one keeps the picture as it was.
  // It is read and decoded when the page first needs it (its first paint), so
  // building the ten pages decodes no picture a user may never see.
  void SetBgFile(const std::u16string& file);
  const std::shared_ptr<const PagePicture>& Picture();

 protected:
  virtual void CreateControls() = 0;
  virtual void OnCommand(int id, int code, HWND control) {}
  virtual LRESULT OnNotify(NMHDR* header) { return 0; }
  virtual void OnTimer(UINT_PTR id) {}

  // A label with its text id (empty: none) and design text.
  HWND AddLabel(int id, int x, int y, int width, int height, std::u16string_view hint, std::u16string_view design,
                unsigned style = 0);
  // A label showing a value the page sets (sizes, percentage, current item):
  // no text id, and not hidden for starting empty.
  HWND AddValueLabel(int id, int x, int y, int width, int height, unsigned style = 0);
  // A label's text through GetText of its id with the current text as default.
  void LocalizeControl(HWND label);
  std::u16string Setting(std::u16string_view key) const { return ctx_.script->GetValue(PageCaption(kind_), key); }
  bool SettingYes(std::u16string_view key) const { return ctx_.script->IsYes(PageCaption(kind_), key); }

  TFrmSetup& frame_;
  WizardContext& ctx_;

 private:
  template <typename T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Paint();

  PageKind kind_;
  HWND hwnd_ = nullptr;
  std::shared_ptr<const PagePicture> picture_;
  std::vector<std::u16string> pendingFiles_;  // set but not yet loaded, in order
  bool painted_ = false;
  struct LabelRecord {
    HWND hwnd;
    std::u16string hint;
  };
  std::vector<LabelRecord> labels_;
};

}  // namespace zuvo::setup
