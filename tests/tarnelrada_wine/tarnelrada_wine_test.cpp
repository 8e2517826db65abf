// TarnelRada.ocx against the local test portal (ZUVO_PORTAL_URL), under Wine:
// real WinINet transfers, events on the UI thread, error codes, and no partial
// files left behind.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "components/tarnelrada/tarnelrada_api.h"
#include "message_pump.h"
#include "tests/support_win32/stalling_server.h"

namespace {

using tarnelrada::IRadaControl;
using tarnelrada::IRadaEvents;

std::wstring PortalBase() {
  wchar_t buffer[512] = {};
  DWORD n = GetEnvironmentVariableW(L"ZUVO_PORTAL_URL", buffer, 512);
  return n > 0 && n < 512 ? std::wstring(buffer, n) : std::wstring();
}

// Pumps messages until done() or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) { return zuvo::PumpMessagesUntil(done, timeoutMs); }

void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

struct Recorder : IRadaEvents {
  struct Progress {
    float fraction;
    int speed;
    int bytes;
  };
  DWORD uiThread = GetCurrentThreadId();
  bool insideCall = false;        // set by the test around control calls
  bool eventDuringCall = false;
  bool wrongThread = false;
  std::vector<Progress> progress;
  std::vector<int> errors;
  std::vector<int> completes;
  std::vector<std::string> order;
  std::vector<int> states;
  std::size_t progressBeforeFinished = 0;  // progress events raised before the finished state
  std::function<void()> onComplete;

  void Check() {
    if (GetCurrentThreadId() != uiThread) wrongThread = true;
    if (insideCall) eventDuringCall = true;
  }
  void RadaProgress(float fraction, std::int32_t speed, std::int32_t bytes) override {
    Check();
    progress.push_back({fraction, speed, bytes});
    if (order.empty() || order.back() != "progress") order.push_back("progress");
  }
  void RadaError(std::int32_t code) override {
    Check();
    errors.push_back(code);
    order.push_back("error");
  }
  void RadaStateChange(std::int32_t state) override {
    Check();
    states.push_back(state);
    if (state == tarnelrada::kStateFinished) progressBeforeFinished = progress.size();
  }
  void RadaComplete(std::int32_t count) override {
    Check();
    completes.push_back(count);
    order.push_back("complete");
    if (onComplete) onComplete();
  }
};

std::vector<std::wstring> ListFolder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring n = fd.cFileName;
    if (n != L"." && n != L"..") names.push_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

std::string ReadFileBytes(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string data;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0) data.append(buffer, got);
  CloseHandle(h);
  return data;
}

std::string Narrow(const std::wstring& s) {
  int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

using zuvo::test_support::StallingServer;

std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = PortalBase();
    ASSERT_FALSE(base_.empty()) << "ZUVO_PORTAL_URL is not set (run through portal/run_with_portal.py)";
    module_ = LoadLibraryW(L"TarnelRada.ocx");
    ASSERT_NE(module_, nullptr) << "TarnelRada.ocx not found beside the test";
    auto create = reinterpret_cast<tarnelrada::CreateControlFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, tarnelrada::kCreateControlExport)));
    ASSERT_NE(create, nullptr);
    control_ = create();
    ASSERT_NE(control_, nullptr);
    control_->SetEvents(&events_);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"rada_test_" + std::to_wstring(GetTickCount()) + L"_" +
              std::to_wstring(counter_++) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
  }
  void TearDown() override {
    if (control_) control_->Release();
    for (const auto& n : ListFolder(folder_)) {
      SetFileAttributesW((folder_ + n).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW((folder_ + n).c_str());
    }
    RemoveDirectoryW(folder_.c_str());
    if (module_) FreeLibrary(module_);
  }

  // Starts a download of base + path (path as the portal's links give it).
  void Start(const std::wstring& url, const std::wstring& folder) {
    events_.insideCall = true;
    control_->SetSourceUrl(url.c_str());
    control_->SetTargetFolder(folder.c_str());
    control_->StartDownload();
    events_.insideCall = false;
  }
  bool WaitFinished(DWORD ms = 20000) {
    return PumpUntil([&] { return !events_.completes.empty(); }, ms);
  }

  static inline int counter_ = 0;
  std::wstring base_;
  std::wstring folder_;
  HMODULE module_ = nullptr;
  IRadaControl* control_ = nullptr;
  Recorder events_;
};

