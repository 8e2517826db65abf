#pragma once
// The Flash game tab's portable side: the game's address, the key-help
// document, the layouts in twips, the player calls for open, replay and fit,
// and the full-screen / pop-out modes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::client {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kFlashDesignWidth = 11880;  // client area as designed, twips
inline constexpr int kFlashDesignHeight = 9270;
inline constexpr int kFlashInStripWidth = 11865;  // after full screen off in the strip
inline constexpr int kFlashInStripHeight = 9195;
inline constexpr int kFlashPoppedWidth = 10500;
inline constexpr int kFlashPoppedHeight = 9200;

// Empty: the downloaded movie appDir + "Games\<name>.swf" (appDir ends in
// "\"); http:// or https:// in any case: unchanged; else base + text.
std::u16string FlashGameAddress(std::u16string_view swfUrl, std::u16string_view name, std::u16string_view appDir,
                                std::u16string_view base);

// The key-help page, one entry per written line. The introduction has "%20"
// turned into blanks, then is percent-decoded and written unchanged; the icon
// sprite is addressed from the program folder with "/" separators.
std::vector<std::u16string> KeyHelpDocument(std::u16string_view introduce, std::u16string_view appDir);

struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipRect&) const = default;
};

struct FlashTabLayout {
  int pageWidth = 0, pageHeight = 0;
  TwipRect flash;     // FlashReplay
  TwipRect toolbar;   // Pic_Btn; Pic_Say takes the same place
  int imgRightLeft = 0;
  int webCloseLeft = 0, webMinLeft = 0;
  int picUpLeft = 0;  // PicUp and PicRada
  int keyHelpWidth = 0;  // WebBrowser1
  bool fullScreenBackground = false;  // "Pan_Button_middle.gif" instead of the .bmp
  bool operator==(const FlashTabLayout&) const = default;
};

inline constexpr int kFlashStripHeight = 780;

// The page's own resize at outer size width x height.
FlashTabLayout FlashNormalLayout(int width, int height);
// Full screen on at the maximised size; toolbarLeft 0 when popped out, else
// as it was (60).
FlashTabLayout FlashFullScreenLayout(int width, int height, int toolbarLeft);
// Full screen off while in the strip: the page goes back to 11865 x 9195.
FlashTabLayout FlashFullScreenOffInStripLayout();

// The Shockwave Flash control as the tab drives it.
class FlashMoviePort {
 public:
  virtual ~FlashMoviePort() = default;
  virtual void LoadMovie(int layer, const std::u16string& url) = 0;
  virtual void SetPlaying(bool playing) = 0;
  virtual void SetMenu(bool menu) = 0;
  virtual void SetScaleMode(int mode) = 0;
};

inline constexpr int kFlashScaleShowAll = 0;
inline constexpr int kFlashScaleExactFit = 2;

// The loader "Games\2.swf", then the game, playing, no menu, exact fit.
void OpenFlashMovie(FlashMoviePort& player, std::u16string_view appDir, const std::u16string& gameAddress);
// The replay loader "Games\1.swf", then the game again, playing.
void ReplayFlashMovie(FlashMoviePort& player, std::u16string_view appDir, const std::u16string& gameAddress);
// The fit button after its value flipped: pressed shows all, released fits.
void ApplyFitMode(FlashMoviePort& player, bool pressed);

// Full screen and pop-out: what the page and the main window must do.
struct FlashModeStep {
  std::optional<bool> mainFullScreenFlag;  // set the main window's flag to "1"/"0"
  bool maximiseMain = false;
  bool restoreMain = false;
  bool maximisePage = false;
  bool restorePage = false;
  bool pageFillsMain = false;            // page takes the main window's size
  std::optional<int> toolbarLeft;        // twips
  bool fullScreenLayout = false;         // lay out with FlashFullScreenLayout
  bool inStripOffLayout = false;         // lay out with FlashFullScreenOffInStripLayout
  bool releaseFromStrip = false;         // CTabItems::ReleaseForm, then the popped size
};

class FlashTabModes {
 public:
  bool popped() const { return popped_; }
  bool fullScreen() const { return fullScreen_; }
  // The full-screen button after its value flipped.
  std::vector<FlashModeStep> SetFullScreen(bool on);
  // Leaves full screen first (in the strip), then pops out.
  std::vector<FlashModeStep> PopOut();
  // The tab index to select when the page closes: 2 (find games) only for a
  // page in the strip while the main window is not closing itself.
  std::optional<int> SelectOnClose(bool mainClosing) const;

 private:
  bool popped_ = false;
  bool fullScreen_ = false;
};

// The full-screen button's tooltip.
std::u16string FullScreenTooltip(bool on);

}  // namespace zuvo::client
