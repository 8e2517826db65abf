/*
 * FakeWindowOps records each window call's name and returns a fixed style, screen size and window
 * rectangle. FakePage and FakeStrip write into one shared Journal, so a test sees page lifecycle
 * and strip calls in a single order. FakeStrip owns a real CTabItems built on the given window ops
 * and registers itself as its owner, so the model under test calls back into this fake strip.
 */
#pragma once
// Recording fakes for the tab model's window calls, its strip and its pages.
#include <string>
#include <vector>

#include "controls/core/tab_items.h"

namespace ctl::test {

struct FakeWindowOps : IWindowOps {
  std::vector<std::string> calls;
  // GetStyle returns this until a test assigns it; SetStyle records only lastStyle and does not
  // change it.
  std::int32_t style = 0x00CF0000;
  Size screen{1024, 768};
  Edges rect{0, 0, 301, 200};
  std::int32_t lastStyle = 0;
  Point lastPos;
  std::uint32_t lastFlags = 0;
  std::int32_t GetStyle(WindowHandle) override { calls.push_back("GetStyle"); return style; }
  void SetStyle(WindowHandle, std::int32_t s) override { calls.push_back("SetStyle"); lastStyle = s; }
  // The parent handle is part of the logged name, so a test can check which parent was set.
  void SetParent(WindowHandle, WindowHandle p) override { calls.push_back("SetParent " + std::to_string(p)); }
  // ScreenSize and WindowRect return fixed values and are not logged.
  Size ScreenSize() override { return screen; }
  Edges WindowRect(WindowHandle) override { return rect; }
  void SetWindowPos(WindowHandle, WindowHandle, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                    std::uint32_t flags) override {
    calls.push_back("SetWindowPos");
    lastPos = {x, y};
    lastFlags = flags;
  }
  void RedrawWindow(WindowHandle, std::uint32_t) override { calls.push_back("RedrawWindow"); }
  void SetActiveWindow(WindowHandle) override { calls.push_back("SetActiveWindow"); }
};

struct Journal {
  std::vector<std::string> lines;
  void Log(std::string s) { lines.push_back(std::move(s)); }
  // Counts only lines equal to s.
  std::size_t Count(const std::string& s) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += (l == s) ? 1 : 0;
    return n;
  }
};

struct FakePage : ITabForm {
  FakePage(Journal& j, std::string name, WindowHandle h) : journal(j), name(std::move(name)), handle(h) {}
  Journal& journal;
  std::string name;
  WindowHandle handle;
  // Held from Initialize until Unload resets it; unloads counts every Unload call.
  std::shared_ptr<CTabItem> item;
  int unloads = 0;
  WindowHandle hWnd() const override { return handle; }
  void Initialize(IuTab&, const std::shared_ptr<CTabItem>& i) override {
    journal.Log("Initialize " + name);
    item = i;
  }
  void Unload() override {
    ++unloads;
    journal.Log("Unload " + name);
    item.reset();
  }
};

struct FakeStrip : IuTab, IControl {
  // items is declared after journal, so journal is bound first; SetOwner runs in the body once the
  // strip exists.
  explicit FakeStrip(Journal& j, IWindowOps& ops) : journal(j), items(ops, kClientVariant) { items.SetOwner(this); }
  Journal& journal;
  CTabItems items;
  bool allowRemove = true;
  std::int32_t selected = -1;
  void Add(const std::u16string&, ITabForm&, const IndexArg&, const IndexArg&) override { journal.Log("strip.Add"); }
  // A test clears allowRemove to have the strip refuse a removal.
  bool BeforeRemove(std::int32_t i) override {
    journal.Log("strip.BeforeRemove " + std::to_string(i));
    return allowRemove;
  }
  void Remove(std::int32_t i) override { journal.Log("strip.Remove " + std::to_string(i)); }
  void Clear() override { journal.Log("strip.Clear"); }
  void Redraw(bool) override { journal.Log("strip.Redraw"); }
  void ChangeForm(CTabItem&, ITabForm&) override { journal.Log("strip.ChangeForm"); }
  std::int32_t Selected() const override { return selected; }
  void SetSelected(std::int32_t i) override { selected = i; }
  CTabItems& TabItems() override { return items; }
  // Fixed handles, 77 for the strip and 78 for its parent, that tests can look for in logged
  // calls.
  WindowHandle hWnd() const override { return 77; }
  WindowHandle hParent() const override { return 78; }
  IControl* Control() override { return this; }
};

}  // namespace ctl::test
