/*
 * Drives DownloadFlow, which takes a game link clicked on a portal page and, through four ports,
 * fetches the thumbnail into a receive folder under Jpgs. For a downloaded Flash game it then
 * waits on a 1000 ms timer and fetches the movie into a receive folder under Games. It moves the
 * files under the game's name, records the game and returns FlowCommands to its host. The fakes
 * record downloader starts and timer arms and keep rows in a map, while RealFiles works on a
 * temporary folder so moves and leftovers are real. Each test calls OnLink, then Land before every
 * OnComplete, and OnTimer after a Flash thumbnail.
 */
#include "client/core/download_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/core/game_name_check.h"
#include "components/tarnelrada/core/rada_naming.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

namespace fs = std::filesystem;
using Kind = FlowCommand::Kind;

// The flow speaks in Windows paths; the test's real folder is reached by
// turning "\" into "/".
fs::path Native(const std::u16string& path) {
  // The test folder is POSIX, and appDir_ is that path plus a backslash. Converting to UTF-8 and
  // turning every backslash into a slash therefore reaches the real file.
  std::string s = Utf16ToUtf8(path);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return fs::path(s);
}

struct FakeDownloader : DownloaderPort {
  bool available = true;
  std::vector<std::pair<std::u16string, std::u16string>> starts;
  int stops = 0;
  // When available is false, Start refuses without recording anything, which is how a missing
  // downloader is shown.
  bool Start(const std::u16string& source, const std::u16string& folder) override {
    if (!available) return false;
    starts.emplace_back(source, folder);
    return true;
  }
  void Stop() override { ++stops; }
  // What the real control does when a transfer completes: the file lands
  // under the name taken from the address.
  void Land(const std::string& content) {
    // Land uses the most recent start, so it must follow a Start. The folder ends in a backslash,
    // so the name is simply appended; per the flow test, /tarnel/swf/fk.swf?v=2 lands as fk.swf.
    const auto& [source, folder] = starts.back();
    std::ofstream(Native(folder + *tarnelrada::FileNameFromSourceUrl(source)), std::ios::binary) << content;
  }
};

struct FakeTimer : TimerPort {
  std::vector<int> armed;
  bool running = false;
  // Every length is kept, so a test can check both that the pause is 1000 ms and that it was armed
  // only once.
  void Arm(int ms) override {
    armed.push_back(ms);
    running = true;
  }
  void Disarm() override { running = false; }
};

struct RealFiles : FileOpsPort {
  bool failMoves = false;
  std::set<std::string> hidden;  // file names marked hidden (the test's stand-in for the attribute)
  // failMoves makes every move fail. Otherwise a rename error reports false through the error code
  // instead of throwing.
  bool Move(const std::u16string& from, const std::u16string& to) override {
    if (failMoves) return false;
    std::error_code ec;
    fs::rename(Native(from), Native(to), ec);
    return !ec;
  }
  void Remove(const std::u16string& path) override {
    std::error_code ec;
    fs::remove(Native(path), ec);
  }
  bool MakeFolder(const std::u16string& path) override {
    std::error_code ec;
    // Returns true only when a new folder was created; an existing folder yields false.
    return fs::create_directory(Native(path), ec) && !ec;
  }
  void RemoveFolder(const std::u16string& path) override {
    std::error_code ec;
    // Removes only the files directly inside, then the folder. Removing a folder that still holds
    // subfolders fails quietly through the error code.
    for (const auto& e : fs::directory_iterator(Native(path), ec)) {
      if (!e.is_directory()) fs::remove(e.path(), ec);
    }
    fs::remove(Native(path), ec);
  }
  std::vector<std::u16string> Folders(const std::u16string& parent) override {
    std::vector<std::u16string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Native(parent), ec)) {
      if (e.is_directory()) names.push_back(Utf8ToUtf16(e.path().filename().string()));
    }
    return names;
  }
  // The hidden set stands in for the file attribute. Only files, not folders, whose names are in
  // it are listed.
  std::vector<std::u16string> HiddenFiles(const std::u16string& parent) override {
    std::vector<std::u16string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Native(parent), ec)) {
      const std::string name = e.path().filename().string();
      if (!e.is_directory() && hidden.count(name)) names.push_back(Utf8ToUtf16(name));
    }
    return names;
  }
};

struct Row {
  std::u16string statement, introduction, wUrl, pageUrl;
};

struct FakeStore : GameStorePort {
  std::map<std::u16string, Row> rows;
  bool readable = true;
  bool insertsFail = false;
  int finds = 0;
  // Another page records the game between the first and the second look-up.
  std::u16string appearsOnSecondFind;
  // finds counts every look-up, including unreadable ones, before anything else. The second
  // look-up adds the appearsOnSecondFind row. An unreadable store returns a value-initialised
  // Found; a readable miss gives {true, false, {}}, and a hit gives {true, true, wUrl}.
  Found Find(const std::u16string& name) override {
    if (++finds == 2 && !appearsOnSecondFind.empty()) rows[appearsOnSecondFind] = {u"other page"};
    if (!readable) return {};
    auto it = rows.find(name);
    if (it == rows.end()) return {true, false, {}};
    return {true, true, it->second.wUrl};
  }
  // Letter case compared as the file system does (ASCII is enough here).
  std::u16string SameFilesAs(const std::u16string& name) override {
    if (!readable) return {};
    for (const auto& [recorded, row] : rows) {
      if (recorded != name && EqualsIgnoreAsciiCase(recorded, name)) return recorded;
    }
    return {};
  }
  // While insertsFail is set, all three inserts return false and leave the rows unchanged.
  bool Put(const std::u16string& name, Row row) {
    if (insertsFail) return false;
    rows[name] = std::move(row);
    return true;
  }
  // The statement field tells a local Flash game, an online one and a web game apart. Only the
  // online and web rows keep an address in wUrl.
  bool InsertFlashLocal(const std::u16string& n, const std::u16string& intro, const std::u16string& page) override {
    return Put(n, {u"local", intro, {}, page});
  }
  bool InsertFlashOnline(const std::u16string& n, const std::u16string& movie, const std::u16string& intro,
                         const std::u16string& page) override {
    return Put(n, {u"online", intro, movie, page});
  }
  bool InsertWeb(const std::u16string& n, const std::u16string& game, const std::u16string& page) override {
    return Put(n, {u"web", {}, game, page});
  }
};

