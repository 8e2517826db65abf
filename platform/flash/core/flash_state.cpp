#include "platform/flash/core/flash_state.h"

#include "zuvo/utf.h"

namespace zuvo::flash {
namespace {

bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::u16string PercentDecode(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' with two hex digits after it becomes one byte; a bad or cut-off escape such as "%zz"
    // is copied as it stands.
    if (text[i] == u'%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
      // For example, "%2F" gives 2*16+15 = 47, which is '/'.
      bytes += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      bytes += Utf16ToUtf8(text.substr(i, 1));
    }
  }
  // Bytes are gathered as UTF-8 first, so "%C3%A9" becomes a single character.
  return Utf8ToUtf16(bytes);
}

std::u16string BoolText(bool b) { return b ? u"1" : u"0"; }

std::u16string NumberText(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

std::u16string MovieBaseName(std::u16string_view url) {
  url = url.substr(0, url.find_first_of(u"?#"));
  auto slash = url.find_last_of(u"/\\");
  return std::u16string(slash == std::u16string_view::npos ? url : url.substr(slash + 1));
}

std::optional<std::u16string> LocalPathOf(std::u16string_view url) {
  if (StartsWithIgnoreCase(url, u"file:")) {
    std::u16string_view rest = url.substr(5);
    std::u16string prefix;
    if (rest.starts_with(u"///")) {
      rest.remove_prefix(3);           // file:///C:/dir/a.swf
    } else if (rest.starts_with(u"//")) {
      rest.remove_prefix(2);           // file://server/share/a.swf
      prefix = u"\\\\";
    }
    std::u16string path = prefix + PercentDecode(rest);
    for (auto& c : path)
      if (c == u'/') c = u'\\';
    return path;
  }
  auto scheme = url.find(u"://");
  if (scheme != std::u16string_view::npos) return std::nullopt;
  return std::u16string(url);
}

std::u16string_view ScaleModeText(int mode) {
  switch (mode) {
    case 0: return u"show all";
    case 1: return u"no border";
    case 2: return u"exact fit";
    case 3: return u"no scale";
    default: return u"unknown";
  }
}

void FlashPanelState::LoadMovie(int layer, std::u16string_view url) {
  requests_.push_back({u"LoadMovie", NumberText(layer) + u"|" + std::u16string(url)});
  Layer entry{std::u16string(url), false};
  if (auto path = LocalPathOf(url)) entry.missing = path->empty() || !fileExists_(*path);
  // The request is logged even when the URL is empty and the layer is removed.
  if (url.empty()) {
    layers_.erase(layer);  // an empty address unloads the layer
  } else {
    layers_[layer] = std::move(entry);
  }
  // Any load into layer 0, an unload included, sets playing back on.
  if (layer == 0) playingRequested_ = true;
}

void FlashPanelState::SetPlaying(bool playing) {
  requests_.push_back({u"Playing", BoolText(playing)});
  playingRequested_ = playing;
}

void FlashPanelState::SetMenu(bool menu) {
  requests_.push_back({u"Menu", BoolText(menu)});
  menu_ = menu;
}

void FlashPanelState::SetScaleMode(int mode) {
  requests_.push_back({u"ScaleMode", NumberText(mode)});
  scaleMode_ = mode;
}

bool FlashPanelState::Playing() const {
  auto it = layers_.find(0);
  return playingRequested_ && it != layers_.end() && !it->second.missing;
}

std::u16string FlashPanelState::Movie() const {
  auto it = layers_.find(0);
  return it == layers_.end() ? std::u16string() : it->second.url;
}

FlashDisplay FlashPanelState::Display() const {
  FlashDisplay d;
  auto it = layers_.find(0);
  if (it != layers_.end()) {
    d.hasMovie = true;
    d.location = it->second.url;
    auto path = LocalPathOf(it->second.url);
    d.movieName = MovieBaseName(path ? *path : it->second.url);  // file: URLs by their decoded name
    d.remote = !path.has_value();
    d.missingFile = it->second.missing;
  }
  d.playing = Playing();
  d.menu = menu_;
  d.scaleMode = scaleMode_;
  d.scaleText = std::u16string(ScaleModeText(scaleMode_));
  // For example, layers {0, 3, 5} give 2, and layers {3} alone give 1.
  d.otherLayers = static_cast<int>(layers_.size()) - (d.hasMovie ? 1 : 0);
  return d;
}

}  // namespace zuvo::flash
