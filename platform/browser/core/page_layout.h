#pragma once
// Layout of the simple page model: block text, headings, paragraphs, line
// breaks, lists, links, images, tables as rows of cells, frames inline, and
// the key-help icons. Text is measured through ITextMetrics so the layout
// is the same code natively (tests, benchmark) and under Win32 (GDI).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/browser/core/dom.h"

namespace zuvo::browser {

struct TextStyle {
  int size = 14;  // pixel height of the font
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool monospace = false;
  std::uint32_t color = 0;  // 0x00BBGGRR
  bool operator==(const TextStyle&) const = default;
};

class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  virtual int TextWidth(std::u16string_view text, const TextStyle& style) = 0;
  virtual int LineHeight(const TextStyle& style) = 0;
};

enum class BoxKind { kText, kImage, kKeyIcon, kKeyCap, kBullet, kRule, kFrameBorder };

struct LayoutBox {
  BoxKind kind = BoxKind::kText;
  int x = 0, y = 0, width = 0, height = 0;
  std::u16string text;  // text, bullet, key cap label
  TextStyle style;
  int linkIndex = -1;
  std::u16string url;  // image source, resolved
  int spriteX = 0, spriteY = 0;
};

struct PageLayout {
  std::vector<LayoutBox> boxes;
  int width = 0;
  int height = 0;
  // -1 when no link is at the point (page coordinates).
  int LinkAt(int x, int y) const;
};

struct LayoutInput {
  const Document* document = nullptr;
  // Documents of first-level frames, by frame index (may hold nullptr).
  std::vector<const Document*> frames;
  // Anchor element -> link number (the order of BrowserSession::Links).
  const std::unordered_map<const Node*, int>* linkIndex = nullptr;
  // Pixel size of a loaded image; nullopt while unknown.
  std::function<std::optional<std::pair<int, int>>(const std::u16string& url)> imageSize;
  ITextMetrics* metrics = nullptr;
  int width = 800;
};

PageLayout LayoutPage(const LayoutInput& input);

}  // namespace zuvo::browser