const std::u16string kBase = u"http://127.0.0.1:8765/";
const std::u16string kPage = u"http://127.0.0.1:8765/tarnel/html/fk.html";

GameLink Link(std::u16string_view href) { return ParseGameLink(href); }

class DownloadFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and test name give each test a folder of its own. Games and Jpgs must exist
    // before a flow is made.
    dir_ = fs::temp_directory_path() /
           ("zuvo_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Games");
    fs::create_directories(dir_ / "Jpgs");
    // appDir_ is the Windows-style form the flow speaks, ending in a backslash.
    appDir_ = Utf8ToUtf16(dir_.string()) + u"\\";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every flow made here shares the fixture's downloader, timer, files and store. Tests that need
  // two independent downloads pass a second downloader instead.
  DownloadFlow MakeFlow(FlowHost host = FlowHost::DownloadTab) {
    return DownloadFlow({host, appDir_, kBase}, downloader_, timer_, files_, store_);
  }
  // Lists the names in a folder, sorted. Folders are included, so a receive folder left behind
  // shows up.
  std::vector<std::string> Files(const char* folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const fs::path& p) const {
    std::ifstream in(dir_ / p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<Kind> Kinds(const FlowCommands& cmds) {
    std::vector<Kind> k;
    for (const FlowCommand& c : cmds) k.push_back(c.kind);
    return k;
  }

  fs::path dir_;
  std::u16string appDir_;
  FakeDownloader downloader_;
  FakeTimer timer_;
  RealFiles files_;
  FakeStore store_;
};

// The four fields are name, thumbnail, movie and introduction. The introduction a%20b is passed on
// without decoding.
const char16_t kFlashLink[] =
    u"javascript:CALL_API('FlashTable','方块消除|/tarnel/jpg/fk.jpg|/tarnel/swf/fk.swf?v=2|a%20b')";
// A web link has three fields: name, thumbnail and the game's address.
const char16_t kWebLink[] = u"javascript:CALL_API('WebTable','Puzzle|/tarnel/jpg/pz.jpg|http://h/pz.html')";

TEST_F(DownloadFlowTest, NewFlashGameFetchesThumbnailPausesThenMovieAndReplacesThePage) {
  DownloadFlow flow = MakeFlow();
  FlowCommands out = flow.OnLink(Link(kFlashLink), kPage);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::ShowPanel});
  EXPECT_EQ(out[0].text, u"您正在下载“方块消除”游戏，请耐心等待...");
  ASSERT_EQ(downloader_.starts.size(), 1u);
  EXPECT_EQ(downloader_.starts[0].first, kBase + u"/tarnel/jpg/fk.jpg");
  // Received into a folder of its own beside the thumbnails.
  EXPECT_TRUE(downloader_.starts[0].second.starts_with(appDir_ + u"Jpgs\\~zuvo-dl-"));
  EXPECT_TRUE(downloader_.starts[0].second.ends_with(u"\\"));

  // The thumbnail stage shows no progress.
  EXPECT_TRUE(flow.OnProgress(0.5f, 100, 2000).empty());
  downloader_.Land("JPEG");
  // A thumbnail with bytes arms the 1000 ms pause and returns no command. The movie has not
  // started yet.
  EXPECT_TRUE(flow.OnComplete(4).empty());
  EXPECT_EQ(timer_.armed, std::vector<int>{1000});
  EXPECT_EQ(downloader_.starts.size(), 1u);  // nothing before the pause ends

  // The tick disarms the timer, asks the host to refresh its animation and starts the movie into a
  // receive folder under Games.
  out = flow.OnTimer();
  EXPECT_EQ(Kinds(out), std::vector<Kind>{Kind::RefreshAnimation});
  EXPECT_FALSE(timer_.running);
  ASSERT_EQ(downloader_.starts.size(), 2u);
  EXPECT_EQ(downloader_.starts[1].first, kBase + u"/tarnel/swf/fk.swf?v=2");
  EXPECT_TRUE(downloader_.starts[1].second.starts_with(appDir_ + u"Games\\~zuvo-dl-"));

  // 0.375 is shown as 38, so 37.5 rounds up. A speed of 2048 shows as 2k, and 1572864, which is
  // 1.5 × 1048576, shows as 1.5M.
  out = flow.OnProgress(0.375f, 2048, 1572864);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Progress});
  EXPECT_EQ(out[0].value, 38);
  EXPECT_EQ(out[0].text, u"38%");
  EXPECT_EQ(out[0].speed, u"2k");
  EXPECT_EQ(out[0].size, u"1.5M");

  // The downloader wrote "fk.swf" (query cut), which is what gets moved.
  downloader_.Land("FWS-movie");
  // The add command carries "0" for a Flash game; a web game's carries "1". An empty swfUrl means
  // the page plays the local copy found by the game's name. Both files now sit under the game's
  // name, and the receive folders are gone.
  out = flow.OnComplete(9);
  ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage}));
  EXPECT_EQ(out[0].text, u"0");
  EXPECT_EQ(out[1].name, u"方块消除");
  EXPECT_EQ(out[1].introduction, u"a%20b");
  EXPECT_EQ(out[1].swfUrl, u"");
  EXPECT_EQ(Files("Games"), std::vector<std::string>{"方块消除.swf"});
  EXPECT_EQ(Files("Jpgs"), std::vector<std::string>{"方块消除.jpg"});
  EXPECT_EQ(Read("Games/方块消除.swf"), "FWS-movie");
  ASSERT_EQ(store_.rows.size(), 1u);
  const Row& row = store_.rows.at(u"方块消除");
  EXPECT_EQ(row.statement, u"local");
  EXPECT_EQ(row.introduction, u"a%20b");
  EXPECT_EQ(row.pageUrl, kPage);
  EXPECT_TRUE(flow.linkUsed());
  EXPECT_FALSE(flow.busy());
}

