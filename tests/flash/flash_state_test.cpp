/*
 * Checks the flash panel state model: two free helpers turn a movie address into a shown name and
 * into a local path, and FlashPanelState records each call as a named request while deriving a
 * FlashDisplay from what was loaded. The fixture gives the state an existence check backed by a
 * set of paths. That set decides whether a local movie counts as missing, and a missing movie does
 * not play. Tests call LoadMovie and the setters in order, then read Requests, Display, Movie,
 * Playing and ScaleMode.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/flash/core/flash_state.h"

namespace zuvo::flash {
namespace {

// The name is the last segment after a backslash or slash, with any query or fragment cut off;
// non-ASCII names pass through unchanged and an empty address gives an empty name.
TEST(FlashState, MovieBaseNames) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\Zuvo\\Games\\2.swf", u"2.swf"},
      {u"http://127.0.0.1:8765//tarnel/swf/racer.swf?Zuvo", u"racer.swf"},
      {u"C:\\Zuvo\\Games\\熊猫 跳跳.swf", u"熊猫 跳跳.swf"},
      {u"file:///C:/Zuvo/a.swf#x", u"a.swf"},
      {u"plain.swf", u"plain.swf"},
      {u"", u""},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(MovieBaseName(url), name);
}

// Remote schemes give no path in any letter case. A file URL has its percent escapes decoded, so
// %20 becomes a space, and its slashes become backslashes. A host part turns into a UNC prefix.
TEST(FlashState, LocalPathsOfAddresses) {
  const std::pair<std::u16string, std::optional<std::u16string>> cases[] = {
      {u"http://h/a.swf", std::nullopt},
      {u"HTTPS://h/a.swf", std::nullopt},
      {u"ftp://h/a.swf", std::nullopt},
      {u"C:\\Zuvo\\Games\\a.swf", u"C:\\Zuvo\\Games\\a.swf"},
      {u"file:///C:/Zuvo/Games/a%20b.swf", u"C:\\Zuvo\\Games\\a b.swf"},
      {u"FILE:///C:/Zuvo/%E7%86%8A.swf", u"C:\\Zuvo\\熊.swf"},
      {u"file://server/share/x.swf", u"\\\\server\\share\\x.swf"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(LocalPathOf(url), path);
}

class FlashStateTest : public ::testing::Test {
 protected:
  // The set stands in for the disk; a test may insert into it before loading, because the check
  // reads the set on each call.
  std::set<std::u16string> existing{u"C:\\Zuvo\\Games\\2.swf", u"C:\\Zuvo\\Games\\1.swf",
                                    u"C:\\Zuvo\\Games\\方块消除.swf"};
  // existing is declared before state, so the set is built before the lambda that captures this
  // can be used.
  FlashPanelState state{[this](const std::u16string& p) { return existing.count(p) > 0; }};
};

TEST_F(FlashStateTest, TheGameTabsSequenceIsRecordedAndShown) {
  // Loader movie, then the game from the portal, playing, no menu, exact fit.
  state.LoadMovie(0, u"C:\\Zuvo\\Games\\2.swf");
  // A second load on layer 0 replaces the first as the shown movie, yet both loads stay in the
  // request list in call order.
  state.LoadMovie(0, u"http://127.0.0.1:8765//tarnel/swf/racer.swf?Zuvo");
  state.SetPlaying(true);
  state.SetMenu(false);
  state.SetScaleMode(2);
  // Each request keeps its argument as text: layer and address are joined by "|", booleans become
  // "1" or "0", and the scale mode is its number.
  EXPECT_EQ(state.Requests(), (std::vector<FlashRequest>{
                                  {u"LoadMovie", u"0|C:\\Zuvo\\Games\\2.swf"},
                                  {u"LoadMovie", u"0|http://127.0.0.1:8765//tarnel/swf/racer.swf?Zuvo"},
                                  {u"Playing", u"1"},
                                  {u"Menu", u"0"},
                                  {u"ScaleMode", u"2"},
                              }));
  // The display follows the last layer-0 load; an http address counts as remote and so is never
  // missing.
  FlashDisplay d = state.Display();
  EXPECT_TRUE(d.hasMovie);
  EXPECT_EQ(d.movieName, u"racer.swf");
  EXPECT_TRUE(d.remote);
  EXPECT_FALSE(d.missingFile);
  EXPECT_TRUE(d.playing);
  EXPECT_FALSE(d.menu);
  EXPECT_EQ(d.scaleMode, 2);
  // Mode 2 reads "exact fit"; mode 0 reads "show all" in a later test.
  EXPECT_EQ(d.scaleText, u"exact fit");
  EXPECT_EQ(state.Movie(), u"http://127.0.0.1:8765//tarnel/swf/racer.swf?Zuvo");
}

TEST_F(FlashStateTest, AMissingLocalFileIsShownAndDoesNotPlay) {
  state.LoadMovie(0, u"C:\\Zuvo\\Games\\熊猫 跳跳.swf");
  state.SetPlaying(true);
  FlashDisplay d = state.Display();
  EXPECT_TRUE(d.missingFile);
  EXPECT_FALSE(d.remote);
  // SetPlaying(true) does not take effect while the file is missing; loading an existing file
  // starts playback without another SetPlaying call.
  EXPECT_FALSE(d.playing);
  EXPECT_FALSE(state.Playing());
  state.LoadMovie(0, u"C:\\Zuvo\\Games\\方块消除.swf");   // the downloaded game exists
  EXPECT_FALSE(state.Display().missingFile);
  EXPECT_TRUE(state.Playing());
}

TEST_F(FlashStateTest, FitModeButtonTogglesAndReplayRestartsPlaying) {
  state.LoadMovie(0, u"C:\\Zuvo\\Games\\2.swf");
  state.SetScaleMode(0);
  EXPECT_EQ(state.Display().scaleText, u"show all");
  state.SetScaleMode(2);
  EXPECT_EQ(state.ScaleMode(), 2);
  state.SetPlaying(false);
  EXPECT_FALSE(state.Display().playing);
  // Loading starts playback even after SetPlaying(false).
  state.LoadMovie(0, u"C:\\Zuvo\\Games\\1.swf");        // a loaded movie starts by itself
  EXPECT_TRUE(state.Playing());
  EXPECT_EQ(state.Display().movieName, u"1.swf");
}

TEST_F(FlashStateTest, OtherLayersDoNotReplaceTheMainMovie) {
  state.LoadMovie(0, u"C:\\Zuvo\\Games\\2.swf");
  // Only layer 0 sets the shown name; a load on any other layer raises otherLayers instead.
  state.LoadMovie(1, u"C:\\Zuvo\\Games\\1.swf");
  EXPECT_EQ(state.Display().movieName, u"2.swf");
  EXPECT_EQ(state.Display().otherLayers, 1);
  // After layer 0 is emptied there is no movie and nothing plays, while the count of other layers
  // stays at 1.
  state.LoadMovie(0, u"");                               // unloads layer 0
  EXPECT_FALSE(state.Display().hasMovie);
  EXPECT_FALSE(state.Playing());
  EXPECT_EQ(state.Display().otherLayers, 1);
}

TEST_F(FlashStateTest, FileUrlsAreCheckedAndNamedByTheirPath) {
  existing.insert(u"C:\\Zuvo\\Games\\熊 猫.swf");
  // The existence check and the name both use the decoded local path rather than the URL text.
  state.LoadMovie(0, u"file:///C:/Zuvo/Games/%E7%86%8A%20%E7%8C%AB.swf");
  FlashDisplay d = state.Display();
  EXPECT_EQ(d.movieName, u"熊 猫.swf");
  EXPECT_FALSE(d.missingFile);
  EXPECT_FALSE(d.remote);
  state.LoadMovie(0, u"file:///C:/Zuvo/Games/gone.swf");
  EXPECT_TRUE(state.Display().missingFile);
}

// Defaults with nothing loaded: no movie, not playing, menu on, scale mode 0.
TEST_F(FlashStateTest, NothingLoadedShowsNoMovie) {
  FlashDisplay d = state.Display();
  EXPECT_FALSE(d.hasMovie);
  EXPECT_FALSE(d.playing);
  EXPECT_TRUE(d.menu);
  EXPECT_EQ(d.scaleMode, 0);
}

}  // namespace
}  // namespace zuvo::flash
