#include "tools/skin/art/setup_pictures.h"

#include <cmath>

#include "tools/skin/paint/canvas.h"

namespace skin {
namespace {

constexpr int kWidth = 511, kHeight = 335;
constexpr float kStripTop = 296;

// The frame's button face under the strip, so the buttons sit on plain ground.
const Colour kFace = Hex(0xECE9E2);
const Colour kPage = Hex(0xF7F8FB);

// A column of soft game pieces on a deep gradient: the welcome and finish
// pages' left side (their texts start at x 168).
void SideColumn(Canvas& c, unsigned top, unsigned bottom, unsigned accent) {
  c.FillRect({0, 0, 156, kStripTop}, VerticalGradient(0, Hex(top), kStripTop, Hex(bottom)));
  c.Fill(Circle(40, 70, 46), Solid(Hex(accent, 0.35f)), 1.0f);
  c.Fill(Circle(118, 150, 30), Solid(Hex(0xFFFFFF, 0.18f)), 1.0f);
  c.Fill(RoundBox({30, 190, 126, 250}, 14), Solid(Hex(0xFFFFFF, 0.22f)), 1.0f);
  c.Fill(Circle(58, 220, 9), Solid(Hex(accent)), 1.0f);
  c.Fill(Circle(98, 220, 9), Solid(Hex(0xFFFFFF, 0.9f)), 1.0f);
  c.Fill(Capsule(78, 200, 78, 240, 3), Solid(Hex(0xFFFFFF, 0.7f)), 1.0f);
  c.FillRect({156, 0, 158, kStripTop}, Solid(Hex(accent, 0.6f)));
}

// Plain page ground with a thin accent under the page area and a small mark
// in the strip's empty middle (between the author link and the buttons).
Image PlainPage(unsigned accent, int mark) {
  Canvas c(kWidth, kHeight);
  c.Clear(kPage);
  c.FillRect({0, kStripTop, kWidth, kHeight}, Solid(kFace));
  c.FillRect({0, kStripTop - 3, kWidth, kStripTop - 1}, Solid(Hex(accent, 0.5f)));
  for (int i = 0; i < 3; ++i) {
    const float cx = 150 + 22.0f * i, cy = 316;
    c.Fill(Circle(cx, cy, i == mark % 3 ? 6.0f : 4.0f), Solid(Hex(accent, i == mark % 3 ? 0.9f : 0.35f)), 1.0f);
  }
  return c.ToImage();
}

Image SidePage(unsigned top, unsigned bottom, unsigned accent) {
  Canvas c(kWidth, kHeight);
  c.Clear(kPage);
  c.FillRect({0, kStripTop, kWidth, kHeight}, Solid(kFace));
  SideColumn(c, top, bottom, accent);
  return c.ToImage();
}

Image Background() {
  Canvas c(1024, 768);
  c.FillRect({0, 0, 1024, 768}, VerticalGradient(0, Hex(0x1B3A5C), 768, Hex(0x0E1F33)));
  for (int i = 0; i < 7; ++i) {
    const float x = 120.0f + 140.0f * i, y = 560.0f + 60.0f * std::sin(i * 1.3f);
    c.Fill(Circle(x, y, 40.0f + 10.0f * (i % 3)), Solid(Hex(0x3FA7D6, 0.12f + 0.03f * (i % 4))), 1.0f);
  }
  c.Fill(RoundBox({60, 60, 300, 140}, 30), Solid(Hex(0xFFFFFF, 0.08f)), 1.0f);
  return c.ToImage();
}

}  // namespace

std::vector<SetupPicture> SetupPictures() {
  const unsigned accents[] = {0x2E86C1, 0x28A36B, 0xD98E04, 0x8E44AD, 0x1F8A8A, 0xC0392B, 0x5D6D7E, 0x2E86C1};
  std::vector<SetupPicture> out;
  out.push_back({"page0_welcome.jpg", SidePage(0x1F5F8B, 0x0F3550, 0x3FA7D6)});
  const char* names[] = {"page1_agreement.jpg", "page2_readme.jpg", "page3_startmenu.jpg", "page4_components.jpg",
                         "page5_folder.jpg", "page6_tasks.jpg", "page7_summary.jpg", "page8_progress.jpg"};
  for (int i = 0; i < 8; ++i) out.push_back({names[i], PlainPage(accents[i], i)});
  out.push_back({"page9_finish.jpg", SidePage(0x1E7A4C, 0x0E4229, 0x7BD389)});
  out.push_back({"background.jpg", Background()});
  return out;
}

}  // namespace skin
