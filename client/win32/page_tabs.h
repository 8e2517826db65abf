#pragma once
// The main window's tab strip: keyed tabs, each showing one page window in
// the page container. The strip paints no background of its own: the owner
// draws it (the logo strip). Tabs marked closable carry a close cross.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zuvo::client {

class PageTabs {
 public:
  struct Item {
    std::wstring caption;
    std::wstring key;  // game tabs are keyed by the game's name
    HWND page = nullptr;
    bool closable = false;
  };

  [[nodiscard]] bool Create(HWND parent, const RECT& stripRect, HWND container);
  HWND Window() const { return hwnd_; }
  int Add(const std::wstring& caption, const std::wstring& key, HWND page, bool closable);
  void Remove(int index);  // the page window is destroyed
  int Count() const { return static_cast<int>(items_.size()); }
  int Selected() const { return selected_; }
  void Select(int index);
  int FindKey(const std::wstring& key) const;
  const Item& At(int index) const { return items_.at(index); }
  void SetCaption(int index, const std::wstring& caption);

  std::function<void(HDC dc, int width, int height)> drawBackground;  // OnDrawBackground
  std::function<void(int index, int x, int y)> onMouseDown;           // index -1: no tab under the mouse

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  RECT TabRect(int index) const;
  RECT CloseRect(int index) const;
  int HitTab(int x, int y) const;
  void Paint(HDC dc);
  void LayoutPage(HWND page) const;

  HWND hwnd_ = nullptr;
  HWND container_ = nullptr;
  std::vector<Item> items_;
  int selected_ = -1;
};

}  // namespace zuvo::client