// The link prefix is matched in any letter case. An absolute movie address with the ?ZUVO marker
// is online, so only the thumbnail is fetched, and that is the stage that shows progress. The row
// stores the address without the marker, while the page still gets it with the marker.
TEST_F(DownloadFlowTest, OnlineFlashGameFetchesOnlyTheThumbnailAndStoresTheAddressWithoutMarker) {
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(u"JavaScript:Call_Api('FlashTable','在线赛车|/tarnel/jpg/car.jpg|http://h/car.swf?ZUVO|k')"),
              kPage);
  EXPECT_EQ(flow.OnProgress(0.5f, 1, 1).size(), 1u);  // the only stage shows progress
  downloader_.Land("JPEG");
  const FlowCommands out = flow.OnComplete(4);
  EXPECT_TRUE(timer_.armed.empty());
  EXPECT_EQ(downloader_.starts.size(), 1u);
  ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage}));
  EXPECT_EQ(out[1].swfUrl, u"http://h/car.swf?ZUVO");
  EXPECT_EQ(store_.rows.at(u"在线赛车").statement, u"online");
  EXPECT_EQ(store_.rows.at(u"在线赛车").wUrl, u"http://h/car.swf");
  EXPECT_TRUE(Files("Games").empty());
  EXPECT_EQ(Files("Jpgs"), std::vector<std::string>{"在线赛车.jpg"});
}

// Known games never start a download. A recorded Flash game opens with the row's movie address but
// the link's introduction, and a recorded web game simply runs.
TEST_F(DownloadFlowTest, KnownGamesOpenOrRunWithoutDownload) {
  store_.rows[u"方块消除"] = {u"local", u"stored", u"http://h/stored.swf", kPage};
  store_.rows[u"Puzzle"] = {u"web", {}, u"http://h/pz.html", kPage};
  DownloadFlow flow = MakeFlow();
  FlowCommands out = flow.OnLink(Link(kFlashLink), kPage);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::OpenFlashPage});
  EXPECT_EQ(out[0].introduction, u"a%20b");  // the link's, not the row's
  EXPECT_EQ(out[0].swfUrl, u"http://h/stored.swf");
  out = flow.OnLink(Link(kWebLink), kPage);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::ImageFlashRun});
  EXPECT_EQ(out[0].name, u"Puzzle");
  EXPECT_TRUE(downloader_.starts.empty());
  EXPECT_EQ(store_.rows.size(), 2u);
}

// Both hosts record a new web game the same way, with no panel. Clearing the rows and removing the
// thumbnail lets each pass start fresh.
TEST_F(DownloadFlowTest, NewWebGameRecordsAfterTheThumbnailAndRunsWhileThePageStays) {
  for (FlowHost host : {FlowHost::DownloadTab, FlowHost::FindGames}) {
    store_.rows.clear();
    DownloadFlow flow = MakeFlow(host);
    EXPECT_TRUE(flow.OnLink(Link(kWebLink), kPage).empty());  // no panel for a web game
    downloader_.Land("JPEG");
    const FlowCommands out = flow.OnComplete(4);
    ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::ImageFlashAdd});
    EXPECT_EQ(out[0].text, u"1");
    const Row& row = store_.rows.at(u"Puzzle");
    EXPECT_EQ(row.statement, u"web");
    EXPECT_EQ(row.wUrl, u"http://h/pz.html");
    EXPECT_EQ(row.pageUrl, kPage);
    EXPECT_EQ(Files("Jpgs"), std::vector<std::string>{"Puzzle.jpg"});
    EXPECT_TRUE(Files("Games").empty());
    fs::remove(dir_ / "Jpgs" / "Puzzle.jpg");
  }
}

// UpdatePageUrl has no effect before a download. During one, the last call decides the recorded
// page, and once the row is written, later calls change nothing.
TEST_F(DownloadFlowTest, AWebGameRecordsThePageShownWhenItsThumbnailArrives) {
  DownloadFlow flow = MakeFlow(FlowHost::FindGames);
  flow.UpdatePageUrl(u"http://h/idle.html");  // no download: nothing to follow
  flow.OnLink(Link(kWebLink), u"http://h/clicked.html");
  // The find-games page completes documents while the thumbnail comes.
  flow.UpdatePageUrl(u"http://h/frame.html");
  flow.UpdatePageUrl(u"http://h/last.html");
  downloader_.Land("JPEG");
  ASSERT_EQ(Kinds(flow.OnComplete(4)), std::vector<Kind>{Kind::ImageFlashAdd});
  EXPECT_EQ(store_.rows.at(u"Puzzle").pageUrl, u"http://h/last.html");
  // Once recorded, later pages change nothing, and the next download starts
  // from the page its own link was clicked on.
  flow.UpdatePageUrl(u"http://h/after.html");
  flow.OnLink(Link(u"javascript:CALL_API('WebTable','Second|/s.jpg|http://h/s')"), u"http://h/second.html");
  downloader_.Land("JPEG");
  flow.OnComplete(4);
  EXPECT_EQ(store_.rows.at(u"Puzzle").pageUrl, u"http://h/last.html");
  EXPECT_EQ(store_.rows.at(u"Second").pageUrl, u"http://h/second.html");
}

// A completion with zero or negative bytes is ignored. The flow stays in the Thumbnail stage with
// no timer and no row.
TEST_F(DownloadFlowTest, CompleteWithNothingReceivedChangesNothing) {
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(kFlashLink), kPage);
  EXPECT_TRUE(flow.OnComplete(0).empty());
  EXPECT_TRUE(flow.OnComplete(-1).empty());
  EXPECT_TRUE(timer_.armed.empty());
  EXPECT_EQ(flow.stage(), DownloadFlow::Stage::Thumbnail);
  EXPECT_TRUE(store_.rows.empty());
}

