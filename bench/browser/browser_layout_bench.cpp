// Built-in browser: parse and layout of a 500 KB portal-style page against
// the raw parse alone. Prints both times (best of several runs) and the ratio.
// Native build: fixed-width metrics; win32 build (under Wine): GDI metrics,
// as the browser really measures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/browser/core/charset.h"
#include "platform/browser/core/page_document.h"
#include "platform/browser/core/page_layout.h"
#include "platform/browser/core/tree_builder.h"
#include "zuvo/utf.h"
#ifdef _WIN32
#include "platform/browser/win32/gdi_text_metrics.h"
#endif

using namespace zuvo::browser;

namespace {

// Width depends only on the code point, never on a font: a character at or above 0x2E80 counts as
// style.size pixels, any other as style.size / 2 (integer division). With size 12, "ab" plus one
// such character gives 6 + 6 + 12 = 24.
class FixedMetrics : public ITextMetrics {
 public:
  int TextWidth(std::u16string_view text, const TextStyle& style) override {
    int width = 0;
    for (char16_t c : text) width += c >= 0x2E80 ? style.size : style.size / 2;
    return width;
  }
  // Line height is the font size plus 4, so 12 px text lays out in 16 px lines.
  int LineHeight(const TextStyle& style) override { return style.size + 4; }
};

// A portal section page: headings, game lists with CALL_API links and
// thumbnails, paragraphs of mixed Chinese and Latin text, a table.
std::string PortalPage(std::size_t targetBytes) {
  // The charset in the meta tag matches the content type that main passes to both DecodePage and
  // BuildDocument.
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>找游戏 - 热门排行</title>"
      "<style>body{font-size:12px}</style></head><body>\n";
  int n = 0;
  // Size is checked only before each section, so the page overshoots targetBytes by up to one
  // section plus the closing tags.
  while (page.size() < targetBytes) {
    // The section id is the game counter at the section's start (0, 10, 20, ...), so each heading
    // and rank link differs.
    std::string id = std::to_string(n);
    page += "<h2>分类 " + id + "：动作 冒险 益智</h2>\n<ul class=\"list\">\n";
    // n counts games across all sections, so every list item, image and CALL_API argument carries
    // its own number.
    for (int i = 0; i < 10; ++i, ++n) {
      std::string g = std::to_string(n);
      page += "<li><img src=\"/jpgs/g" + g + ".jpg\" width=\"60\" height=\"45\">"
              "<a target=\"_blank\" href=\"javascript:CALL_API('FlashTable','游戏" + g + "|/jpgs/g" + g +
              ".jpg|/games/g" + g + ".swf|%3Cul%20class=%22game_keyboard%22%3E%3C/ul%3E')\">小游戏 " + g +
              "</a> <span>人气：" + std::to_string(n * 37 % 9973) + "</span></li>\n";
    }
    page += "</ul>\n<p>这是一段介绍文字，描述本分类下的游戏玩法与特色。Players move with the arrow keys &amp; "
            "jump with the space bar; 收集金币、躲避敌人、闯过关卡。<br>更新时间：2026-12-12 &nbsp; "
            "<a href=\"/tarnel/html/hot/rank" + id + ".htm\">更多&gt;&gt;</a></p>\n"
            "<table><tr><td>排名</td><td>名称</td><td>类型</td></tr><tr><td>1</td><td>游戏" + id +
            "</td><td>动作</td></tr></table>\n";
  }
  return page + "</body></html>\n";
}

template <typename F>
double BestMs(int runs, F&& body) {
  // Starts above any real time; with runs of 0 the result stays 1e30.
  double best = 1e30;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    body();
    auto end = std::chrono::steady_clock::now();
    // Keeps the fastest run as wall-clock milliseconds, so one slow run does not raise the figure.
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  return best;
}

std::string ReadFile(const char* path) {
  std::string bytes;
  if (FILE* file = std::fopen(path, "rb")) {
    char buffer[65536];
    // Reads in 64 KB blocks until fread returns 0; a file that cannot be opened yields an empty
    // string.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

}  // namespace

// browser_layout_bench [page.html]: a saved page (e.g. the portal's
// /tarnel/html/big.html) instead of the generated one.
int main(int argc, char** argv) {
  // The generated page aims at 500 * 1024 = 512,000 bytes and is never empty, so the empty check
  // below only fires for a file that is missing, unreadable or empty.
  const std::string bytes = argc > 1 ? ReadFile(argv[1]) : PortalPage(500 * 1024);
  if (bytes.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  // Decoded once, outside any timing, so the raw parse figure contains no decoding.
  const std::u16string text = DecodePage(bytes, "text/html; charset=utf-8").text;
#ifdef _WIN32
  GdiFonts metrics;
  const char* metricsName = "GDI";
#else
  FixedMetrics metrics;
  const char* metricsName = "fixed-width";
#endif
  const int runs = 7;
  std::size_t boxes = 0;
  int height = 0;
  double parseMs = BestMs(runs, [&] {
    auto document = ParseHtml(text, u"http://127.0.0.1:8765/tarnel/html/hot/rank.htm");
    // Aborts if the parse gives no body, so a failed parse cannot pass for a fast one.
    if (!document->Body()) std::abort();
  });
  // Each full run does its own decode and parse, numbers the links in CollectLinks order for the
  // layout, and lays out at 780 px; boxes and height keep the last run's values for printing.
  auto fullRun = [&] {
    auto document = BuildDocument(bytes, "text/html; charset=utf-8", u"http://127.0.0.1:8765/tarnel/html/hot/rank.htm");
    std::unordered_map<const Node*, int> links;
    int n = 0;
    for (const auto& link : CollectLinks(*document)) links[link.element] = n++;
    LayoutInput input;
    input.document = document.get();
    input.linkIndex = &links;
    input.metrics = &metrics;
    input.width = 780;
    PageLayout layout = LayoutPage(input);
    boxes = layout.boxes.size();
    height = layout.height;
  };
  double coldMs = BestMs(1, fullRun);  // text widths not yet cached
  // Runs after the cold run, so all seven of these start with whatever the cold run left cached.
  double fullMs = BestMs(runs, fullRun);
  std::printf("page: %zu bytes, %zu characters; layout: %zu boxes, %d px high (%s metrics)\n", bytes.size(),
              text.size(), boxes, height, metricsName);
  std::printf("raw parse:                      %8.2f ms\n", parseMs);
  std::printf("decode + parse + links + layout: %8.2f ms (first run %.2f ms)\n", fullMs, coldMs);
  // A ratio above 1 is the cost of decoding, link collection and layout on top of parsing; for
  // example, 40 ms against 10 ms prints 4.00.
  std::printf("ratio (full / raw parse):        %8.2f\n", fullMs / parseMs);
  return 0;
}
