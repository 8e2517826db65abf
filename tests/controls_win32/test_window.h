#pragma once
// A plain top-level test window that counts the messages it receives.
#include <windows.h>

#include <map>

namespace ctl::test {

class TestWindow {
 public:
  explicit TestWindow(bool visible = true, int x = 100, int y = 100, int w = 400, int h = 300, DWORD style = WS_POPUP);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  int Count(UINT msg) const {
    auto it = counts_.find(msg);
    return it == counts_.end() ? 0 : it->second;
  }
  void Reset() { counts_.clear(); }
  // What the window's own procedure answers for WM_USER + n: 1000 + n.
  static constexpr LRESULT kOwnAnswer = 1000;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
  std::map<UINT, int> counts_;
};

// Runs the message loop for about `ms` milliseconds.
void Pump(int ms);

}  // namespace ctl::test
