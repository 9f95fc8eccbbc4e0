// grab_screen OUT.png: saves what the screen shows as a PNG, for pictures of a program running
// under Wine on a virtual display (the README's screenshots).
// grab_screen --wait-blue X Y: waits until screen pixel (X, Y) is mostly blue (the installer's
// backdrop has been painted there), then prints the wall-clock time in milliseconds since
// 1970, for timing a program's first painted window from outside (bench/startup_time).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/win32/testing/png_file.h"

namespace {

int WaitForBlue(int x, int y) {
  for (int i = 0; i < 60000; ++i) {
    HDC screen = ::GetDC(nullptr);
    const COLORREF pixel = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    if (pixel != CLR_INVALID && GetBValue(pixel) > 100 && GetRValue(pixel) < 60 &&
        GetGValue(pixel) < 60) {
      FILETIME now;
      ::GetSystemTimeAsFileTime(&now);
      const unsigned long long ticks =
          (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
      std::printf("%llu\n", (ticks - 116444736000000000ULL) / 10000);
      return 0;
    }
    ::Sleep(2);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ::SetProcessDPIAware();
  if (argc == 4 && std::string(argv[1]) == "--wait-blue") {
    return WaitForBlue(std::atoi(argv[2]), std::atoi(argv[3]));
  }
  if (argc != 2) {
    std::fputs("usage: grab_screen OUT.png | grab_screen --wait-blue X Y\n", stderr);
    return 2;
  }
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
