#pragma once
// TFrmSetup: the wizard's fixed frame. It builds the ten pages, moves over
// the enabled ones, gives its three buttons their state per page, paints the
// remembered page picture behind the strip and decides every close request.
#include <windows.h>

#include <exception>
#include <memory>
#include <vector>

#include "setup/wizard/win32/base_page.h"
#include "setup/wizard/win32/wizard_context.h"
#include "setup/wizard/wizard_pages.h"

namespace zuvo::setup {

inline constexpr int kFrameClientWidth = 511;
inline constexpr int kFrameClientHeight = 335;

// Control ids of the frame.
inline constexpr int kIdPrevious = 101;
inline constexpr int kIdNext = 102;
inline constexpr int kIdCancel = 103;
inline constexpr int kIdAuthorLink = 104;

class TFrmSetup {
 public:
  enum class Outcome { kFinished, kFailed, kCancelled };

  explicit TFrmSetup(WizardContext& ctx, HWND owner = nullptr);
  ~TFrmSetup();
  TFrmSetup(const TFrmSetup&) = delete;
  TFrmSetup& operator=(const TFrmSetup&) = delete;

  // Shows the frame on the welcome page and runs its modal loop.
  Outcome ShowModal();
  HWND Hwnd() const { return hwnd_; }

  void PagePaint(const std::shared_ptr<const PagePicture>& picture);
  // While a handler pumps (the folder search, the browser check) the three
  // buttons are held and a close request waits until it ends.
  void SetBusy(bool busy);
  // The hourglass over the whole frame while a long search runs: every
  // WM_SETCURSOR of the frame's windows answers with it, so a mouse move
  // during the search's message pumping does not bring the arrow back.
  void SetWaitCursor(bool wait);
  // The engine's error after a failed install (null otherwise).
  std::exception_ptr InstallError() const { return installError_; }
  void SetInstallError(std::exception_ptr error) { installError_ = std::move(error); }

  TfrmBasePage* Page(int index) const { return pages_[index].get(); }
  int CurrentIndex() const { return navigator_.Current(); }
  int Tag() const { return tag_; }

 private:
  template <typename T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void CreatePages();
  void ShowAuthorLink();
  void GotoPage(int index);
  void ApplyButtons(const GotoPagePlan& plan);
  void ShowOnly(int index);
  void ShowFailurePage();
  void NextClick();
  void PreviousClick();
  void CloseRequest();
  void RestoreFocus();
  void FocusDefaultButton();
  void Paint();

  WizardContext& ctx_;
  HWND owner_;
  HWND hwnd_ = nullptr;
  HWND parent_ = nullptr;  // p_Parent
  HWND back_ = nullptr, next_ = nullptr, cancel_ = nullptr, authorLink_ = nullptr;
  std::vector<TPAGE_CHILD_FORM_DATA> pageList_;
  std::vector<std::unique_ptr<TfrmBasePage>> pages_;
  PageNavigator navigator_{pageList_};
  int tag_ = kTagAsk;
  bool ended_ = false;
  Outcome outcome_ = Outcome::kCancelled;
  int busy_ = 0;
  bool closePending_ = false;
  HWND focusBeforeBusy_ = nullptr;
  bool buttonsHeld_[3] = {};
  int waitCursor_ = 0;
  std::exception_ptr installError_;
  std::shared_ptr<const PagePicture> remembered_;
  std::wstring authorSite_;
};

}  // namespace zuvo::setup
