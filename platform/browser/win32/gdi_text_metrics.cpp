/*
 * Creates GDI fonts on demand and measures text with them on one memory DC, serving layout through
 * ITextMetrics. Fonts are cached in maps keyed by style fields, or by size, weight and face.
 * TextWidth and LineHeight fetch the style's font and select it into the measuring DC only when it
 * differs from the last one selected. Their results are cached per style key. The first object
 * replaced in the DC is kept so the destructor can select it back before the font maps release
 * their handles.
 */
#include "platform/browser/win32/gdi_text_metrics.h"

#include <string>

#include "cjk_font.h"

namespace zuvo::browser {

GdiFonts::GdiFonts() : dc_(::CreateCompatibleDC(nullptr)) {}

GdiFonts::~GdiFonts() {
  if (original_) ::SelectObject(dc_.get(), original_);  // fonts are freed after this
}

HFONT GdiFonts::Font(const TextStyle& style) {
  // Size, bold, italic, underline and monospace form the cache key, so styles that agree on all
  // five share one HFONT.
  Key key{style.size, style.bold, style.italic, style.underline, style.monospace};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const wchar_t* face = style.monospace ? L"Courier New" : CjkFontFace();
  // A negative height asks GDI for that character height rather than cell height, in logical
  // units.
  HFONT font = ::CreateFontW(-style.size, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic, style.underline, 0,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face);
  return fonts_.emplace(key, UniqueFont(font)).first->second.get();
}

HFONT GdiFonts::Font(int size, bool bold, const wchar_t* face) {
  auto key = std::make_tuple(size, bold, std::wstring(face));
  auto it = namedFonts_.find(key);
  if (it != namedFonts_.end()) return it->second.get();
  HFONT font = ::CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  return namedFonts_.emplace(key, UniqueFont(font)).first->second.get();
}

int GdiFonts::TextWidth(std::u16string_view text, const TextStyle& style) {
  if (text.empty()) return 0;
  Key key{style.size, style.bold, style.italic, style.underline, style.monospace};
  constexpr std::size_t kCachedLength = 12;
  std::unordered_map<std::u16string, int>* cache = nullptr;
  // Runs of at most 12 UTF-16 units are cached per style: a 5-unit word is measured once, a
  // 13-unit run every time.
  if (text.size() <= kCachedLength) {
    cache = &widthCache_[key];
    auto hit = cache->find(std::u16string(text));
    if (hit != cache->end()) return hit->second;
  }
  HFONT font = Font(style);
  if (font != selected_) {  // the measuring DC keeps the last font selected
    HGDIOBJ previous = ::SelectObject(dc_.get(), font);
    // Only the first replaced object is remembered, since later replacements are fonts from
    // fonts_.
    if (!original_) original_ = previous;
    selected_ = font;
  }
  SIZE size{};
  ::GetTextExtentPoint32W(dc_.get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
  // Each style's map stops growing at 50000 entries; longer-lived pages then measure uncached
  // words each time.
  if (cache && cache->size() < 50000) cache->emplace(std::u16string(text), size.cx);
  return size.cx;
}

int GdiFonts::LineHeight(const TextStyle& style) {
  Key key{style.size, style.bold, style.italic, style.underline, style.monospace};
  auto it = lineHeights_.find(key);
  if (it != lineHeights_.end()) return it->second;
  HFONT font = Font(style);
  if (font != selected_) {
    HGDIOBJ previous = ::SelectObject(dc_.get(), font);
    if (!original_) original_ = previous;
    selected_ = font;
  }
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc_.get(), &metrics);
  // Example: tmHeight 16 and tmExternalLeading 2 give a line height of 20.
  int height = metrics.tmHeight + metrics.tmExternalLeading + 2;
  lineHeights_[key] = height;
  return height;
}

}  // namespace zuvo::browser
