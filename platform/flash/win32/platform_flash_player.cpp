// The Shockwave Flash control hosted through COM (where it is registered): a
// minimal in-place OLE site in a child window; the control is driven through
// IDispatch by member name.
#include <windows.h>
#include <ole2.h>

#include <vector>

#include "platform/flash/flash_player.h"
#include "ole_site.h"
#include "this_module.h"
#include "wide.h"

namespace zuvo::flash {
namespace {

// All hosts share this one window class. Registering it again fails with
// ERROR_CLASS_ALREADY_EXISTS, which Create accepts.
constexpr wchar_t kHostClass[] = L"ZuvoFlashHost";

// The player's lifetime belongs to its unique_ptr, not to COM.
class PlatformFlashPlayer final : public IFlashPlayer, public OleControlSite {
 public:
  // The control is closed and detached from this site before its interfaces are released, so it
  // stops calling back into this object. OleUninitialize runs only when OleInitialize succeeded.
  // That includes S_FALSE (already initialised), which still needs its matching call.
  ~PlatformFlashPlayer() override {
    if (oleObject_) {
      oleObject_->Close(OLECLOSE_NOSAVE);
      oleObject_->SetClientSite(nullptr);
    }
    if (dispatch_) dispatch_->Release();
    if (oleObject_) oleObject_->Release();
    if (host_) DestroyWindow(host_);
    if (oleStarted_) OleUninitialize();
  }

  // Returns false at the first step that fails. Whatever was built by then is released by the
  // destructor when the factory drops the player. The ProgID is looked up first, so a machine
  // without the control fails before any window or COM start-up.
  [[nodiscard]] bool Create(HWND parent, const FlashPlayerOptions& options) {
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"ShockwaveFlash.ShockwaveFlash", &clsid))) return false;
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kHostClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    const RECT& b = options.bounds;
    // The host is a child of parent at options.bounds. WS_CLIPCHILDREN keeps its painting off the
    // control's own child windows.
    host_ = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_CLIPCHILDREN | (options.visible ? WS_VISIBLE : 0), b.left,
                            b.top, b.right - b.left, b.bottom - b.top, parent, nullptr, wc.hInstance, nullptr);
    if (!host_) return false;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&oleObject_))))
      return false;
    // This object is the client site. In-place activation then puts the control inside host_ over
    // its whole client rectangle.
    oleObject_->SetClientSite(this);
    RECT client;
    GetClientRect(host_, &client);
    if (FAILED(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, host_, &client))) return false;
    // Success also requires IDispatch. Every LoadMovie and put_ call goes through it, and without
    // it they all fail.
    return SUCCEEDED(oleObject_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_)));
  }

  // IFlashPlayer
  HWND Window() const override { return host_; }
  FlashEngine Engine() const override { return FlashEngine::kPlatform; }
  // Moving the host alone does not resize the control. It is also told the new client rectangle as
  // both its position and clip rectangles.
  void SetBounds(const RECT& b) override {
    MoveWindow(host_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
      RECT client;
      GetClientRect(host_, &client);
      inPlace->SetObjectRects(&client, &client);
      inPlace->Release();
    }
  }
  // SW_SHOWNA shows the window without activating it, so focus stays where it was.
  void SetVisible(bool visible) override { ShowWindow(host_, visible ? SW_SHOWNA : SW_HIDE); }

  // The call is logged before it is sent, so CallLog lists it even when Invoke fails. The log
  // argument reads "layer|url", e.g. "0|a.swf".
  void LoadMovie(int layer, const std::wstring& url) override {
    calls_.push_back({L"LoadMovie", std::to_wstring(layer) + L"|" + url});
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    // IDispatch takes arguments last-first, so args[0] holds the url (the second parameter) and
    // args[1] holds the layer.
    args[0].vt = VT_BSTR;  // arguments go in reverse order
    args[0].bstrVal = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
    args[1].vt = VT_I4;
    args[1].lVal = layer;
    DISPPARAMS params{args, nullptr, 2, 0};
    (void)Invoke(L"LoadMovie", DISPATCH_METHOD, params);
    // Only the BSTR needs freeing; the VT_I4 argument owns nothing.
    VariantClear(&args[0]);
    // Only layer 0 changes the reported movie, whether or not the control accepted the call.
    movie_ = layer == 0 ? url : movie_;
  }
  void put_Playing(bool playing) override {
    calls_.push_back({L"Playing", playing ? L"1" : L"0"});
    // The cached value changes only when the control accepted the property put. Playing()
    // therefore reports the last accepted value, not the last requested one.
    playing_ = PutBool(L"Playing", playing) ? playing : playing_;
  }
  void put_Menu(bool menu) override {
    calls_.push_back({L"Menu", menu ? L"1" : L"0"});
    menu_ = PutBool(L"Menu", menu) ? menu : menu_;
  }
  void put_ScaleMode(int mode) override {
    calls_.push_back({L"ScaleMode", std::to_wstring(mode)});
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = mode;
    if (PutProperty(L"ScaleMode", value)) scaleMode_ = mode;
  }
  bool Playing() const override { return playing_; }
  bool Menu() const override { return menu_; }
  int ScaleMode() const override { return scaleMode_; }
  std::wstring Movie() const override { return movie_; }
  std::vector<FlashCall> CallLog() const override { return calls_; }

 private:
  HWND SiteWindow() const override { return host_; }

  // Looks up the member's DISPID by name on every call. No result, exception info or argument
  // error is collected; only success or failure is returned.
  [[nodiscard]] bool Invoke(const wchar_t* name, WORD flags, DISPPARAMS& params) {
    if (!dispatch_) return false;
    DISPID id;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
    return SUCCEEDED(dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, nullptr, nullptr, nullptr));
  }
  // A property put must name its single argument DISPID_PROPERTYPUT, or IDispatch rejects the
  // call.
  [[nodiscard]] bool PutProperty(const wchar_t* name, VARIANT& value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return Invoke(name, DISPATCH_PROPERTYPUT, params);
  }
  [[nodiscard]] bool PutBool(const wchar_t* name, bool b) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return PutProperty(name, value);
  }

  HWND host_ = nullptr;
  bool oleStarted_ = false;
  IOleObject* oleObject_ = nullptr;
  IDispatch* dispatch_ = nullptr;
  // Every request in the order it arrived, including those the control refused.
  std::vector<FlashCall> calls_;
  std::wstring movie_;
  // These mirror what the control accepted through this object and are never read back from it.
  // menu_ starts true and scaleMode_ starts at 0.
  bool playing_ = false;
  bool menu_ = true;
  int scaleMode_ = 0;
};

}  // namespace

std::unique_ptr<IFlashPlayer> CreatePlatformFlashPlayer(HWND parent, const FlashPlayerOptions& options) {
  try {
    auto player = std::make_unique<PlatformFlashPlayer>();
    if (!player->Create(parent, options)) return nullptr;
    return player;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace zuvo::flash