// Error code 1 and code 3 each have their own text, and any other code, such as 99, gets the
// general one. After the error, the trailing empty completion is ignored, no received file or row
// is left, and a click retries. Cancel ends each pass's retry so the next pass starts clean.
TEST_F(DownloadFlowTest, AnErrorInEachStageIsShownAndLeavesNoFileAndNoRow) {
  struct Case {
    int stopAfter;  // 0: thumbnail fails, 1: movie fails
    int code;
    const char16_t* text;
  };
  for (const Case& c : {Case{0, 1, u"不可下载文件"}, Case{1, 99, u"不明错误"}, Case{1, 3, u"没有字节返回"}}) {
    DownloadFlow flow = MakeFlow();
    downloader_.starts.clear();
    flow.OnLink(Link(kFlashLink), kPage);
    if (c.stopAfter == 1) {
      downloader_.Land("JPEG");
      flow.OnComplete(4);
      flow.OnTimer();
    }
    FlowCommands out = flow.OnError(c.code);
    ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::PanelError});
    EXPECT_EQ(out[0].text, c.text);
    EXPECT_TRUE(flow.OnComplete(0).empty());  // the error's trailing complete
    EXPECT_TRUE(Files("Games").empty());
    EXPECT_TRUE(Files("Jpgs").empty()) << c.stopAfter;
    EXPECT_TRUE(store_.rows.empty());
    EXPECT_FALSE(flow.busy());
    // Clicking again retries.
    const std::size_t before = downloader_.starts.size();
    flow.OnLink(Link(kFlashLink), kPage);
    EXPECT_EQ(downloader_.starts.size(), before + 1);
    flow.Cancel();
  }
  // On the find-games page the error goes to a message box with the name.
  DownloadFlow page = MakeFlow(FlowHost::FindGames);
  page.OnLink(Link(kWebLink), kPage);
  const FlowCommands out = page.OnError(1);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Message});
  EXPECT_EQ(out[0].text, u"“Puzzle”：不可下载文件");
}

// While busy, in the pause and during the movie, a second link is refused with the name of the
// game in progress. It starts nothing, so only two starts are recorded, and the first game still
// finishes with its own page and files.
TEST_F(DownloadFlowTest, ABusyPageRefusesASecondLinkAndTheFirstCompletesIntact) {
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(kFlashLink), kPage);
  downloader_.Land("JPEG");
  flow.OnComplete(4);
  // During the pause and during the movie.
  for (int step = 0; step < 2; ++step) {
    const FlowCommands out = flow.OnLink(Link(kWebLink), u"http://other");
    ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Message});
    EXPECT_EQ(out[0].text, u"正在下载“方块消除”，请稍候");
    if (step == 0) flow.OnTimer();
  }
  EXPECT_EQ(downloader_.starts.size(), 2u);
  downloader_.Land("FWS");
  const FlowCommands out = flow.OnComplete(3);
  ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage}));
  EXPECT_EQ(out[1].name, u"方块消除");
  ASSERT_EQ(store_.rows.size(), 1u);
  EXPECT_EQ(store_.rows.at(u"方块消除").pageUrl, kPage);
  EXPECT_EQ(Files("Games"), std::vector<std::string>{"方块消除.swf"});
  EXPECT_EQ(Files("Jpgs"), std::vector<std::string>{"方块消除.jpg"});
}

// A finished web game and a failed one must both reset the stage. Otherwise the Flash thumbnail
// would not lead to the pause.
TEST_F(DownloadFlowTest, AWebGameThenAFlashGameOnTheSamePageStillFetchesTheMovie) {
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(kWebLink), kPage);
  downloader_.Land("JPEG");
  flow.OnComplete(4);
  // A failed download before must not leave its stage behind either.
  flow.OnLink(Link(u"javascript:CALL_API('WebTable','Other|/o.jpg|http://h/o')"), kPage);
  flow.OnError(1);
  flow.OnLink(Link(kFlashLink), kPage);
  downloader_.Land("JPEG");
  flow.OnComplete(4);
  EXPECT_EQ(timer_.armed, std::vector<int>{1000});
  EXPECT_EQ(flow.stage(), DownloadFlow::Stage::Pause);
}

// The thumbnail arrives already named Bubble.jpg and the movie as bubble.swf. Only the contents
// and one file per folder are checked, since on a case-sensitive disk either name of the movie may
// stay.
TEST_F(DownloadFlowTest, AReceivedFileAlreadyNamedLikeTheGameSurvives) {
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(u"javascript:CALL_API('FlashTable','Bubble|/tarnel/jpg/Bubble.jpg|/tarnel/swf/bubble.swf|i')"),
              kPage);
  downloader_.Land("JPEG");
  flow.OnComplete(4);
  flow.OnTimer();
  downloader_.Land("FWS");
  flow.OnComplete(3);
  // "bubble.swf" and "Bubble.swf" name one file on Windows; either way the
  // content is the fresh download and nothing else is left.
  ASSERT_EQ(Files("Jpgs"), std::vector<std::string>{"Bubble.jpg"});
  EXPECT_EQ(Read("Jpgs/Bubble.jpg"), "JPEG");
  ASSERT_EQ(Files("Games").size(), 1u);
  EXPECT_EQ(Read(fs::path("Games") / Files("Games")[0]), "FWS");
  EXPECT_EQ(store_.rows.count(u"Bubble"), 1u);
}

// An older file under the game's name is replaced by the new download.
TEST_F(DownloadFlowTest, AnOldCopyUnderTheGameNameIsReplaced) {
  std::ofstream(dir_ / "Jpgs" / "Puzzle.jpg") << "OLD";
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(kWebLink), kPage);
  downloader_.Land("NEW");
  flow.OnComplete(3);
  EXPECT_EQ(Files("Jpgs"), std::vector<std::string>{"Puzzle.jpg"});
  EXPECT_EQ(Read("Jpgs/Puzzle.jpg"), "NEW");
}

// The flow looks the game up again just before inserting. A row added in between by another page
// is kept as it is, and no second row is written; the game still runs.
TEST_F(DownloadFlowTest, ARowAppearingBeforeTheInsertPreventsASecondRow) {
  store_.appearsOnSecondFind = u"Puzzle";
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(kWebLink), kPage);
  downloader_.Land("JPEG");
  const FlowCommands out = flow.OnComplete(4);
  EXPECT_EQ(store_.rows.at(u"Puzzle").statement, u"other page");
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::ImageFlashAdd});  // run as usual
}

