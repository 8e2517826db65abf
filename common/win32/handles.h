/*
 * Puts Win32 handles, DCs, object selections, COM references and COM initialisation into owners
 * bound to a scope. None of them can be copied, except ComPtr, whose copy adds a reference.
 * UniqueHandle takes a traits type that says which value means empty, which values are live and
 * which call frees a handle; the aliases pair each handle type with its traits. ComPtr and
 * ComApartment cover COM, while WindowDc and SelectGuard undo GetDC and SelectObject.
 */
#pragma once
// RAII owners for the Win32 handles the product makes. Each frees its handle
// with the matching call when it goes out of scope; release() hands it on.
#include <windows.h>
#include <objbase.h>
#include <utility>

namespace zuvo {

template <typename H, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(H h) : h_(h) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
  // The other owner's handle is taken before this one's is closed, so moving an owner into itself
  // keeps the handle open.
  UniqueHandle& operator=(UniqueHandle&& o) noexcept { reset(o.release()); return *this; }
  ~UniqueHandle() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return Traits::Valid(h_); }
  H release() { H h = h_; h_ = Traits::Invalid(); return h; }
  // Closes the held handle only when the traits call it live, then holds h, which may be the empty
  // value.
  void reset(H h = Traits::Invalid()) {
    if (Traits::Valid(h_)) Traits::Close(h_);
    h_ = h;
  }
  // Meant for the out-parameter of a create call; the old handle is freed first so it is not
  // overwritten and leaked.
  H* put() { reset(); return &h_; }

 private:
  H h_ = Traits::Invalid();
};

// Valid refuses both NULL and INVALID_HANDLE_VALUE because the kernel creators return one or the
// other on failure, so a wrapped INVALID_HANDLE_VALUE is never closed.
struct KernelHandleTraits {  // CreateFile & co.: INVALID_HANDLE_VALUE or NULL
  static HANDLE Invalid() { return nullptr; }
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct RegKeyTraits {
  static HKEY Invalid() { return nullptr; }
  static bool Valid(HKEY h) { return h != nullptr; }
  static void Close(HKEY h) { ::RegCloseKey(h); }
};
struct ModuleTraits {
  static HMODULE Invalid() { return nullptr; }
  static bool Valid(HMODULE h) { return h != nullptr; }
  static void Close(HMODULE h) { ::FreeLibrary(h); }
};
struct MemoryDcTraits {  // CreateCompatibleDC
  static HDC Invalid() { return nullptr; }
  static bool Valid(HDC h) { return h != nullptr; }
  static void Close(HDC h) { ::DeleteDC(h); }
};
template <typename G>
struct GdiObjectTraits {  // bitmaps, brushes, pens, fonts, regions
  static G Invalid() { return nullptr; }
  static bool Valid(G h) { return h != nullptr; }
  static void Close(G h) { ::DeleteObject(h); }
};
struct IconTraits {
  static HICON Invalid() { return nullptr; }
  static bool Valid(HICON h) { return h != nullptr; }
  static void Close(HICON h) { ::DestroyIcon(h); }
};

// DestroyCursor is meant for cursors the process loaded itself, so a shared system cursor does not
// belong in this owner.
struct CursorTraits {  // LoadImage(IMAGE_CURSOR) from a file, not shared
  static HCURSOR Invalid() { return nullptr; }
  static bool Valid(HCURSOR h) { return h != nullptr; }
  static void Close(HCURSOR h) { ::DestroyCursor(h); }
};

using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using UniqueHKey = UniqueHandle<HKEY, RegKeyTraits>;
using UniqueModule = UniqueHandle<HMODULE, ModuleTraits>;
using UniqueMemoryDc = UniqueHandle<HDC, MemoryDcTraits>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<HPEN, GdiObjectTraits<HPEN>>;
using UniqueFont = UniqueHandle<HFONT, GdiObjectTraits<HFONT>>;
using UniqueRegion = UniqueHandle<HRGN, GdiObjectTraits<HRGN>>;
using UniqueIcon = UniqueHandle<HICON, IconTraits>;
using UniqueCursor = UniqueHandle<HCURSOR, CursorTraits>;

// A DC from GetDC, released to its window.
class WindowDc {
 public:
  // GetDC can return null; get() then yields null and the destructor releases nothing.
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() { if (dc_) ::ReleaseDC(hwnd_, dc_); }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Selects an object into a DC for one scope and puts the old one back.
class SelectGuard {
 public:
  // A null obj selects nothing, and a failed SelectObject returns null; in either case the
  // destructor restores nothing.
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() { if (old_) ::SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A COM interface pointer that releases its reference.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(T* p) : p_(p) {}  // adopts a reference
  ComPtr(const ComPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
  // AddRef comes before reset, so assigning a pointer to itself never drops its last reference in
  // between.
  ComPtr& operator=(const ComPtr& o) { if (o.p_) o.p_->AddRef(); reset(o.p_); return *this; }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& o) noexcept { reset(std::exchange(o.p_, nullptr)); return *this; }
  ~ComPtr() { reset(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // The current reference is released first, so a call that fills the pointer does not leak it.
  T** put() { reset(); return &p_; }
  void reset(T* p = nullptr) { if (p_) p_->Release(); p_ = p; }

 private:
  T* p_ = nullptr;
};

// COM initialised for the scope of a thread.
class ComApartment {
 public:
  // S_FALSE (COM already initialised on this thread) counts as success and is balanced as well,
  // while RPC_E_CHANGED_MODE (another apartment model) fails and is not balanced.
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) : hr_(::CoInitializeEx(nullptr, model)) {}
  ~ComApartment() { if (SUCCEEDED(hr_)) ::CoUninitialize(); }
  bool ok() const { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_;
};

}  // namespace zuvo
