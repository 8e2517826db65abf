// The Flash stand-in panel in a real window under Wine: the factory's choice,
// the call log, and what the panel draws for each state (read back as pixels).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dib.h"
#include "platform/flash/flash_player.h"
#include "platform/flash/win32/flash_panel_paint.h"

namespace zuvo::flash {
namespace {

// Captures a window's client area by sending WM_PRINTCLIENT into a 32-bit DIB selected into a
// memory DC, then reads the bits directly; GdiFlush makes sure batched GDI drawing has reached the
// bits first.
class Pixels {
 public:
  Pixels(HWND window, int w, int h) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = zuvo::CreateTopDownDib32(w, h, reinterpret_cast<void**>(&bits_));
    old_ = SelectObject(dc_, bitmap_);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    GdiFlush();
  }
  ~Pixels() {
    // The original object is selected back before deleting, since GDI does not delete a bitmap
    // still selected into a DC.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const {
    // Indexes y * w_ + x, treating row 0 as the top row.
    DWORD p = bits_[y * w_ + x];
    // The DIB holds blue in the low byte and red in bits 16..23, so the channels are swapped into
    // COLORREF order: 0x00FF8000 becomes RGB(255, 128, 0).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Counts exact matches over the whole capture.
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) n += At(x, y) == c;
    return n;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  DWORD* bits_ = nullptr;
};

class FlashPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FlashPanelTestHost";
    // Registering again in a later SetUp fails, but the class stays registered, so window creation
    // still succeeds.
    RegisterClassW(&wc);
    host_ = CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                            wc.hInstance, nullptr);
    ASSERT_NE(host_, nullptr);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A non-ASCII file name checks that the panel's text shows the name intact; three bytes are
    // all the file needs for these tests.
    existing_ = std::wstring(temp) + L"flash_panel_test_方块.swf";
    HANDLE f = CreateFileW(existing_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, "FWS", 3, &n, nullptr);
    CloseHandle(f);
  }
  void TearDown() override {
    DeleteFileW(existing_.c_str());
    DestroyWindow(host_);
  }
  std::unique_ptr<IFlashPlayer> Panel(int w, int h) {
    FlashPlayerOptions options;
    options.bounds = {0, 0, w, h};
    return CreateStandInFlashPlayer(host_, options);
  }
  std::wstring WindowText(HWND w) {
    wchar_t buffer[512] = {};
    GetWindowTextW(w, buffer, 512);
    return buffer;
  }

  HWND host_ = nullptr;
  std::wstring existing_;
};

TEST_F(FlashPanelTest, FactoryFallsBackToThePanelWhereFlashIsNotRegistered) {
  EXPECT_EQ(CreatePlatformFlashPlayer(host_, {}), nullptr);
  auto player = CreateFlashPlayer(host_, {});
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Engine(), FlashEngine::kStandIn);
  EXPECT_EQ(GetParent(player->Window()), host_);
}

TEST_F(FlashPanelTest, PlayingMovieDrawsThePlayMarkAndNoMissingMark) {
  auto player = Panel(400, 300);
  player->LoadMovie(0, existing_);
  player->put_Playing(true);
  player->put_Menu(false);
  player->put_ScaleMode(2);
  EXPECT_TRUE(player->Playing());
  EXPECT_EQ(player->Movie(), existing_);
  // Each call is logged in order with its argument as text; LoadMovie records the layer and path
  // joined by a bar.
  EXPECT_EQ(player->CallLog(), (std::vector<FlashCall>{{L"LoadMovie", L"0|" + existing_},
                                                        {L"Playing", L"1"},
                                                        {L"Menu", L"0"},
                                                        {L"ScaleMode", L"2"}}));
  EXPECT_EQ(WindowText(player->Window()), L"flash_panel_test_方块.swf | playing | scale 2");
  Pixels px(player->Window(), 400, 300);
  EXPECT_GT(px.Count(kPlayingColour), 50);
  EXPECT_EQ(px.Count(kMissingColour), 0);
  EXPECT_EQ(px.Count(kMissingStageColour), 0);
  EXPECT_EQ(px.At(8, 150), kStageColour);   // exact fit: the stage reaches the edges
}

TEST_F(FlashPanelTest, MissingLocalFileIsMarkedAndDoesNotPlay) {
  auto player = Panel(400, 300);
  player->LoadMovie(0, L"C:\\nowhere\\Games\\熊猫 跳跳.swf");
  player->put_Playing(true);
  // Playing stays false for a missing file even after put_Playing(true).
  EXPECT_FALSE(player->Playing());
  EXPECT_EQ(WindowText(player->Window()), L"熊猫 跳跳.swf | stopped | scale 0 | missing file");
  Pixels px(player->Window(), 400, 300);
  EXPECT_GT(px.Count(kMissingColour), 50);
  EXPECT_GT(px.Count(kMissingStageColour), 1000);
  EXPECT_EQ(px.Count(kPlayingColour), 0);
}

TEST_F(FlashPanelTest, ShowAllLetterboxesAWidePanel) {
  auto player = Panel(600, 200);
  player->LoadMovie(0, existing_);
  player->put_ScaleMode(0);
  {
    Pixels px(player->Window(), 600, 200);
    // In mode 0 a 4:3 stage in a 600 x 200 panel is at most 200 px high and about 267 px wide; the
    // expectations place x 20 on the background and x 300, y 190 on the stage.
    EXPECT_EQ(px.At(20, 100), kPanelBackground);   // beside the 4:3 stage
    EXPECT_EQ(px.At(300, 190), kStageColour);
  }
  player->put_ScaleMode(2);
  Pixels px(player->Window(), 600, 200);
  // After switching to mode 2 the stage fills the panel, so the same x 20 now shows stage colour.
  EXPECT_EQ(px.At(20, 100), kStageColour);
}

}  // namespace
}  // namespace zuvo::flash