// With every insert failing, a web game is only reported and does not run. A Flash game shows the
// message first and then still opens.
TEST_F(DownloadFlowTest, AFailedInsertIsShown) {
  store_.insertsFail = true;
  DownloadFlow flow = MakeFlow(FlowHost::FindGames);
  flow.OnLink(Link(kWebLink), kPage);
  downloader_.Land("JPEG");
  FlowCommands out = flow.OnComplete(4);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Message});
  EXPECT_EQ(out[0].text, u"游戏“Puzzle”未能记录，无法运行");
  // A Flash game still opens.
  DownloadFlow tab = MakeFlow();
  tab.OnLink(Link(u"javascript:CALL_API('FlashTable','Car|/c.jpg|http://h/c.swf?Zuvo|i')"), kPage);
  downloader_.Land("JPEG");
  out = tab.OnComplete(4);
  EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::Message, Kind::ImageFlashAdd, Kind::OpenFlashPage}));
}

// A catalogue that does not record the game (locked by another program, or
// unreadable) leaves no file that no row names: the thumbnail goes at once, a
// downloaded movie when the Flash page playing it closes.
TEST_F(DownloadFlowTest, AFailedRecordLeavesNoFileThatNoRowNames) {
  // Each case fails the insert, or makes the store unreadable, and checks that no thumbnail stays.
  // A downloaded movie stays only until DropUnrecorded runs for the page playing it.
  struct Case {
    const char* what;
    bool readable;
    const char16_t* href;
    bool movie;  // a downloaded movie that the Flash page plays
  };
  const Case cases[] = {
      {"web game, record refused", true, kWebLink, false},
      {"downloaded Flash game, record refused", true, kFlashLink, true},
      {"online Flash game, record refused", true, u"javascript:CALL_API('FlashTable','Car|/c.jpg|http://h/c.swf?Zuvo|i')",
       false},
      {"web game, catalogue unreadable", false, kWebLink, false},
      {"downloaded Flash game, catalogue unreadable", false, kFlashLink, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_.readable = c.readable;
    store_.insertsFail = true;
    DownloadFlow flow = MakeFlow();
    flow.OnLink(Link(c.href), kPage);
    downloader_.Land("JPEG");
    FlowCommands out = flow.OnComplete(4);
    // The Pause stage means a downloaded Flash game, so the movie is fetched before the final
    // commands are read.
    if (flow.stage() == DownloadFlow::Stage::Pause) {
      flow.OnTimer();
      downloader_.Land("FWS-movie");
      out = flow.OnComplete(9);
    }
    EXPECT_TRUE(store_.rows.empty());
    EXPECT_EQ(Files("Jpgs"), std::vector<std::string>{});
    const auto page = std::find_if(out.begin(), out.end(), [](const FlowCommand& k) { return k.kind == Kind::OpenFlashPage; });
    if (!c.movie) {
      EXPECT_EQ(Files("Games"), std::vector<std::string>{});
      if (page != out.end()) EXPECT_TRUE(page->unrecordedFiles.empty());
      continue;
    }
    // The page plays the movie from the game's name, then it goes with the page.
    ASSERT_NE(page, out.end());
    EXPECT_EQ(page->swfUrl, u"");
    EXPECT_EQ(Files("Games"), std::vector<std::string>{"方块消除.swf"});
    EXPECT_EQ(page->unrecordedFiles, std::vector<std::u16string>{appDir_ + u"Games\\方块消除.swf"});
    // The page's list and its mark are all DropUnrecorded needs to delete the movie when the page
    // closes.
    DownloadFlow::DropUnrecorded(page->unrecordedFiles, page->unrecordedMark, files_);
    EXPECT_EQ(Files("Games"), std::vector<std::string>{});
  }
}

TEST_F(DownloadFlowTest, AnUnrecordedMovieTakenOverByALaterDownloadStaysWhenTheFirstPageCloses) {
  store_.insertsFail = true;
  // Each call runs a full Flash download with a new flow and returns the final command, the page
  // to open.
  auto download = [&] {
    DownloadFlow flow = MakeFlow();
    flow.OnLink(Link(kFlashLink), kPage);
    downloader_.Land("JPEG");
    flow.OnComplete(4);
    flow.OnTimer();
    downloader_.Land("FWS-movie");
    const FlowCommands out = flow.OnComplete(9);
    return out.back();
  };
  const FlowCommand first = download();
  const FlowCommand second = download();  // still unrecorded, its own copy in the same place
  ASSERT_EQ(second.kind, Kind::OpenFlashPage);
  // The second download took over the same file with its own mark, so dropping for the first page
  // leaves it. Dropping for the second page removes it.
  DownloadFlow::DropUnrecorded(first.unrecordedFiles, first.unrecordedMark, files_);
  EXPECT_EQ(Files("Games"), std::vector<std::string>{"方块消除.swf"});
  DownloadFlow::DropUnrecorded(second.unrecordedFiles, second.unrecordedMark, files_);
  EXPECT_EQ(Files("Games"), std::vector<std::string>{});
  // Recorded the third time: the first pages' closing leaves the game's movie alone.
  const FlowCommand third = download();
  store_.insertsFail = false;
  // Once the game is recorded, the page gets no unrecorded files. Dropping for the third,
  // unrecorded page then leaves the recorded movie alone.
  const FlowCommand recorded = download();
  EXPECT_TRUE(recorded.unrecordedFiles.empty());
  DownloadFlow::DropUnrecorded(third.unrecordedFiles, third.unrecordedMark, files_);
  EXPECT_EQ(Files("Games"), std::vector<std::string>{"方块消除.swf"});
  EXPECT_EQ(store_.rows.size(), 1u);
}

TEST_F(DownloadFlowTest, RefusedLinksTouchNothing) {
  struct Case {
    FlowHost host;
    const char16_t* href;
    const char16_t* text;
  };
  // The cases are: names refused as paths or device names, including a superscript digit; a wrong
  // table or a single field; and a wrong field count. Each gets the text shown.
  const Case cases[] = {
      {FlowHost::DownloadTab, u"javascript:CALL_API('WebTable','..\\..\\evil|/e.jpg|http://h/e')",
       u"游戏名称“..\\..\\evil”无效"},
      {FlowHost::DownloadTab, u"javascript:CALL_API('FlashTable','CON|/e.jpg|/e.swf|i')", u"游戏名称“CON”无效"},
      {FlowHost::FindGames, u"javascript:CALL_API('WebTable','a:b|/e.jpg|http://h/e')", u"游戏名称“a:b”无效"},
      {FlowHost::FindGames, u"javascript:CALL_API('WebTable','CONIN$|/e.jpg|http://h/e')", u"游戏名称“CONIN$”无效"},
      {FlowHost::DownloadTab, u"javascript:CALL_API('FlashTable','lpt\u00B2|/e.jpg|/e.swf|i')",
       u"游戏名称“lpt\u00B2”无效"},
      {FlowHost::DownloadTab, u"javascript:CALL_API('WebTable','onlyname')", u"内有"},
      {FlowHost::DownloadTab, u"javascript:CALL_API('BadTable','x')", u"内有"},
      {FlowHost::FindGames, u"javascript:CALL_API('FlashTable','a|b')", u"函数错误，请联系系统管理员"},
      {FlowHost::FindGames, u"javascript:CALL_API('FlashTable','a|b|c|d')", u"函数错误，请联系系统管理员"},
  };
  for (const Case& c : cases) {
    DownloadFlow flow = MakeFlow(c.host);
    const FlowCommands out = flow.OnLink(Link(c.href), kPage);
    ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Message});
    EXPECT_EQ(out[0].text, c.text);
    EXPECT_FALSE(flow.busy());
    EXPECT_FALSE(flow.linkUsed());
  }
  // No download and no store look-up at all: every refusal comes before the catalogue is read.
  EXPECT_TRUE(downloader_.starts.empty());
  EXPECT_EQ(store_.finds, 0);
}