TEST_F(DownloaderTest, FetchesGamesAndThumbnailsWithProgressAndCompletion) {
  struct Case {
    std::wstring url;       // as the client builds it
    std::wstring file;      // the name it must land under
    std::string magic;
  };
  const Case cases[] = {
      {base_ + L"/tarnel/swf/fangkuai.swf", L"fangkuai.swf", "FWS"},
      {base_ + L"/tarnel/jpgs/熊猫跳跳.jpg", L"熊猫跳跳.jpg", "\xFF\xD8\xFF"},
      {base_ + L"tarnel/jpgs/space rocks.jpg", L"space rocks.jpg", "\xFF\xD8\xFF"},
      {base_ + L"/tarnel/jpgs/tom's.jpg", L"tom's.jpg", "\xFF\xD8\xFF"},
      {base_ + L"redirect/tarnel/jpgs/Bubble.jpg", L"Bubble.jpg", "\xFF\xD8\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.url));
    events_ = Recorder{};
    Start(c.url, folder_);
    EXPECT_TRUE(control_->IsBusy());
    ASSERT_TRUE(WaitFinished());
    EXPECT_TRUE(events_.errors.empty());
    ASSERT_EQ(events_.completes.size(), 1u);
    std::string data = ReadFileBytes(folder_ + c.file);
    EXPECT_EQ(data.substr(0, c.magic.size()), c.magic);
    EXPECT_EQ(events_.completes[0], static_cast<int>(data.size()));
    ASSERT_FALSE(events_.progress.empty());
    EXPECT_FLOAT_EQ(events_.progress.back().fraction, 1.0f);
    EXPECT_EQ(events_.progress.back().bytes, static_cast<int>(data.size()));
    EXPECT_GT(events_.progress.back().speed, 0);
    EXPECT_EQ(events_.order, (std::vector<std::string>{"progress", "complete"}));
    EXPECT_FALSE(events_.wrongThread);
    EXPECT_FALSE(events_.eventDuringCall);
    EXPECT_FALSE(control_->IsBusy());
  }
  // Only the finished files, no temporary ones.
  EXPECT_EQ(ListFolder(folder_).size(), std::size(cases));
}

// A fast local transfer still moves a progress bar in small steps: one event
// per hundredth of the file, whatever the timing, with rising figures.
TEST_F(DownloaderTest, LargerFileReportsRisingProgressInSmallSteps) {
  Start(base_ + L"big/two.bin?size=3000000", folder_);
  ASSERT_TRUE(WaitFinished());
  ASSERT_EQ(events_.completes, std::vector<int>{3000000});
  ASSERT_GE(events_.progress.size(), 100u);
  EXPECT_LE(events_.progress.size(), 110u);
  for (std::size_t i = 1; i < events_.progress.size(); ++i) {
    const float step = events_.progress[i].fraction - events_.progress[i - 1].fraction;
    EXPECT_GE(step, 0.0f) << i;
    EXPECT_LE(step, 0.0201f) << "the bar jumps at event " << i;
  }
  EXPECT_FLOAT_EQ(events_.progress.back().fraction, 1.0f);
  EXPECT_EQ(events_.states, (std::vector<int>{tarnelrada::kStateConnecting, tarnelrada::kStateReceiving,
                                               tarnelrada::kStateFinished}));
  EXPECT_EQ(events_.progressBeforeFinished, events_.progress.size()) << "progress after the finished state";
  for (const auto& p : events_.progress) EXPECT_EQ(p.bytes, 3000000);
  // The portal serves byte i as i mod 256; the file is written behind the reads.
  const std::string data = ReadFileBytes(folder_ + L"two.bin");
  ASSERT_EQ(data.size(), 3000000u);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < data.size(); ++i) wrong += static_cast<unsigned char>(data[i]) != i % 256;
  EXPECT_EQ(wrong, 0u);
}

TEST_F(DownloaderTest, UnknownLengthReportsZeroFractionAndTheBytesSoFar) {
  Start(base_ + L"fail/nolength.bin?size=700000", folder_);
  ASSERT_TRUE(WaitFinished());
  ASSERT_EQ(events_.completes, std::vector<int>{700000});
  ASSERT_FALSE(events_.progress.empty());
  for (const auto& p : events_.progress) EXPECT_EQ(p.fraction, 0.0f);
  EXPECT_EQ(events_.progress.back().bytes, 700000);
  EXPECT_EQ(ReadFileBytes(folder_ + L"nolength.bin").size(), 700000u);
}

