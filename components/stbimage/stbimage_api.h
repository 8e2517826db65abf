// Interface of "stbimage.dll", the image library the tab strip loads by name
// from the program folder. Callers resolve each export with GetProcAddress
// using the names below (undecorated, __stdcall).
//
// Handles and coordinates are 32-bit integers. An image handle is a small
// table index, never a pointer; 0 means "no image". Every blit draws the
// image with its per-pixel alpha (PNG transparency) blended over what is
// already in the DC, and answers nonzero when it drew something, 0 when it
// drew nothing (handle 0 or unknown, zero or negative sizes, a source
// rectangle outside the image). Source rectangles are clipped to the image.
// No export throws or crashes on bad arguments.
#pragma once

#include <windows.h>

#include <cstdint>

namespace stbimage {

// File name in the ANSI code page; answers 0 when the file cannot be read or
// decoded.
using LoadImageFn = std::int32_t(__stdcall*)(const char* fileName);
// Our extension for paths outside the ANSI code page (same result as above).
using LoadImageWFn = std::int32_t(__stdcall*)(const wchar_t* fileName);
// Unscaled copy of the Width x Height piece at (SrcX, SrcY) to (X, Y).
using BitBltFn = std::int32_t(__stdcall*)(HDC hDC, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height, std::int32_t hImage, std::int32_t srcX,
                                          std::int32_t srcY);
// Stretches the source rectangle over the target rectangle.
using StretchBltFn = std::int32_t(__stdcall*)(HDC hDC, std::int32_t x, std::int32_t y, std::int32_t width,
                                              std::int32_t height, std::int32_t hImage, std::int32_t srcX,
                                              std::int32_t srcY, std::int32_t srcWidth,
                                              std::int32_t srcHeight);
// Nine-grid: the Left/Top/Right/Bottom borders keep their size, edges stretch
// along one axis, the middle along both. A target narrower than Left + Right
// (or lower than Top + Bottom) shrinks the borders instead of mirroring.
using GridBltFn = std::int32_t(__stdcall*)(HDC hDC, std::int32_t x, std::int32_t y, std::int32_t width,
                                           std::int32_t height, std::int32_t hImage, std::int32_t srcX,
                                           std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                                           std::int32_t left, std::int32_t top, std::int32_t right,
                                           std::int32_t bottom);
// Frees the image; an unknown or already freed handle is ignored (answers 0).
using DestroyImageFn = std::int32_t(__stdcall*)(std::int32_t hImage);
// Our extension for tests and tools: the image's size; 0 for an unknown handle.
using ImageSizeFn = std::int32_t(__stdcall*)(std::int32_t hImage, std::int32_t* width, std::int32_t* height);

inline constexpr wchar_t kDllName[] = L"stbimage.dll";
inline constexpr char kLoadImage[] = "stb_LoadImage";
inline constexpr char kLoadImageW[] = "stb_LoadImageW";
inline constexpr char kBitBlt[] = "stb_BitBlt";
inline constexpr char kStretchBlt[] = "stb_StretchBlt";
inline constexpr char kGridBlt[] = "stb_GridBlt";
inline constexpr char kDestroyImage[] = "stb_DestroyImage";
inline constexpr char kImageSize[] = "stb_ImageSize";

}  // namespace stbimage
