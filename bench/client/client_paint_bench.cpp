// Prints how long the library page takes to appear with 10,000 games, and
// what one hover redraw (one tile, or the knob row) costs against a redraw of
// the whole page. Run under Wine by run_client_bench.sh.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "client/core/knob_row.h"
#include "client/core/settings.h"
#include "client/core/sqlite_session.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/services/msqlite.h"
#include "wide.h"

using namespace zuvo;
using namespace zuvo::client;

namespace {
using Clock = std::chrono::steady_clock;
// Turns a steady_clock duration into fractional milliseconds.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every host callback does nothing, GameTabOpen answers false and there is no main window, so the
// page can be created and drawn without the client around it.
struct Host : ILibraryHost {
  void OpenGamePageTab(const std::wstring&, const std::wstring&) override {}
  void SelectTab(int) override {}
  bool GameTabOpen(const std::wstring&) const override { return false; }
  void SelectGameTab(const std::wstring&) override {}
  void OpenFlashTab(const std::wstring&, const std::wstring&, const std::wstring&) override {}
  HWND MainWindow() const override { return nullptr; }
};

// The running program's folder with its trailing backslash; without a backslash, npos + 1 wraps to
// 0 and the result is empty.
std::wstring BinDir() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  return s.substr(0, s.rfind(L'\\') + 1);
}

// Empties the queue without waiting and without TranslateMessage.
void Pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

// The pixels of a window's client rectangle r, read back from the screen.
std::vector<std::uint32_t> Grab(HWND w, const RECT& r) {
  // The buffer holds width * height pixels in row-major order; the negative biHeight makes the DIB
  // top-down, so index 0 is the top-left pixel.
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<std::uint32_t> out(static_cast<size_t>(width) * height);
  HDC dc = GetDC(w);
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, width, height, dc, r.left, r.top, SRCCOPY);
  // Flushes GDI before the bits are read so the copy into them has finished.
  GdiFlush();
  // Masks off the top byte so two grabs compare by colour alone.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint32_t*>(bits)[i] & 0xFFFFFFu;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(w, dc);
  return out;
}
}  // namespace

// client_paint_bench.exe [GAMES] [PROGRAM_FOLDER]: with a program folder (a
// copy of the product's, skin included) the page draws its real pictures;
// without one it runs in a scratch folder with only the catalogue, unskinned.
int wmain(int argc, wchar_t** argv) {
  const int games = argc > 1 ? _wtoi(argv[1]) : 10000;
  std::wstring dir;
  if (argc > 2) {
    dir = argv[2];
    // The trailing backslash is dropped because every path below adds "\\" itself.
    if (!dir.empty() && dir.back() == L'\\') dir.pop_back();
  } else {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    // The process id keeps concurrent runs in separate scratch folders.
    dir = std::wstring(tmp) + L"zuvo-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring bin = BinDir();
    if (!CopyFileW((bin + L"sqlite3.dll").c_str(), (dir + L"\\sqlite3.dll").c_str(), FALSE) ||
        !CopyFileW((bin + L"npGameData.DLL").c_str(), (dir + L"\\npGameData.DLL").c_str(), FALSE)) {
      std::printf("sqlite3.dll or npGameData.DLL missing beside the benchmark\n");
      return 1;
    }
  }
  // Counts as skinned only if both pictures exist; here this changes only the printed message.
  const bool skinned = GetFileAttributesW((dir + L"\\Skin\\DefaultSkin\\knob.bmp").c_str()) != INVALID_FILE_ATTRIBUTES &&
                       GetFileAttributesW((dir + L"\\Skin\\DefaultSkin\\MainMe_bg.gif").c_str()) != INVALID_FILE_ATTRIBUTES;
  std::printf("program folder: %ls (%s)\n", dir.c_str(), skinned ? "with the skin" : "WITHOUT the skin: no pictures are drawn");
  // The settings root gets the folder with a backslash appended.
  gSettings = InitSettings(FromWide(dir + L"\\"), u"http://127.0.0.1:9/");

  // Every insert sits between BEGIN and COMMIT, so seeding 10,000 rows is one transaction; each
  // row has type 2 and favourite 1.
  std::vector<std::u16string> sql{u"BEGIN"};
  for (int i = 0; i < games; ++i) {
    const std::string n = std::to_string(i);
    const std::string s = "Insert Into Games(G_Name,W_Url,G_WebUrl,G_Type,G_Favorite) Values('Game " + n +
                          "','http://x/" + n + "','http://x/p" + n + "',2,1)";
    sql.emplace_back(s.begin(), s.end());
  }
  sql.push_back(u"COMMIT");
  // Any status other than kOk ends the run before a window is made.
  if (RunWriter(mSqlite::Module(), AppCatalog().location(), sql) != OpStatus::kOk) {
    std::printf("could not seed the catalogue\n");
    return 1;
  }

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZuvoBenchFrame";
  RegisterClassW(&wc);
  // A visible 801 x 589 popup frame with the default window procedure hosts the page.
  HWND frame = CreateWindowExW(0, L"ZuvoBenchFrame", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 801, 589, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  Host host;
  MainMe page(host);
  // First paint covers creation, showing, the synchronous UpdateWindow and a GDI flush; the queued
  // messages are pumped only after the clock stops.
  const auto t0 = Clock::now();
  if (!page.Create(frame)) return 1;
  ShowWindow(page.Window(), SW_SHOW);
  UpdateWindow(page.Window());
  GdiFlush();
  const double firstPaint = Ms(Clock::now() - t0);
  Pump();

  // Hover redraws run 400 times and full redraws 40 times; each figure is the mean per call.
  const int hoverRounds = 400, fullRounds = 40;
  auto t1 = Clock::now();
  // Cycles over the first 20 tiles, flipping the flag on every call.
  for (int i = 0; i < hoverRounds; ++i) page.DrawTile(i % 20, (i & 1) != 0);
  // Flushing before the clock stops counts GDI work that is still batched.
  GdiFlush();
  const double tile = Ms(Clock::now() - t1) / hoverRounds;
  t1 = Clock::now();
  for (int i = 0; i < hoverRounds; ++i) page.DrawPageKnobs();
  GdiFlush();
  const double knobs = Ms(Clock::now() - t1) / hoverRounds;
  t1 = Clock::now();
  for (int i = 0; i < fullRounds; ++i) page.RedrawAll();
  GdiFlush();
  const double full = Ms(Clock::now() - t1) / fullRounds;

  // The knob row drawn alone must look as the full redraw draws it.
  const GridRect k = KnobRowRect(page.Grid().KnobCount());
  const RECT row{k.left, k.top, k.right, k.bottom};
  page.RedrawAll();
  const auto whole = Grab(page.Window(), row);
  page.DrawPageKnobs();
  const bool same = Grab(page.Window(), row) == whole;

  // Prints the grid's own tile count rather than the requested number of games.
  std::printf("library page with %d games: first paint %.1f ms (goal < 1000 ms)\n", page.Grid().TileCount(), firstPaint);
  std::printf("hover redraw, one tile: %.3f ms; knob row: %.3f ms; full page redraw: %.3f ms\n", tile, knobs, full);
  // Both ratios share the full redraw as their base; for example, 0.5 ms against 10 ms gives
  // 0.050.
  std::printf("ratio tile/full: %.3f, knobs/full: %.3f (goal <= 0.1)\n", tile / full, knobs / full);
  std::printf("knob row drawn alone matches the full redraw: %s\n", same ? "yes" : "NO");
  DestroyWindow(frame);
  return 0;
}