TEST_F(DownloaderTest, FailuresReportTheirCodeThenCompleteZeroAndLeaveNoFile) {
  struct Case {
    std::wstring url;
    int code;
  };
  const Case cases[] = {
      {base_ + L"/fail/404.jpg", 1},
      {base_ + L"/fail/500.swf", 1},
      {L"http://127.0.0.1:1/closed.jpg", 1},
      {base_ + L"/fail/zero.jpg", 3},
      {base_ + L"/fail/redirect-loop.jpg", 2},
      {base_ + L"/fail/truncated.swf?size=600000", 1},    // connection cut mid-body
      {base_ + L"/tarnel/jpgs/", 4},                       // no file name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.url));
    events_ = Recorder{};
    Start(c.url, folder_);
    ASSERT_TRUE(WaitFinished());
    EXPECT_EQ(events_.errors, std::vector<int>{c.code});
    EXPECT_EQ(events_.completes, std::vector<int>{0});
    EXPECT_EQ(events_.order.back(), "complete");
    EXPECT_FALSE(events_.wrongThread);
    EXPECT_FALSE(events_.eventDuringCall);
    EXPECT_TRUE(ListFolder(folder_).empty());
  }
}

TEST_F(DownloaderTest, UnwritableTargetIsASaveError) {
  // A "folder" that is a file, and a folder that does not exist.
  std::wstring blocker = folder_ + L"not_a_folder";
  HANDLE h = CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  for (const std::wstring& target : {blocker + L"\\", folder_ + L"missing\\deeper\\"}) {
    SCOPED_TRACE(Narrow(target));
    events_ = Recorder{};
    Start(base_ + L"/tarnel/swf/fangkuai.swf", target);
    ASSERT_TRUE(WaitFinished());
    EXPECT_EQ(events_.errors, std::vector<int>{4});
    EXPECT_EQ(events_.completes, std::vector<int>{0});
  }
  EXPECT_EQ(ListFolder(folder_), std::vector<std::wstring>{L"not_a_folder"});
}

TEST_F(DownloaderTest, StopMidTransferEndsSilentlyWithoutAFile) {
  Start(base_ + L"fail/drip.bin?size=400000&seconds=4", folder_);
  ASSERT_TRUE(PumpUntil([&] { return !events_.progress.empty(); }, 10000));
  EXPECT_LT(events_.progress.back().fraction, 0.5f);   // progress arrives while the bytes trickle in
  events_.insideCall = true;
  control_->StopDownload();
  events_.insideCall = false;
  EXPECT_FALSE(control_->IsBusy());
  // The process may end right after the stop (the client's quit): the
  // temporary file is gone by the time the stop returns.
  EXPECT_TRUE(ListFolder(folder_).empty());
  std::size_t progressAtStop = events_.progress.size();
  PumpFor(1500);
  EXPECT_EQ(events_.progress.size(), progressAtStop);
  EXPECT_TRUE(events_.completes.empty());
  EXPECT_TRUE(events_.errors.empty());
  EXPECT_TRUE(ListFolder(folder_).empty());
  // The control is usable again.
  Start(base_ + L"/tarnel/swf/bubble.swf", folder_);
  ASSERT_TRUE(WaitFinished());
  EXPECT_GT(events_.completes.at(0), 0);
  EXPECT_EQ(ListFolder(folder_), std::vector<std::wstring>{L"bubble.swf"});
}

// WinINet's receive time-out does not end these under Wine: the control's own
// deadline must, as a connection error, with the page's file gone.
TEST_F(DownloaderTest, AServerThatStopsSendingEndsTheDownloadAsAConnectionError) {
  struct Case {
    const char* what;
    std::string reply;
  };
  const Case cases[] = {
      {"accepts and never answers", ""},
      {"stops in the middle of the body",
       "HTTP/1.0 200 OK\r\nContent-Length: 300000\r\n\r\n" + std::string(100000, 'x')},
  };
  control_->SetStallTimeoutMs(1500);  // the product waits 30 s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StallingServer server(c.reply);
    events_ = Recorder{};
    const DWORD start = GetTickCount();
    Start(server.Url(L"/tarnel/swf/stalled.swf"), folder_);
    ASSERT_TRUE(WaitFinished(15000));
    EXPECT_GE(GetTickCount() - start, 1400u);
    EXPECT_EQ(events_.errors, std::vector<int>{tarnelrada::kErrorNotDownloadable});
    EXPECT_EQ(events_.completes, std::vector<int>{0});
    EXPECT_FALSE(events_.wrongThread);
    EXPECT_FALSE(control_->IsBusy());
    EXPECT_TRUE(ListFolder(folder_).empty());
  }
  // The control is free for the next download.
  events_ = Recorder{};
  Start(base_ + L"/tarnel/swf/bubble.swf", folder_);
  ASSERT_TRUE(WaitFinished());
  EXPECT_GT(events_.completes.at(0), 0);
  EXPECT_EQ(ListFolder(folder_), std::vector<std::wstring>{L"bubble.swf"});
}

