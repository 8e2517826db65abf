#pragma once
// The Flash player host: what the Flash game tab uses of the Shockwave Flash
// control. Two implementations sit behind it: the platform control hosted
// through COM where "ShockwaveFlash.ShockwaveFlash" is registered, and a stand-in
// panel (a child window) that shows the movie's name, whether it plays, its
// scale mode and "missing file" for a local path that does not exist.
//
// Every member is called on the UI thread that created the player. No events.
// Link with target `zuvo_flash` (win32 tree).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zuvo::flash {

// ScaleMode values the client uses.
inline constexpr int kScaleShowAll = 0;   // whole movie visible, proportions kept
inline constexpr int kScaleExactFit = 2;  // stretched to the control

// One request the player received, for tests: e.g. {L"LoadMovie", L"0|C:\\Zuvo\\Games\\2.swf"},
// {L"Playing", L"1"}, {L"Menu", L"0"}, {L"ScaleMode", L"2"}.
struct FlashCall {
  std::wstring name;
  std::wstring argument;
  bool operator==(const FlashCall&) const = default;
};

enum class FlashEngine { kStandIn, kPlatform };

class IFlashPlayer {
 public:
  virtual ~IFlashPlayer() = default;

  virtual HWND Window() const = 0;
  virtual FlashEngine Engine() const = 0;
  // Position inside the parent, in pixels.
  virtual void SetBounds(const RECT& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;

  // url: an http(s) address, a file: URL or a local path.
  virtual void LoadMovie(int layer, const std::wstring& url) = 0;
  virtual void put_Playing(bool playing) = 0;
  virtual void put_Menu(bool menu) = 0;
  virtual void put_ScaleMode(int mode) = 0;

  virtual bool Playing() const = 0;
  virtual bool Menu() const = 0;
  virtual int ScaleMode() const = 0;
  // The movie last loaded into layer 0 ("" before any).
  virtual std::wstring Movie() const = 0;
  // Every request so far, oldest first.
  virtual std::vector<FlashCall> CallLog() const = 0;
};

struct FlashPlayerOptions {
  RECT bounds{0, 0, 0, 0};
  bool visible = true;
};

// The platform control when "ShockwaveFlash.ShockwaveFlash" is registered and
// can be hosted, else the stand-in panel; environment variable
// ZUVO_FLASH_ENGINE = "standin" forces the panel. nullptr only when not even
// the panel's window can be made.
std::unique_ptr<IFlashPlayer> CreateFlashPlayer(HWND parent, const FlashPlayerOptions& options = {});
std::unique_ptr<IFlashPlayer> CreateStandInFlashPlayer(HWND parent, const FlashPlayerOptions& options = {});
// nullptr when the control is not registered or cannot be hosted.
std::unique_ptr<IFlashPlayer> CreatePlatformFlashPlayer(HWND parent, const FlashPlayerOptions& options = {});

}  // namespace zuvo::flash
