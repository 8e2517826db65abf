#pragma once
// Fonts and text measurement for the built-in browser (GDI).
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "handles.h"
#include "platform/browser/core/page_layout.h"

namespace zuvo::browser {

class GdiFonts : public ITextMetrics {
 public:
  GdiFonts();
  ~GdiFonts();
  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;
  int TextWidth(std::u16string_view text, const TextStyle& style) override;
  int LineHeight(const TextStyle& style) override;
  HFONT Font(const TextStyle& style);
  HFONT Font(int size, bool bold, const wchar_t* face);
  HDC MeasureDc() const { return dc_.get(); }

 private:
  using Key = std::tuple<int, bool, bool, bool, bool>;
  UniqueMemoryDc dc_;
  std::map<Key, UniqueFont> fonts_;
  std::map<std::tuple<int, bool, std::wstring>, UniqueFont> namedFonts_;
  std::map<Key, int> lineHeights_;
  // Widths of short runs (single ideographs, common words) per font: GDI
  // measuring dominates layout time otherwise.
  std::map<Key, std::unordered_map<std::u16string, int>> widthCache_;
  HFONT selected_ = nullptr;
  HGDIOBJ original_ = nullptr;
};


}  // namespace zuvo::browser
