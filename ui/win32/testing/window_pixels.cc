/*
 * Provides two helpers for the test hooks. RunPending drains the calling thread's queue through
 * the program's own message handling. ReadPixels copies a window area into a top-down 32-bit DIB
 * section and returns it as 0x00RRGGBB values. Callers run RunPending and repaint before
 * ReadPixels, so what is read is what the window has drawn.
 */
#include "ui/win32/testing/window_pixels.h"

#include "ui/win32/message_loop.h"

namespace brontel::ui::testing {

void RunPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    win32::HandleMessage(msg);
  }
}

std::vector<std::uint32_t> ReadPixels(HWND window, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return {};
  // Without DCX_CLIPCHILDREN: the children's pixels are read too.
  HDC dc = ::GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  HDC memory = ::CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The DIB section exposes its memory through `bits`, so the copied pixels can be read directly
  // without GetDIBits.
  HBITMAP section = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<std::uint32_t> pixels;
  if (memory != nullptr && section != nullptr) {
    HGDIOBJ old = ::SelectObject(memory, section);
    const bool read =
        ::BitBlt(memory, 0, 0, width, height, dc, area.left, area.top, SRCCOPY) != FALSE;
    ::GdiFlush();
    ::SelectObject(memory, old);
    // GdiFlush above ensures the BitBlt has finished writing before the bits are read. The fourth
    // byte of each pixel is masked off, since it may hold anything.
    if (read) {
      const auto* p = static_cast<const std::uint32_t*>(bits);
      pixels.assign(p, p + static_cast<std::size_t>(width) * height);
      for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    }
  }
  // The section is deselected from `memory` before it is deleted, and both are freed whether or
  // not the read succeeded.
  if (section != nullptr) ::DeleteObject(section);
  if (memory != nullptr) ::DeleteDC(memory);
  ::ReleaseDC(window, dc);
  return pixels;
}

}  // namespace brontel::ui::testing
