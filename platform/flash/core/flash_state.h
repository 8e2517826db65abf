#pragma once
// What the Flash stand-in panel knows and shows: the requests it received, the
// movie per layer, playing, menu and scale mode, and whether a local movie
// file exists. Portable; the file check is handed in.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::flash {

struct FlashRequest {
  std::u16string name;       // "LoadMovie", "Playing", "Menu", "ScaleMode"
  std::u16string argument;   // "0|<url>", "1"/"0", the mode number
  bool operator==(const FlashRequest&) const = default;
};

struct FlashDisplay {
  bool hasMovie = false;
  std::u16string movieName;  // base name of the layer-0 movie
  std::u16string location;   // the address as given
  bool remote = false;       // http(s): played from the network, never checked
  bool missingFile = false;  // a local path that does not exist
  bool playing = false;
  bool menu = true;
  int scaleMode = 0;
  std::u16string scaleText;  // "show all", "exact fit", ...
  int otherLayers = 0;       // movies loaded into layers other than 0
};

// The file name part of an address or path: after the last "/" or "\", without
// a query ("?Zuvo") or fragment.
std::u16string MovieBaseName(std::u16string_view url);

// The local path an address names, or nullopt for http(s) and other schemes.
// "file:" URLs are turned into paths (percent-escapes decoded as UTF-8).
std::optional<std::u16string> LocalPathOf(std::u16string_view url);

std::u16string_view ScaleModeText(int mode);

class FlashPanelState {
 public:
  using FileExists = std::function<bool(const std::u16string& path)>;
  explicit FlashPanelState(FileExists fileExists) : fileExists_(std::move(fileExists)) {}

  void LoadMovie(int layer, std::u16string_view url);
  void SetPlaying(bool playing);
  void SetMenu(bool menu);
  void SetScaleMode(int mode);

  // Playing only when asked to and a movie that exists is loaded.
  bool Playing() const;
  bool Menu() const { return menu_; }
  int ScaleMode() const { return scaleMode_; }
  std::u16string Movie() const;
  const std::vector<FlashRequest>& Requests() const { return requests_; }
  FlashDisplay Display() const;

 private:
  struct Layer {
    std::u16string url;
    bool missing = false;
  };
  FileExists fileExists_;
  std::map<int, Layer> layers_;
  bool playingRequested_ = true;  // a loaded movie starts playing, as the control's does
  bool menu_ = true;
  int scaleMode_ = 0;
  std::vector<FlashRequest> requests_;
};

}  // namespace zuvo::flash
