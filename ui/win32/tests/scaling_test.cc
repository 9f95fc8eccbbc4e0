// Layout units (120 pixels per inch) on screens of other densities.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/win32/dpi.h"
#include "ui/win32/gdi_canvas.h"

namespace brontel::ui::win32 {
namespace {

TEST(ScalingTest, LayoutUnitsGoToPixelsAndBackCoveringThem) {
  struct Case {
    int dpi;
    int layout;
    int device;
  } const cases[] = {{96, 675, 540}, {120, 675, 675}, {144, 675, 810}, {192, 675, 1080},
                     {96, 13, 10},   {144, 13, 16},   {192, 1, 2},     {96, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToDevice(c.layout, c.dpi), c.device) << c.dpi << " " << c.layout;
    for (int pixels = 0; pixels < 300; ++pixels) {
      // The layout size given back covers the pixels, by less than a layout unit more.
      const int back = ToLayout(pixels, c.dpi);
      ASSERT_GE(ToDevice(back, c.dpi), pixels) << c.dpi << " " << pixels;
      if (back > 0) {
        ASSERT_LE(ToDevice(back - 1, c.dpi), pixels) << c.dpi << " " << pixels;
      }
    }
  }
}

// The backdrop's bands meet on the screen at every density: no row is left unpainted and none
// holds a colour out of order.
TEST(ScalingTest, AdjacentFillsMeetWithoutGapsAtEveryDensity) {
  for (int dpi : {96, 120, 144, 192}) {
    const int height = ToDevice(255, dpi);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, height);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, 4, height};
    HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(dc, &all, magenta);
    ::DeleteObject(magenta);

    GdiCanvas canvas(dc, 0, 0, 4, 255, dpi);
    for (int band = 0; band < 255; ++band) {
      canvas.SetBrushColor(RgbColor(0, 0, static_cast<std::uint8_t>(band)));
      canvas.FillRect(Rect{0, band, 4, band + 1});
    }
    int last = -1;
    for (int row = 0; row < height; ++row) {
      const COLORREF pixel = ::GetPixel(dc, 1, row);
      ASSERT_NE(pixel, RGB(255, 0, 255)) << dpi << " row " << row;
      const int blue = GetBValue(pixel);
      ASSERT_GE(blue, last) << dpi << " row " << row;
      last = blue;
    }
    EXPECT_EQ(last, 254);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
}

}  // namespace
}  // namespace brontel::ui::win32