// Cancel during the pause stops the downloader once, disarms the timer and deletes the received
// thumbnail. A late tick then returns nothing.
TEST_F(DownloadFlowTest, CancelStopsAndRemovesWhatWasReceived) {
  DownloadFlow flow = MakeFlow();
  flow.OnLink(Link(kFlashLink), kPage);
  downloader_.Land("JPEG");
  flow.OnComplete(4);
  flow.Cancel();
  EXPECT_EQ(downloader_.stops, 1);
  EXPECT_FALSE(timer_.running);
  EXPECT_TRUE(Files("Jpgs").empty());
  EXPECT_TRUE(flow.OnTimer().empty());  // a late tick does nothing
  EXPECT_TRUE(store_.rows.empty());
}

// When the downloader cannot start, the message names the control's file and the flow stays idle.
TEST_F(DownloadFlowTest, AMissingDownloaderIsAClearMessage) {
  downloader_.available = false;
  DownloadFlow flow = MakeFlow(FlowHost::FindGames);
  const FlowCommands out = flow.OnLink(Link(kWebLink), kPage);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Message});
  EXPECT_NE(out[0].text.find(u"TarnelRada.ocx"), std::u16string::npos);
  EXPECT_FALSE(flow.busy());
}

// ---- Files of other games, the loader movies and other downloads -----------

class HostilePortalTest : public DownloadFlowTest {
 protected:
  // Seeds four recorded games with a thumbnail and movie each, plus the loader movies 1.swf and
  // 2.swf. Every file is noted in before_.
  void SetUp() override {
    DownloadFlowTest::SetUp();
    // Recorded games with their files, and the loader movies.
    for (const char* name : {"Alpha", "Beta", "Gamma", "Other"}) {
      store_.rows[Utf8ToUtf16(name)] = {u"local", {}, {}, kPage};
      Put(fs::path("Jpgs") / (std::string(name) + ".jpg"), std::string("picture of ") + name);
      Put(fs::path("Games") / (std::string(name) + ".swf"), std::string("movie of ") + name);
    }
    Put("Games/1.swf", "loader movie 1");
    Put("Games/2.swf", "loader movie 2");
  }
  // Writes the file and remembers its bytes under the same relative path that
  // ExpectOthersUntouched builds.
  void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(dir_ / p, std::ios::binary) << bytes;
    before_[p.generic_string()] = bytes;
  }
  // Every file there before is there with the same bytes; besides them only
  // `added` (path and bytes), and no receive folder is left.
  void ExpectOthersUntouched(const std::map<std::string, std::string>& added, const std::string& what) {
    std::map<std::string, std::string> want = before_;
    want.insert(added.begin(), added.end());
    std::map<std::string, std::string> have;
    for (const char* folder : {"Games", "Jpgs"}) {
      for (const auto& e : fs::directory_iterator(dir_ / folder)) {
        const std::string rel = std::string(folder) + "/" + e.path().filename().string();
        have[rel] = e.is_directory() ? std::string("<folder>") : Read(rel);
      }
    }
    EXPECT_EQ(have, want) << what;
  }
  std::map<std::string, std::string> before_;
};

