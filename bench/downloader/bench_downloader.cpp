// Throughput of TarnelRada.ocx (worker thread, events, temporary file and
// rename) against WinINet reading the same file with no events and no file,
// both from the local portal in the same run. Goal: ratio >= 0.9. Two more
// figures show what writing the file costs: a plain read-and-write loop, and
// the same read with the writes on a second thread one block behind (the
// least any downloader that writes its file pays here).
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "components/tarnelrada/tarnelrada_api.h"

namespace {

constexpr int kRounds = 15;
constexpr double kMegabyte = 1024.0 * 1024.0;

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

// The file written by a second thread while the next block is read.
class WriteBehind {
 public:
  explicit WriteBehind(HANDLE out) : out_(out) {
    InitializeSRWLock(&lock_);
    InitializeConditionVariable(&changed_);
    thread_ = CreateThread(nullptr, 0, &WriteBehind::Main, this, 0, nullptr);
  }
  ~WriteBehind() {
    Hand(nullptr, 0);  // the end
    if (thread_) {
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
  }
  // Waits until the block before last is written; `data` must stay unchanged
  // until the next call.
  void Hand(const char* data, DWORD size) {
    AcquireSRWLockExclusive(&lock_);
    while (full_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    data_ = data;
    size_ = size;
    full_ = true;
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&changed_);
  }

 private:
  static DWORD WINAPI Main(void* self) {
    static_cast<WriteBehind*>(self)->Loop();
    return 0;
  }
  void Loop() {
    for (;;) {
      AcquireSRWLockExclusive(&lock_);
      while (!full_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
      const char* data = data_;
      const DWORD size = size_;
      ReleaseSRWLockExclusive(&lock_);
      if (!data) return;
      DWORD written = 0;
      WriteFile(out_, data, size, &written, nullptr);
      AcquireSRWLockExclusive(&lock_);
      full_ = false;
      ReleaseSRWLockExclusive(&lock_);
      WakeAllConditionVariable(&changed_);
    }
  }

  HANDLE out_;
  HANDLE thread_ = nullptr;
  SRWLOCK lock_;
  CONDITION_VARIABLE changed_;
  const char* data_ = nullptr;
  DWORD size_ = 0;
  bool full_ = false;
};

enum class FileWrite { kNone, kInline, kBehind };

// Bytes read, or -1. The file is written after each read, or by a second
// thread while the next block is read.
long long RawRead(const std::wstring& url, double& seconds, FileWrite write = FileWrite::kNone,
                  const std::wstring& file = L"") {
  LARGE_INTEGER start = Now();
  HINTERNET session = InternetOpenW(L"bench", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) return -1;
  HINTERNET request = InternetOpenUrlW(session, url.c_str(), nullptr, 0,
                                       INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
  long long total = -1;
  if (request) {
    HANDLE out = write == FileWrite::kNone
                     ? INVALID_HANDLE_VALUE
                     : CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::vector<char> buffers[2];
    buffers[0].resize(1024 * 1024);
    std::optional<WriteBehind> writer;
    if (write == FileWrite::kBehind) {
      buffers[1].resize(buffers[0].size());  // the two take turns
      writer.emplace(out);
    }
    total = 0;
    DWORD got = 0, written = 0;
    for (int turn = 0;; turn = writer ? turn ^ 1 : 0) {
      std::vector<char>& buffer = buffers[turn];
      if (!InternetReadFile(request, buffer.data(), static_cast<DWORD>(buffer.size()), &got) || got == 0) break;
      total += got;
      if (writer) {
        writer->Hand(buffer.data(), got);
      } else if (out != INVALID_HANDLE_VALUE) {
        WriteFile(out, buffer.data(), got, &written, nullptr);
      }
    }
    writer.reset();
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    InternetCloseHandle(request);
  }
  InternetCloseHandle(session);
  seconds = Seconds(start, Now());
  return total;
}

struct Counter : tarnelrada::IRadaEvents {
  int progressEvents = 0;
  int error = 0;
  int complete = -1;
  void RadaProgress(float, std::int32_t, std::int32_t) override { ++progressEvents; }
  void RadaError(std::int32_t code) override { error = code; }
  void RadaComplete(std::int32_t count) override { complete = count; }
};

long long ControlDownload(tarnelrada::CreateControlFn create, const std::wstring& url, const std::wstring& folder,
                          double& seconds, int& progressEvents) {
  tarnelrada::IRadaControl* control = create();
  if (!control) return -1;
  Counter events;
  control->SetEvents(&events);
  control->SetSourceUrl(url.c_str());
  control->SetTargetFolder(folder.c_str());
  LARGE_INTEGER start = Now();
  control->StartDownload();
  MSG msg;
  while (events.complete < 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  seconds = Seconds(start, Now());
  control->Release();
  progressEvents = events.progressEvents;
  return events.error ? -1 : events.complete;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring base;
  if (argc > 1) {
    base = argv[1];
  } else {
    wchar_t buffer[512] = {};
    DWORD n = GetEnvironmentVariableW(L"ZUVO_PORTAL_URL", buffer, 512);
    if (n > 0 && n < 512) base.assign(buffer, n);
  }
  if (base.empty()) {
    std::fprintf(stderr, "usage: bench_downloader <portal base URL> (or set ZUVO_PORTAL_URL)\n");
    return 2;
  }
  std::wstring url = base + L"big/big50m.bin";
  HMODULE module = LoadLibraryW(L"TarnelRada.ocx");
  auto create = module ? reinterpret_cast<tarnelrada::CreateControlFn>(
                             reinterpret_cast<void*>(GetProcAddress(module, tarnelrada::kCreateControlExport)))
                       : nullptr;
  if (!create) {
    std::fprintf(stderr, "TarnelRada.ocx not found beside the benchmark\n");
    return 2;
  }
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"rada_bench_" + std::to_wstring(GetTickCount()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);

  std::vector<double> raw, rawFile, rawBehind, control;
  long long rawBytes = 0, controlBytes = 0;
  int progressEvents = 0;
  // The four take turns in every position: whatever runs right after a
  // 50 MB file was written and deleted pays for the system's clean-up of it
  // (about a tenth here), so a fixed order would bill one of them always.
  const std::wstring rawFilePath = folder + L"raw.bin";
  constexpr int kKinds = 4;
  for (int round = 0; round < kRounds * kKinds; ++round) {
    double s = 0;
    switch ((round + round / kKinds) % kKinds) {
      case 0:
        rawBytes = RawRead(url, s);
        if (rawBytes <= 0) {
          std::fprintf(stderr, "raw read failed\n");
          return 1;
        }
        raw.push_back(s);
        break;
      case 1:
        if (RawRead(url, s, FileWrite::kInline, rawFilePath) > 0) rawFile.push_back(s);
        DeleteFileW(rawFilePath.c_str());
        break;
      case 2:
        if (RawRead(url, s, FileWrite::kBehind, rawFilePath) > 0) rawBehind.push_back(s);
        DeleteFileW(rawFilePath.c_str());
        break;
      default:
        controlBytes = ControlDownload(create, url, folder, s, progressEvents);
        if (controlBytes <= 0) {
          std::fprintf(stderr, "control download failed (%lld bytes)\n", controlBytes);
          return 1;
        }
        control.push_back(s);
        DeleteFileW((folder + L"big50m.bin").c_str());
        break;
    }
  }
  if (controlBytes != rawBytes) {
    std::fprintf(stderr, "control and raw read differ (%lld and %lld bytes)\n", controlBytes, rawBytes);
    return 1;
  }
  RemoveDirectoryW(folder.c_str());

  // Medians: on a busy machine the best round is luck, the median is typical.
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  auto best = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); };
  double mb = static_cast<double>(rawBytes) / kMegabyte;
  std::printf("file: %.1f MB, %d rounds (median / best)\n", mb, kRounds);
  std::printf("raw WinINet read (no events, no file):     %7.1f / %7.1f MB/s\n", mb / median(raw), mb / best(raw));
  std::printf("raw WinINet read + file write (reference): %7.1f / %7.1f MB/s\n", mb / median(rawFile),
              mb / best(rawFile));
  std::printf("raw read + write-behind thread (reference): %7.1f / %7.1f MB/s\n", mb / median(rawBehind),
              mb / best(rawBehind));
  std::printf("TarnelRada download (events, file):        %7.1f / %7.1f MB/s (%d progress events)\n",
              mb / median(control), mb / best(control), progressEvents);
  std::printf("ratio downloader/raw: %.2f median, %.2f best (goal >= 0.90)\n", median(raw) / median(control),
              best(raw) / best(control));
  // Information: the same against the read that also writes the file, to
  // tell the control's own cost apart from what writing costs on this disk.
  std::printf("ratio downloader/(raw + file write): %.2f median, %.2f best\n", median(rawFile) / median(control),
              best(rawFile) / best(control));
  std::printf("ratio downloader/(raw + write-behind thread): %.2f median, %.2f best\n",
              median(rawBehind) / median(control), best(rawBehind) / best(control));
  FreeLibrary(module);
  return 0;
}
