#pragma once
// WebURL: the game page in one tab of the player. Picture1 fills the page and
// frames the browser view, which sits 2 px beyond each of its edges. The page
// keeps its tab's caption equal to the title of the page it shows.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/core/tab_items.h"
#include "platform/browser/browser_view.h"
#include "player/core/open_game_tab.h"

namespace zuvo::player {

class WebURL final : public ctl::ITabForm, public IGamePage, private zuvo::browser::IBrowserEvents {
 public:
  // Makes the browser view of a page (tests put their own in its place).
  using ViewFactory =
      std::function<std::unique_ptr<zuvo::browser::IBrowserView>(HWND, const zuvo::browser::BrowserViewOptions&)>;
  // Creates the (hidden) page; its load starts the navigation to homePage.
  // nullptr, with a line in the event log, when its window or its browser
  // view cannot be made (e.g. when the process runs out of window handles).
  static std::unique_ptr<WebURL> Create(const std::wstring& homePage, const ViewFactory& makeView = {});
  ~WebURL() override;

  // IGamePage
  ctl::ITabForm& TabForm() override { return *this; }
  void OpenUrl(const std::u16string& url) override;

  // ITabForm
  ctl::WindowHandle hWnd() const override { return reinterpret_cast<ctl::WindowHandle>(hwnd_); }
  void Initialize(ctl::IuTab& implement, const std::shared_ptr<ctl::CTabItem>& item) override;
  void Unload() override;

  bool Unloaded() const { return hwnd_ == nullptr; }
  HWND Picture1() const { return picture1_; }
  zuvo::browser::IBrowserView* View() const { return view_.get(); }

  // Window procedures of the page and of Picture1.
  static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  WebURL() = default;
  std::int32_t TabIndex() const;
  // IBrowserEvents
  void OnTitleChange(const std::wstring& title) override;
  void OnDocumentComplete(const std::wstring& url, int frameIndex) override;

  HWND hwnd_ = nullptr;
  HWND picture1_ = nullptr;
  std::unique_ptr<zuvo::browser::IBrowserView> view_;
  ctl::IuTab* owner_ = nullptr;
  std::shared_ptr<ctl::CTabItem> item_;
};

}  // namespace zuvo::player
