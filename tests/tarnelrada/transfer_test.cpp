/*
 * Tests RunTransfer against in-memory fakes: FakeHttp serves scripted replies looked up by exact
 * address, FakeFiles keeps files in a map and can fail or delay writes, and FakeObserver supplies
 * the clock and records states and progress. Each test scripts replies, runs one transfer into a
 * fixed folder through TransferTest::Run, then checks the outcome, the stored files and the
 * recorded events. Time passes only through FakeObserver::NowMs and onRead, so tests choose how
 * fast the link looks.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "components/tarnelrada/core/rada_transfer.h"
#include "components/tarnelrada/tarnelrada_api.h"

namespace tarnelrada {
namespace {

// Tests fill this positionally as {status, location, body, length, noLength, breakAfter}, so the
// field order matters.
struct FakeReply {
  int status = 200;
  std::u16string location;
  std::string body;
  // A declared length larger than the body makes the source end early, as the "cut mid-body" case
  // does: 15000 declared, 5000 served.
  std::optional<std::uint64_t> length;   // Content-Length; default: the body's size
  bool noLength = false;
  // Once the read position reaches this count, every Read fails; npos means it never breaks.
  std::size_t breakAfter = std::string::npos;  // the connection breaks after this many bytes
};

class FakeHttp : public IHttpSource {
 public:
  std::map<std::u16string, FakeReply> replies;
  std::vector<std::u16string> opened;
  std::size_t chunk = 1000;
  std::function<void(std::size_t)> onRead;  // called with the bytes delivered so far
  int closes = 0;
  int reads = 0;

  // Records each address asked for, so redirect tests can count the hops.
  HttpOpenResult Open(const std::u16string& url) override {
    opened.push_back(url);
    auto it = replies.find(url);
    // An address with no scripted reply yields a value-initialized result, which the transfer must
    // treat as kOpenFailed.
    if (it == replies.end()) return {};
    current_ = &it->second;
    pos_ = 0;
    HttpOpenResult r{true, current_->status, current_->location, current_->length};
    // noLength keeps the length empty even for a non-empty body, modelling a reply without
    // Content-Length.
    if (!r.length && !current_->noLength) r.length = current_->body.size();
    return r;
  }
  HttpReadResult Read(std::uint8_t* buffer, std::size_t size) override {
    ++reads;
    // Called before the read with the bytes delivered so far, so a test can cancel or move the
    // clock mid-body.
    if (onRead) onRead(pos_);
    if (pos_ >= current_->breakAfter) return {false, 0};
    // For example, a 65536-byte request with chunk 1000 at position 4500 of a 5000-byte body gives
    // 500. At the body's end this gives 0 with success, which is how a normal end and a truncation
    // both look.
    std::size_t n = std::min({size, chunk, current_->body.size() - pos_, current_->breakAfter - pos_});
    std::copy_n(current_->body.data() + pos_, n, buffer);
    pos_ += n;
    return {true, n};
  }
  void Close() override { ++closes; }

 private:
  FakeReply* current_ = nullptr;
  std::size_t pos_ = 0;
};

class FakeFiles : public IFileStore {
 public:
  std::map<std::u16string, std::string> files;
  bool failCreate = false, failWrite = false, failReplace = false;
  // For example, 5 lets five writes succeed and fails the sixth and every later one; -1 never
  // fails.
  int writesBeforeFailure = -1;  // >= 0: writes after that many fail

  bool Create(const std::u16string& path) override {
    if (failCreate) return false;
    files[path].clear();
    open_ = path;
    return true;
  }
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (failWrite || writesBeforeFailure == 0) return false;
    if (writesBeforeFailure > 0) --writesBeforeFailure;
    // As the real store may: a block is written only when as many more
    // have been handed over as the store may hold.
    if (writeLate) {
      // Only the pointer is kept, not a copy: if the transfer refills a buffer before the store
      // appends it, the file gets the new bytes, which BlocksWrittenLateArriveIntact detects.
      pending_.push_back({data, size});
      // With kWriteBehindBlocks pending, handing over one more appends the oldest, so the store
      // always lags that many blocks behind.
      if (pending_.size() > static_cast<std::size_t>(kWriteBehindBlocks)) WriteOldest();
      return true;
    }
    files[open_].append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  bool Finish() override {
    while (!pending_.empty()) WriteOldest();
    return true;
  }
  bool writeLate = false;
  bool Replace(const std::u16string& from, const std::u16string& to) override {
    // A missing source fails; an existing target is overwritten, which is how a finished file
    // replaces an older one.
    if (failReplace || !files.count(from)) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  void Remove(const std::u16string& path) override { files.erase(path); }
  std::optional<std::uint64_t> free;
  std::vector<std::u16string> freeAskedFor;
  // Records the folder asked about; nullopt means the free figure is unknown.
  std::optional<std::uint64_t> FreeBytes(const std::u16string& folder) override {
    freeAskedFor.push_back(folder);
    return free;
  }

 private:
  void WriteOldest() {
    auto [data, size] = pending_.front();
    pending_.pop_front();
    // Blocks arriving after the file was removed are dropped rather than bringing the entry back,
    // so a failed transfer leaves the map empty.
    if (files.count(open_)) files[open_].append(reinterpret_cast<const char*>(data), size);
  }
  std::u16string open_;
  std::deque<std::pair<const std::uint8_t*, std::size_t>> pending_;
};

class FakeObserver : public ITransferObserver {
 public:
  std::uint64_t now = 0;
  std::uint64_t step = 30;   // each clock read advances the clock
  std::vector<ProgressSnapshot> progress;
  std::vector<std::int32_t> states;
  // Every clock read advances the time by step, so elapsed time depends on how often the transfer
  // asks; step 0 freezes it unless onRead moves now.
  std::uint64_t NowMs() override { return now += step; }
  void OnStateChange(std::int32_t state) override { states.push_back(state); }
  void OnProgress(const ProgressSnapshot& p) override { progress.push_back(p); }
};

class TransferTest : public ::testing::Test {
 protected:
  FakeHttp http;
  FakeFiles files;
  FakeObserver observer;
  CancelFlag cancel;

  TransferOutcome Run(const std::u16string& url) {
    return RunTransfer({url, u"C:\\Zuvo\\Games\\", 7}, http, files, cancel, observer);
  }
};

TEST_F(TransferTest, WholeFileLandsUnderItsNameWithProgressToTheEnd) {
  std::string body(10'000, 'x');
  // The reply sits under the percent-encoded address while Run asks with a raw space, so only an
  // encoded request finds it; the file is still named with the space.
  http.replies[u"http://h//tarnel/swf/space%20rocks.swf"] = {200, u"", body};
  TransferOutcome o = Run(u"http://h//tarnel/swf/space rocks.swf");
  ASSERT_EQ(o.failure, TransferFailure::kNone);
  EXPECT_EQ(o.bytes, 10'000u);
  EXPECT_EQ(o.path, u"C:\\Zuvo\\Games\\space rocks.swf");
  ASSERT_EQ(files.files.size(), 1u);
  EXPECT_EQ(files.files[u"C:\\Zuvo\\Games\\space rocks.swf"], body);
  ASSERT_GE(observer.progress.size(), 2u);
  EXPECT_LT(observer.progress.front().fraction, 1.0f);
  EXPECT_FLOAT_EQ(observer.progress.back().fraction, 1.0f);
  EXPECT_EQ(observer.progress.back().bytes, 10'000);
  // Fractions never fall between reports.
  for (std::size_t i = 1; i < observer.progress.size(); ++i)
    EXPECT_GE(observer.progress[i].fraction, observer.progress[i - 1].fraction);
  EXPECT_EQ(observer.states, (std::vector<std::int32_t>{kStateConnecting, kStateReceiving, kStateFinished}));
  EXPECT_EQ(http.closes, 1);
}

// The store may still be writing blocks after Write returns: the transfer
// must not read into any of them before the store is done with it.
TEST_F(TransferTest, BlocksWrittenLateArriveIntact) {
  std::string body(2'500'000, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
  http.replies[u"http://h/g.swf"] = {200, u"", body};
  http.chunk = 300'000;
  // With a frozen clock every read looks fast, so the read size climbs towards its maximum.
  observer.step = 0;  // fast reads: the read size grows, and the buffers with it
  files.writeLate = true;
  ASSERT_EQ(Run(u"http://h/g.swf").failure, TransferFailure::kNone);
  ASSERT_EQ(files.files.size(), 1u);
  EXPECT_TRUE(files.files[u"C:\\Zuvo\\Games\\g.swf"] == body);
}

// A fast transfer of a known length reports every hundredth, however little
// time passes; the reports rise steadily to the whole.
TEST_F(TransferTest, ALargeTransferReportsEveryHundredthWithRisingFigures) {
  http.replies[u"http://h/big.bin"] = {200, u"", std::string(5'000'000, 'b')};
  http.chunk = 1 << 20;      // the source would hand out 1 MB per read
  observer.step = 0;         // and no time passes at all
  ASSERT_EQ(Run(u"http://h/big.bin").failure, TransferFailure::kNone);
  // 5 MB in hundredths of 50000 bytes needs at least 100 reports; three more are allowed beyond
  // that.
  ASSERT_GE(observer.progress.size(), 100u);
  EXPECT_LE(observer.progress.size(), 103u) << "not one report per read";
  for (std::size_t i = 1; i < observer.progress.size(); ++i) {
    const float step = observer.progress[i].fraction - observer.progress[i - 1].fraction;
    EXPECT_GE(step, 0.0f) << i;
    // A step above two hundredths would mean a skipped report.
    EXPECT_LE(step, 0.0201f) << "the bar jumps at report " << i;
    EXPECT_EQ(observer.progress[i].bytes, 5'000'000);
  }
  EXPECT_FLOAT_EQ(observer.progress.back().fraction, 1.0f);
}

// Without a length, or on a slow link, reports come every 100 ms, not per read.
TEST_F(TransferTest, ProgressOfAnUnknownLengthIsSpacedInTime) {
  http.replies[u"http://h/big.bin"] = {200, u"", std::string(100'000, 'b'), std::nullopt, true};
  http.chunk = 100;          // 1000 reads
  observer.step = 0;
  // 1000 reads at 1 ms each take about a second; at one report per 100 ms that is about ten.
  http.onRead = [&](std::size_t) { observer.now += 1; };   // 1 ms per read: about one second in all
  ASSERT_EQ(Run(u"http://h/big.bin").failure, TransferFailure::kNone);
  EXPECT_GE(observer.progress.size(), 10u);
  EXPECT_LE(observer.progress.size(), 12u);
  for (std::size_t i = 1; i < observer.progress.size(); ++i)
    EXPECT_GT(observer.progress[i].bytes, observer.progress[i - 1].bytes) << i;
}

struct FailureCase {
  const char* what;
  FakeReply reply;
  TransferFailure failure;
};

TEST_F(TransferTest, FailuresGiveTheirCodeAndLeaveNoFile) {
  const FailureCase cases[] = {
      {"404", {404, u"", "<html>missing</html>"}, TransferFailure::kHttpStatus},
      {"500", {500, u"", "oops"}, TransferFailure::kHttpStatus},
      {"zero length", {200, u"", ""}, TransferFailure::kNoBytes},
      {"empty without length", {200, u"", "", std::nullopt, true}, TransferFailure::kNoBytes},
      {"cut mid-body", {200, u"", std::string(5000, 'c'), 15000}, TransferFailure::kTruncated},
      {"broken connection", {200, u"", std::string(5000, 'c'), std::nullopt, false, 2500},
       TransferFailure::kReadFailed},
      {"redirect without target", {302, u"", ""}, TransferFailure::kOpenFailed},
  };
  // State is cleared per case so one case's file or reply cannot satisfy the next.
  for (const auto& c : cases) {
    http.replies.clear();
    files.files.clear();
    http.replies[u"http://h/g.swf"] = c.reply;
    TransferOutcome o = Run(u"http://h/g.swf");
    EXPECT_EQ(o.failure, c.failure) << c.what;
    EXPECT_FALSE(o.cancelled) << c.what;
    EXPECT_TRUE(files.files.empty()) << c.what;
  }
}

// A reply that declares more than the drive has free fails as a save error
// before anything is read or written; an unknown figure or an unknown length
// lets the transfer go on.
TEST_F(TransferTest, ADeclaredLengthBeyondTheFreeSpaceIsASaveErrorWithNothingRead) {
  struct Case {
    const char* what;
    std::optional<std::uint64_t> free;
    std::optional<std::uint64_t> length;   // declared; nullopt: no Content-Length
    TransferFailure failure;
  };
  const std::string body(5000, 'f');
  const Case cases[] = {
      {"one byte too many", 4999, 5000, TransferFailure::kNoSpace},
      {"10 GB claimed on an 80 MB drive", 80u << 20, 10737418240ull, TransferFailure::kNoSpace},
      {"exactly fits", 5000, 5000, TransferFailure::kNone},
      {"free space unknown", std::nullopt, 5000, TransferFailure::kNone},
      {"no declared length", 10, std::nullopt, TransferFailure::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    http.replies.clear();
    files.files.clear();
    files.freeAskedFor.clear();
    files.free = c.free;
    http.reads = 0;
    // Without a declared length, noLength stops Open from reporting the body's size instead.
    FakeReply reply{200, u"", body, c.length, !c.length};
    http.replies[u"http://h/g.swf"] = reply;
    TransferOutcome o = Run(u"http://h/g.swf");
    EXPECT_EQ(o.failure, c.failure);
    if (c.failure == TransferFailure::kNoSpace) {
      EXPECT_EQ(RadaErrorCode(o.failure), kErrorSaveFailed);
      // No Read at all shows the space check comes right after Open.
      EXPECT_EQ(http.reads, 0);
      EXPECT_TRUE(files.files.empty());
      EXPECT_EQ(files.freeAskedFor, std::vector<std::u16string>{u"C:\\Zuvo\\Games\\"});
    } else {
      EXPECT_EQ(files.files[u"C:\\Zuvo\\Games\\g.swf"], body);
    }
  }
}

TEST_F(TransferTest, UnreachableAddressAndUnusableNames) {
  EXPECT_EQ(Run(u"http://nowhere/g.swf").failure, TransferFailure::kOpenFailed);
  EXPECT_EQ(Run(u"http://h/dir/").failure, TransferFailure::kBadFileName);
  // A file named after a reserved device name is refused like a missing one.
  EXPECT_EQ(Run(u"http://h/nul").failure, TransferFailure::kBadFileName);
  EXPECT_EQ(Run(u"").failure, TransferFailure::kBadFileName);
  http.replies[u"http://h/g.swf"] = {200, u"", "data"};
  // An empty target folder is refused too.
  EXPECT_EQ(RunTransfer({u"http://h/g.swf", u"", 1}, http, files, cancel, observer).failure,
            TransferFailure::kBadFileName);
  // Only the unreachable address reached Open; every refused name was stopped before a request.
  EXPECT_EQ(http.opened.size(), 1u);   // refused before any request
  EXPECT_TRUE(files.files.empty());
}

TEST_F(TransferTest, FileSystemFailuresAreSaveErrorsAndCleanUp) {
  http.replies[u"http://h/g.swf"] = {200, u"", std::string(3000, 'g')};
  files.failCreate = true;
  EXPECT_EQ(Run(u"http://h/g.swf").failure, TransferFailure::kCreateFailed);
  files.failCreate = false;
  files.failWrite = true;
  EXPECT_EQ(Run(u"http://h/g.swf").failure, TransferFailure::kWriteFailed);
  EXPECT_TRUE(files.files.empty());
  files.failWrite = false;
  // The file is written behind the reads: a write failing later on stops
  // the transfer all the same, with no file left.
  http.replies[u"http://h/big.swf"] = {200, u"", std::string(400'000, 'g')};
  http.chunk = 4000;
  // With 4000-byte chunks the sixth write fails well inside the 400000-byte body.
  files.writesBeforeFailure = 5;
  EXPECT_EQ(Run(u"http://h/big.swf").failure, TransferFailure::kWriteFailed);
  EXPECT_TRUE(files.files.empty());
  files.writesBeforeFailure = -1;
  files.failReplace = true;
  EXPECT_EQ(Run(u"http://h/g.swf").failure, TransferFailure::kRenameFailed);
  EXPECT_TRUE(files.files.empty());
  for (auto f : {TransferFailure::kCreateFailed, TransferFailure::kWriteFailed, TransferFailure::kRenameFailed})
    EXPECT_EQ(RadaErrorCode(f), kErrorSaveFailed);
}

TEST_F(TransferTest, RedirectsAreFollowedUpToTheLimit) {
  // A relative Location is resolved against the host, and the file keeps the name from the first
  // address.
  http.replies[u"http://h/r/a.jpg"] = {302, u"/files/a.jpg", ""};
  http.replies[u"http://h/files/a.jpg"] = {200, u"", "jpeg"};
  TransferOutcome o = Run(u"http://h/r/a.jpg");
  ASSERT_EQ(o.failure, TransferFailure::kNone);
  EXPECT_EQ(o.path, u"C:\\Zuvo\\Games\\a.jpg");   // named after the address asked for
  // This Location resolves to its own address, so hops repeat until the limit: the first open plus
  // kMaxRedirects more.
  http.replies[u"http://h/loop.jpg"] = {302, u"loop.jpg", ""};
  http.opened.clear();
  EXPECT_EQ(Run(u"http://h/loop.jpg").failure, TransferFailure::kTooManyRedirects);
  EXPECT_EQ(http.opened.size(), static_cast<std::size_t>(kMaxRedirects + 1));
}

TEST_F(TransferTest, StopMidTransferReportsNothingAndLeavesNoFile) {
  http.replies[u"http://h/g.swf"] = {200, u"", std::string(50'000, 's')};
  http.onRead = [&](std::size_t delivered) {
    // Cancelling from inside Read stops the transfer midway through the 50000-byte body.
    if (delivered >= 20'000) cancel.Cancel();
  };
  // An existing file under the target name must survive a cancelled transfer unchanged.
  files.files[u"C:\\Zuvo\\Games\\g.swf"] = "old copy";
  TransferOutcome o = Run(u"http://h/g.swf");
  EXPECT_TRUE(o.cancelled);
  EXPECT_EQ(o.failure, TransferFailure::kNone);
  ASSERT_EQ(files.files.size(), 1u);   // only the old file, untouched
  EXPECT_EQ(files.files[u"C:\\Zuvo\\Games\\g.swf"], "old copy");
  // A cancelled transfer never reports the finished state.
  EXPECT_EQ(std::count(observer.states.begin(), observer.states.end(), kStateFinished), 0);
}

TEST_F(TransferTest, AFinishedFileReplacesAnOlderOne) {
  files.files[u"C:\\Zuvo\\Games\\g.swf"] = "old";
  http.replies[u"http://h/g.swf"] = {200, u"", "new"};
  ASSERT_EQ(Run(u"http://h/g.swf").failure, TransferFailure::kNone);
  EXPECT_EQ(files.files[u"C:\\Zuvo\\Games\\g.swf"], "new");
}

}  // namespace
}  // namespace tarnelrada