// A link that is slow but alive is never cut: a byte every second against a
// deadline of two, four times, is a finished download, not a stall.
TEST_F(DownloaderTest, ALinkThatTricklesIsNotCutWhileBytesArrive) {
  control_->SetStallTimeoutMs(2000);  // the product waits 30 s
  const DWORD start = GetTickCount();
  Start(base_ + L"fail/trickle.bin?size=4&every=1", folder_);
  ASSERT_TRUE(WaitFinished(20000));
  EXPECT_GE(GetTickCount() - start, 3500u);  // longer than the deadline: the guard had its chances
  EXPECT_TRUE(events_.errors.empty()) << "error " << (events_.errors.empty() ? 0 : events_.errors[0]);
  EXPECT_EQ(events_.completes, std::vector<int>{4});
  EXPECT_EQ(ReadFileBytes(folder_ + L"trickle.bin"), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(ListFolder(folder_), std::vector<std::wstring>{L"trickle.bin"});
}

// An error reply declaring 10 GB from a server that never stops sending ends
// with its error at once: neither the worker nor the close reads its body.
TEST_F(DownloaderTest, AnErrorReplyWithAnEndlessBodyEndsAtOnceWithItsCode) {
  struct Case {
    std::wstring path;
    int code;
  };
  const Case cases[] = {
      {L"fail/huge404.swf?size=10737418240", tarnelrada::kErrorNotDownloadable},
      {L"fail/huge302.swf?size=10737418240", tarnelrada::kErrorRedirect},  // to itself, refused at the last hop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    events_ = Recorder{};
    const DWORD start = GetTickCount();
    Start(base_ + c.path, folder_);
    ASSERT_TRUE(WaitFinished(10000)) << "no outcome after 10 s";
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_EQ(events_.errors, std::vector<int>{c.code});
    EXPECT_EQ(events_.completes, std::vector<int>{0});
    EXPECT_TRUE(events_.progress.empty());
    EXPECT_TRUE(ListFolder(folder_).empty());
  }
}

// A reply declaring more than the drive has free (10 TB) is refused at once
// as a save error, with nothing written.
TEST_F(DownloaderTest, AFileLargerThanTheFreeSpaceFailsAtOnceAsASaveError) {
  const DWORD start = GetTickCount();
  Start(base_ + L"fail/huge.swf", folder_);
  ASSERT_TRUE(WaitFinished(10000));
  EXPECT_LT(GetTickCount() - start, 3000u);
  EXPECT_EQ(events_.errors, std::vector<int>{tarnelrada::kErrorSaveFailed});
  EXPECT_EQ(events_.completes, std::vector<int>{0});
  EXPECT_TRUE(ListFolder(folder_).empty());
}

// Stopping, or releasing the control (closing the tab, quitting), returns at
// once whatever the server sends: while an error reply declaring 10 GB is
// being ended, and while 1 GB pours in as fast as it is taken.
TEST_F(DownloaderTest, StopAndReleaseReturnAtOnceWhateverTheServerSends) {
  struct Case {
    const wchar_t* path;
    bool bytesFirst;  // stop once bytes arrive; else 300 ms after the start, events not yet raised
    bool release;
  };
  const Case cases[] = {
      {L"fail/huge404.swf?size=10737418240", false, false},
      {L"fail/huge.swf?size=1073741824", true, false},
      {L"fail/huge302.swf?size=10737418240", false, true},  // last: the control is gone afterwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path) + (c.release ? " Release" : " StopDownload"));
    events_ = Recorder{};
    Start(base_ + c.path, folder_);
    if (c.bytesFirst) ASSERT_TRUE(PumpUntil([&] { return !events_.progress.empty(); }, 10000));
    else Sleep(300);
    const DWORD start = GetTickCount();
    if (c.release) {
      control_->Release();
      control_ = nullptr;
    } else {
      control_->StopDownload();
    }
    EXPECT_LT(GetTickCount() - start, 500u);
    EXPECT_TRUE(ListFolder(folder_).empty());
    PumpFor(300);
    EXPECT_TRUE(events_.completes.empty());
  }
}

// A process that ended mid-transfer left its hidden temporary file: the next
// download into that folder removes it, and only files of that kind.
TEST_F(DownloaderTest, AStartRemovesHiddenLeftoversOfTheControlOnly) {
  auto make = [&](const std::wstring& name, DWORD attributes) {
    const std::wstring path = folder_ + name;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, "part", 4, &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, attributes & FILE_ATTRIBUTE_HIDDEN) << Narrow(name);
  };
  make(L"~radaba2fc005.tmp", FILE_ATTRIBUTE_HIDDEN);
  make(L"~RADAAA7EC001.TMP", FILE_ATTRIBUTE_HIDDEN);
  make(L"~rada00000001.tmp", FILE_ATTRIBUTE_NORMAL);  // not hidden: not the control's
  make(L"~radanotes.tmp", FILE_ATTRIBUTE_HIDDEN);     // not its pattern
  Start(base_ + L"/tarnel/swf/fangkuai.swf", folder_);
  ASSERT_TRUE(WaitFinished());
  ASSERT_GT(events_.completes.at(0), 0);
  EXPECT_EQ(Sorted(ListFolder(folder_)),
            (std::vector<std::wstring>{L"fangkuai.swf", L"~rada00000001.tmp", L"~radanotes.tmp"}));
}

