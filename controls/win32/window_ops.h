/*
 * Declares the Win32-backed IWindowOps, where each override is a one-call wrapper, and
 * DefaultWindowOps, which hands out one shared instance.
 */
#pragma once
// The real window calls behind CTabItems' IWindowOps.
#include "controls/core/tab_items.h"

namespace ctl {

class Win32WindowOps final : public IWindowOps {
 public:
  std::int32_t GetStyle(WindowHandle w) override;
  void SetStyle(WindowHandle w, std::int32_t style) override;
  void SetParent(WindowHandle child, WindowHandle parent) override;
  Size ScreenSize() override;
  Edges WindowRect(WindowHandle w) override;
  void SetWindowPos(WindowHandle w, WindowHandle insertAfter, std::int32_t x, std::int32_t y, std::int32_t cx,
                    std::int32_t cy, std::uint32_t flags) override;
  void RedrawWindow(WindowHandle w, std::uint32_t flags) override;
  void SetActiveWindow(WindowHandle w) override;
};

// Returns the same object on every call; callers must not delete it.
Win32WindowOps& DefaultWindowOps();

}  // namespace ctl