TEST_F(HostilePortalTest, ReceivedNamesNeverTouchAnotherGamesFilesOrTheLoaderMovies) {
  struct Case {
    const char* what;
    const char16_t* href;
    bool movieFails;                               // the movie answers with an error
    const char16_t* refusal;                       // the link is refused with this message
    std::map<std::string, std::string> added;      // the game's own files afterwards
  };
  // Received names that match recorded files or loader movies must not overwrite them. A name that
  // is a case twin of a recorded game, or that matches a loader movie, is refused outright.
  const Case cases[] = {
      {"movie named 2.swf, thumbnail named after a recorded game",
       u"javascript:CALL_API('FlashTable','New|/x/Other.jpg|/x/2.swf|i')", false, nullptr,
       {{"Games/New.swf", "movie"}, {"Jpgs/New.jpg", "thumbnail"}}},
      {"movie named 1.swf", u"javascript:CALL_API('FlashTable','Neu|/x/fk.jpg|http://h/a/1.swf?v=1|i')", false,
       nullptr, {{"Games/Neu.swf", "movie"}, {"Jpgs/Neu.jpg", "thumbnail"}}},
      {"web thumbnail named after a recorded game", u"javascript:CALL_API('WebTable','Web|/x/Alpha.jpg|http://h/w')",
       false, nullptr, {{"Jpgs/Web.jpg", "thumbnail"}}},
      {"thumbnail named after a recorded game, the movie fails",
       u"javascript:CALL_API('FlashTable','Lost|/x/Beta.jpg|/fail/404.swf|i')", true, nullptr, {}},
      {"movie named after a recorded game's movie, the movie fails",
       u"javascript:CALL_API('FlashTable','Lost2|/x/t.jpg|/x/Beta.swf|i')", true, nullptr, {}},
      {"a name differing from a recorded one only in letter case",
       u"javascript:CALL_API('WebTable','gamma|/x/g.jpg|http://h/g')", false, u"游戏名称“gamma”已被游戏“Gamma”占用",
       {}},
      {"a Flash game named like a loader movie", u"javascript:CALL_API('FlashTable','2|/x/t.jpg|/x/t.swf|i')", false,
       u"游戏名称“2”已被占用", {}},
  };
  for (const Case& c : cases) {
    DownloadFlow flow = MakeFlow();
    downloader_.starts.clear();
    const FlowCommands first = flow.OnLink(Link(c.href), kPage);
    if (c.refusal) {
      ASSERT_EQ(Kinds(first), std::vector<Kind>{Kind::Message}) << c.what;
      EXPECT_EQ(first[0].text, c.refusal) << c.what;
      EXPECT_TRUE(downloader_.starts.empty()) << c.what;
      EXPECT_FALSE(flow.busy()) << c.what;
    } else {
      downloader_.Land("thumbnail");
      // The flow treats the stage after the thumbnail as Pause only for a downloaded Flash game.
      // Web games end here.
      flow.OnComplete(9);
      if (flow.stage() == DownloadFlow::Stage::Pause) {
        flow.OnTimer();
        if (c.movieFails) {
          EXPECT_EQ(Kinds(flow.OnError(1)), std::vector<Kind>{Kind::PanelError}) << c.what;
        } else {
          downloader_.Land("movie");
          EXPECT_EQ(Kinds(flow.OnComplete(5)), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage})) << c.what;
        }
      }
    }
    ExpectOthersUntouched(c.added, c.what);
    // Removing the game's own files keeps the next case's expectation at before_ alone. Rows,
    // however, carry over between cases.
    for (const auto& [path, bytes] : c.added) fs::remove(dir_ / path);
  }
  EXPECT_EQ(store_.rows.count(u"Lost"), 0u);
  EXPECT_EQ(store_.rows.count(u"gamma"), 0u);
  EXPECT_EQ(store_.rows.count(u"New"), 1u);
}

TEST_F(HostilePortalTest, TwoDownloadsSharingAThumbnailAddressEachKeepTheirOwn) {
  // Tab A fetches a slow movie while tab B fetches a web game; both
  // thumbnails come from one address, and B finishes first.
  FakeDownloader otherDownloader;
  DownloadFlow a = MakeFlow();
  // Both flows share the timer, files and store but have separate downloaders. Both thumbnails
  // land as fangkuai.jpg, each in its own receive folder.
  DownloadFlow b({FlowHost::DownloadTab, appDir_, kBase}, otherDownloader, timer_, files_, store_);
  a.OnLink(Link(u"javascript:CALL_API('FlashTable','Slow|/tarnel/jpgs/fangkuai.jpg|/fail/drip.swf|i')"), kPage);
  downloader_.Land("thumbnail of A");
  a.OnComplete(14);
  a.OnTimer();
  b.OnLink(Link(u"javascript:CALL_API('WebTable','Quick|/tarnel/jpgs/fangkuai.jpg|http://h/q')"), kPage);
  otherDownloader.Land("thumbnail of B");
  EXPECT_EQ(Kinds(b.OnComplete(14)), std::vector<Kind>{Kind::ImageFlashAdd});
  downloader_.Land("movie of A");
  EXPECT_EQ(Kinds(a.OnComplete(10)), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage}));
  ExpectOthersUntouched({{"Games/Slow.swf", "movie of A"}, {"Jpgs/Slow.jpg", "thumbnail of A"},
                         {"Jpgs/Quick.jpg", "thumbnail of B"}},
                        "two downloads");
  EXPECT_EQ(store_.rows.count(u"Slow"), 1u);
  EXPECT_EQ(store_.rows.count(u"Quick"), 1u);
}

// B finishes first, so its files and its page's address are kept. A's later completion still opens
// the game but leaves one row and B's bytes.
TEST_F(HostilePortalTest, OneGameInTwoTabsKeepsTheFirstFinishedFilesAndOneRow) {
  FakeDownloader otherDownloader;
  DownloadFlow a = MakeFlow();
  DownloadFlow b({FlowHost::DownloadTab, appDir_, kBase}, otherDownloader, timer_, files_, store_);
  const char16_t* link = u"javascript:CALL_API('FlashTable','Twice|/x/t.jpg|/x/t.swf|i')";
  a.OnLink(Link(link), kPage);
  b.OnLink(Link(link), u"http://other/page");
  downloader_.Land("thumbnail A");
  otherDownloader.Land("thumbnail B");
  a.OnComplete(11);
  b.OnComplete(11);
  a.OnTimer();
  b.OnTimer();
  downloader_.Land("movie A");
  otherDownloader.Land("movie B");
  EXPECT_EQ(Kinds(b.OnComplete(7)), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage}));
  const FlowCommands late = a.OnComplete(7);
  ASSERT_EQ(Kinds(late), (std::vector<Kind>{Kind::ImageFlashAdd, Kind::OpenFlashPage}));
  EXPECT_EQ(late[1].name, u"Twice");
  ExpectOthersUntouched({{"Games/Twice.swf", "movie B"}, {"Jpgs/Twice.jpg", "thumbnail B"}}, "one game twice");
  EXPECT_EQ(store_.rows.at(u"Twice").pageUrl, u"http://other/page");
}