TEST_F(DownloaderTest, StartWhileBusyReplacesTheRunningTransfer) {
  Start(base_ + L"fail/drip.bin?size=200000&seconds=3", folder_);
  Start(base_ + L"/tarnel/swf/racer.swf", folder_);
  ASSERT_TRUE(WaitFinished());
  PumpFor(1000);
  EXPECT_EQ(events_.completes.size(), 1u);
  EXPECT_TRUE(events_.errors.empty());
  EXPECT_EQ(ListFolder(folder_), std::vector<std::wstring>{L"racer.swf"});
}

TEST_F(DownloaderTest, ReleaseWhileTheServerIsSilentDoesNotWaitForIt) {
  // The server answers only after 8 s; closing the tab must not hang that long.
  Start(base_ + L"fail/slow.swf?seconds=8", folder_);
  PumpFor(300);
  DWORD start = GetTickCount();
  control_->Release();
  control_ = nullptr;
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_TRUE(events_.completes.empty());
  EXPECT_TRUE(ListFolder(folder_).empty());
}

TEST_F(DownloaderTest, AFinishedDownloadReplacesAnOlderFile) {
  std::wstring path = folder_ + L"fangkuai.swf";
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, "old", 3, &written, nullptr);
  CloseHandle(h);
  Start(base_ + L"/tarnel/swf/fangkuai.swf", folder_);
  ASSERT_TRUE(WaitFinished());
  EXPECT_EQ(ReadFileBytes(path).substr(0, 3), "FWS");
}

TEST_F(DownloaderTest, ReleasingFromTheCompleteHandlerIsSafe) {
  // The client's download tab unloads itself (and its control) inside RadaComplete.
  IRadaControl* control = control_;
  events_.onComplete = [&] {
    control->Release();
    control_ = nullptr;
  };
  Start(base_ + L"/fail/404.jpg", folder_);
  ASSERT_TRUE(PumpUntil([&] { return control_ == nullptr; }, 20000));
  PumpFor(300);
  EXPECT_EQ(events_.errors, std::vector<int>{1});
  EXPECT_EQ(events_.completes, std::vector<int>{0});
}

TEST(DownloaderModule, RegistrationEntryPointsSucceed) {
  // Setup registers the control with regsvr32; the DLL must accept it.
  HMODULE module = LoadLibraryW(L"TarnelRada.ocx");
  ASSERT_NE(module, nullptr);
  using EntryPoint = HRESULT(__stdcall*)();
  for (const char* name : {"DllRegisterServer", "DllUnregisterServer"}) {
    auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry(), S_OK) << name;
  }
  auto canUnload = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  ASSERT_NE(canUnload, nullptr);
  auto create = reinterpret_cast<tarnelrada::CreateControlFn>(
      reinterpret_cast<void*>(GetProcAddress(module, tarnelrada::kCreateControlExport)));
  IRadaControl* control = create();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(canUnload(), S_FALSE);   // a control is alive
  control->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

}  // namespace
