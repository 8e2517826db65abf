#pragma once
// Borderless forms: edge and corner resizing with a dotted outline,
// maximise/restore within the work area, a re-fit on settings changes and a
// close notice (cSetStyle), fed by cFormSubclass, which hands every message
// of the form to it before the form's own procedure.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/core/edge_resize.h"
#include "controls/core/event.h"
#include "controls/core/message_table.h"

namespace ctl {

class cFormSubclass {
 public:
  cFormSubclass() = default;
  cFormSubclass(const cFormSubclass&) = delete;
  cFormSubclass& operator=(const cFormSubclass&) = delete;
  ~cFormSubclass();

  // MsgCome(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam)
  Event<bool, bool&, LRESULT&, HWND&, UINT&, WPARAM&, LPARAM&> MsgCome;

  // Subclasses the window with every message before its procedure. True.
  bool AddWindowMsgs(HWND hwnd);
  // Changes nothing (the subclass ends with the object). False.
  bool DeleteWindowMsg(HWND hwnd) { (void)hwnd; return false; }

  struct Record;

 private:
  static LRESULT CALLBACK Forwarder(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  std::vector<std::shared_ptr<Record>> records_;
};

class cSetStyle : private IResizeSurface {
 public:
  cSetStyle();
  ~cSetStyle() override;

  Event<> CloseClick;
  Event<> SettingChange;
  Event<std::int32_t> MouseSize;

  // Style word 0xA0000 (plus WS_VISIBLE, WS_CLIPCHILDREN and
  // WS_CLIPSIBLINGS when the form has them) and subclassing.
  void SetWindowStyle(HWND hwnd);
  // Toggles maximised (the work area) / restored (the saved rectangle).
  bool CallWindowStateChange();
  bool Maximised() const { return maximised_; }
  HWND Window() const { return hwnd_; }
  // Smallest size a resize may leave (default: SM_CXMINTRACK x SM_CYMINTRACK).
  void SetMinimumSize(Size s) { resize_.SetMinSize(s); }
  // Work area used for maximising; tests may replace it.
  std::function<Edges()> workArea;

 private:
  void OnMessage(bool before, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void BeginOutline() override;
  void DrawOutline(const Edges& r) override;
  void EndOutline() override;
  void MoveWindowTo(const Edges& r) override;
  Edges CurrentWindowRect() const;

  std::unique_ptr<cFormSubclass> subclass_;
  HWND hwnd_ = nullptr;
  HDC screenDc_ = nullptr;
  bool maximised_ = false;
  Edges restoreTwips_;  // left, top, right, bottom in twips
  ResizeMachine resize_;
  Liveness alive_;
};

// ModGetTaskbarHei: the height in twips of what lies below the work area.
std::int16_t GetTaskbarHeight();

}  // namespace ctl