// The twin Delta is recorded only after the link was accepted. The completion must still refuse,
// with the name message, move nothing and write no row.
TEST_F(HostilePortalTest, ACaseTwinRecordedDuringTheDownloadFailsIt) {
  DownloadFlow flow = MakeFlow(FlowHost::FindGames);
  flow.OnLink(Link(u"javascript:CALL_API('WebTable','delta|/x/Alpha.jpg|http://h/d')"), kPage);
  store_.rows[u"Delta"] = {u"web", {}, u"http://h/D", kPage};
  Put("Jpgs/Delta.jpg", "picture of Delta");
  downloader_.Land("thumbnail");
  const FlowCommands out = flow.OnComplete(9);
  ASSERT_EQ(Kinds(out), std::vector<Kind>{Kind::Message});
  EXPECT_EQ(out[0].text, u"“delta”：游戏名称“delta”已被游戏“Delta”占用");
  ExpectOthersUntouched({}, "case twin");
  EXPECT_EQ(store_.rows.count(u"delta"), 0u);
}

// Making a flow sweeps receive folders left in Games by an ended client. It spares the folder a
// running flow is still receiving into, and Cancel then removes that one.
TEST_F(HostilePortalTest, CancelAndStaleReceiveFoldersLeaveNothingAndSpareLiveOnes) {
  DownloadFlow live = MakeFlow();
  live.OnLink(Link(u"javascript:CALL_API('FlashTable','Live|/x/t.jpg|/x/t.swf|i')"), kPage);
  const std::u16string liveFolder = downloader_.starts.back().second;
  downloader_.Land("part");
  // A folder left by a client that ended during a download.
  fs::create_directories(dir_ / "Games" / "~zuvo-dl-999");
  std::ofstream(dir_ / "Games" / "~zuvo-dl-999" / "~rada00000001.tmp") << "stale";
  FakeDownloader otherDownloader;
  DownloadFlow later({FlowHost::DownloadTab, appDir_, kBase}, otherDownloader, timer_, files_, store_);
  EXPECT_FALSE(fs::exists(dir_ / "Games" / "~zuvo-dl-999"));
  EXPECT_TRUE(fs::exists(Native(liveFolder) / "t.jpg"));  // another page's download is spared
  live.Cancel();
  ExpectOthersUntouched({}, "after cancel");
}

// Making a flow deletes hidden part files of the downloader's shape, in either letter case. It
// keeps plain files of that shape and hidden files of any other shape, so those two are erased
// from the expectation.
TEST_F(HostilePortalTest, PartFilesLeftInPlaceByAnEarlierClientGoAndNothingElse) {
  // Hidden part files of the downloader, as a client that received in place left them.
  Put("Jpgs/~radaba2fc005.tmp", "part");
  Put("Games/~RADA0000000F.TMP", "part");
  // Files of the same shape that are not hidden, or hidden files of another shape: the user's.
  Put("Jpgs/~rada00000001.tmp", "plain file");
  Put("Jpgs/~rada0001.tmp", "hidden, other shape");
  files_.hidden = {"~radaba2fc005.tmp", "~RADA0000000F.TMP", "~rada0001.tmp"};
  DownloadFlow flow = MakeFlow();
  EXPECT_FALSE(fs::exists(dir_ / "Jpgs" / "~radaba2fc005.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "Games" / "~RADA0000000F.TMP"));
  before_.erase("Jpgs/~radaba2fc005.tmp");
  before_.erase("Games/~RADA0000000F.TMP");
  ExpectOthersUntouched({}, "leftover sweep");  // the plain file and the other shape stay as they were
}

TEST(GameNameCheck, AcceptsPlainNamesAndRefusesTheRest) {
  // Accepted names include COM0, LPT10 and CONSOLE, so only the exact device names are refused.
  for (const char16_t* ok : {u"方块消除", u"Toms Garden", u"Tom's Garden", u"Space Rocks", u"a.b", u"CONSOLE",
                             u"COM0", u"LPT10", u"x"}) {
    EXPECT_TRUE(IsValidGameName(ok)) << Utf16ToUtf8(ok);
  }
  const std::u16string tooLong(201, u'a');
  // Refused names include empty and dot names, path and wildcard characters, tabs, and device
  // names in any case or with an extension, including CONIN$ and superscript COM¹ and LPT³. Names
  // ending in a dot or a space are refused too, as is anything over 200 characters; exactly 200
  // passes.
  for (std::u16string bad :
       {std::u16string(), std::u16string(u"."), std::u16string(u".."), std::u16string(u"..\\..\\evil"),
        std::u16string(u"x/y"), std::u16string(u"a:b"), std::u16string(u"a*b"), std::u16string(u"a?b"),
        std::u16string(u"a\"b"), std::u16string(u"a<b"), std::u16string(u"a>b"), std::u16string(u"a|b"),
        std::u16string(u"a\tb"), std::u16string(u"CON"), std::u16string(u"con"), std::u16string(u"Nul.swf"),
        std::u16string(u"aux"), std::u16string(u"PRN"), std::u16string(u"com1"), std::u16string(u"LPT9"),
        std::u16string(u"dot."), std::u16string(u"blank "), std::u16string(u"CONIN$"), std::u16string(u"conout$"),
        std::u16string(u"COM\u00B9"), std::u16string(u"LPT\u00B3"), tooLong}) {
    EXPECT_FALSE(IsValidGameName(bad)) << Utf16ToUtf8(bad);
  }
  EXPECT_TRUE(IsValidGameName(std::u16string(200, u'a')));
}

TEST(GameNameCheck, PathsStayDirectlyInsideTheirFolder) {
  // The folder is compared without regard to letter case. A .. step, the folder itself, another
  // folder and a forward slash all count as outside.
  EXPECT_TRUE(IsDirectlyInside(u"C:\\Zuvo\\Jpgs\\", u"c:\\zuvo\\jpgs\\a.jpg"));
  EXPECT_FALSE(IsDirectlyInside(u"C:\\Zuvo\\Jpgs\\", u"C:\\Zuvo\\Jpgs\\..\\a.jpg"));
  EXPECT_FALSE(IsDirectlyInside(u"C:\\Zuvo\\Jpgs\\", u"C:\\Zuvo\\Jpgs\\"));
  EXPECT_FALSE(IsDirectlyInside(u"C:\\Zuvo\\Jpgs\\", u"C:\\Zuvo\\Games\\a.swf"));
  EXPECT_FALSE(IsDirectlyInside(u"C:\\Zuvo\\Jpgs\\", u"C:\\Zuvo\\Jpgs\\x/y.jpg"));
}

}  // namespace
}  // namespace zuvo::client
