// Pictures in the BMP file format, drawn and turned into icons by GDI.
#pragma once

#include <windows.h>

#include <span>

namespace brontel::ui::win32 {

// A view of a BMP file's header and pixels inside bytes that outlive it.
struct DibView {
  const BITMAPINFO* info = nullptr;
  const void* bits = nullptr;
  int width = 0;
  int height = 0;  // always positive; the header says whether rows run up or down
};

// Reads the file header and the bitmap header; false when `bytes` is no BMP file this can draw
// (too short, pixels outside the bytes, a header older than Windows 3).
bool ParseBmp(std::span<const unsigned char> bytes, DibView& view);

// Draws a BMP file of up to 256 palette colours stretched over `box`, with `background` where
// the picture shows the colour of its first pixel (a corner). Draws nothing and returns false
// when the bytes are no such file.
bool DrawOnBackground(HDC dc, const RECT& box, std::span<const unsigned char> bytes,
                      COLORREF background);

// An icon from a BMP file's pixels, fully opaque; null when the bytes are no BMP file. The
// caller destroys it.
HICON MakeIcon(std::span<const unsigned char> bytes);

}  // namespace brontel::ui::win32
