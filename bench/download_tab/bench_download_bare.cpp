// One bare download with "TarnelRada.ocx": StartDownload to RadaComplete of
// the control alone (no page, no progress drawing), the reference for the
// download tab's movie stage. Prints "bare <seconds> <bytes>".
//   bench_download_bare.exe <folder holding TarnelRada.ocx> <url> <target folder>
#include <windows.h>

#include <cstdio>
#include <string>

#include "components/tarnelrada/tarnelrada_api.h"

namespace {

// Only completion matters here: progress is ignored, errors are printed, and only RadaComplete
// sets done and stores the count.
struct Events final : tarnelrada::IRadaEvents {
  bool done = false;
  std::int32_t count = 0;
  void RadaProgress(float, std::int32_t, std::int32_t) override {}
  void RadaError(std::int32_t code) override { std::fprintf(stderr, "error %d\n", static_cast<int>(code)); }
  void RadaComplete(std::int32_t c) override {
    count = c;
    done = true;
  }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_download_bare <ocx folder> <url> <target folder>\n");
    return 2;
  }
  std::wstring ocx = argv[1];
  // Adds a backslash unless the folder is empty or already ends in one, then the control's file
  // name.
  if (!ocx.empty() && ocx.back() != L'\\') ocx += L'\\';
  ocx += tarnelrada::kFileName;
  HMODULE module = LoadLibraryW(ocx.c_str());
  // If the load or the export lookup fails, create stays null and ends in the single error below.
  auto create = module ? reinterpret_cast<tarnelrada::CreateControlFn>(
                             reinterpret_cast<void*>(GetProcAddress(module, tarnelrada::kCreateControlExport)))
                       : nullptr;
  tarnelrada::IRadaControl* control = create ? create() : nullptr;
  if (!control) {
    std::fprintf(stderr, "TarnelRada.ocx could not be loaded\n");
    return 1;
  }
  Events events;
  control->SetEvents(&events);
  control->SetSourceUrl(argv[2]);
  control->SetTargetFolder(argv[3]);
  LARGE_INTEGER freq, start, end;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  control->StartDownload();
  MSG msg;
  // Pumps this thread's messages until RadaComplete sets done, or until GetMessageW returns 0 or
  // -1.
  while (!events.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  QueryPerformanceCounter(&end);
  control->Release();
  // Seconds are counter ticks divided by the frequency; for example, 3,000,000 ticks at 10,000,000
  // per second print 0.300.
  std::printf("bare %.3f %d\n", static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(freq.QuadPart),
              static_cast<int>(events.count));
  // Succeeds only if the completion count is positive.
  return events.count > 0 ? 0 : 1;
}
