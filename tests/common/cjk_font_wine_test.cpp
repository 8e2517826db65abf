// Chinese captions at the sizes the windows use must come from an outline
// font: a face with bitmap strikes (WenQuanYi Zen Hei) draws 12 px glyphs
// two-toned and broken. With font smoothing on, an outline glyph has grey
// edge pixels; a bitmap strike has none. Both ways the programs reach a CJK
// face are checked: CjkFontFace() by name, and the stock GUI font through
// the system's font links (the tab strip's way).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <set>

#include "cjk_font.h"
#include "dib.h"
#include "handles.h"

namespace zuvo {
namespace {

// Distinct grey levels of "最新推荐" drawn black on white in `font`.
std::size_t GreyLevels(HFONT font) {
  constexpr int kW = 96, kH = 24;
  void* bits = nullptr;
  UniqueBitmap dib(CreateTopDownDib32(kW, kH, &bits));
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  EXPECT_TRUE(dib && dc && bits);
  if (!dib || !dc || !bits) return 0;
  HGDIOBJ oldBitmap = ::SelectObject(dc.get(), dib.get());
  HGDIOBJ oldFont = ::SelectObject(dc.get(), font);
  RECT all{0, 0, kW, kH};
  ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SetTextColor(dc.get(), RGB(0, 0, 0));
  ::SetBkMode(dc.get(), TRANSPARENT);
  ::TextOutW(dc.get(), 2, 4, L"最新推荐", 4);
  ::GdiFlush();
  std::set<unsigned> levels;
  const auto* px = static_cast<const std::uint32_t*>(bits);
  for (int i = 0; i < kW * kH; ++i) levels.insert(px[i] & 0xFF);
  ::SelectObject(dc.get(), oldFont);
  ::SelectObject(dc.get(), oldBitmap);
  return levels.size();
}

TEST(CjkFont, TwelvePixelCaptionsComeFromAnOutlineFont) {
  UniqueFont named(::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, CjkFontFace()));
  LOGFONTW gui{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  gui.lfHeight = -12;
  gui.lfQuality = ANTIALIASED_QUALITY;
  UniqueFont linked(::CreateFontIndirectW(&gui));
  // Black, white and the greys between: many levels for outlines, two for a strike.
  EXPECT_GT(GreyLevels(named.get()), 8u) << "the face CjkFontFace() chose";
  EXPECT_GT(GreyLevels(linked.get()), 8u) << "the GUI font's linked CJK face";
}

}  // namespace
}  // namespace zuvo
