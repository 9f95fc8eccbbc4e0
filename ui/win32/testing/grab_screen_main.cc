// grab_screen OUT.png: saves what the screen shows as a PNG, for pictures of a program running
// under Wine on a virtual display (the README's screenshots).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ui/win32/testing/png_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: grab_screen OUT.png\n", stderr);
    return 2;
  }
  ::SetProcessDPIAware();
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memory == nullptr || section == nullptr) return 1;
  HGDIOBJ old = ::SelectObject(memory, section);
  ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  ::GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(width) * height);
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  ::SelectObject(memory, old);
  ::DeleteObject(section);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return brontel::ui::win32::testing::WritePng(argv[1], width, height, pixels) ? 0 : 1;
}
