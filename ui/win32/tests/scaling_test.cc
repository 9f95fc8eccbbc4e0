// Layout units (120 pixels per inch) on screens of other densities.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/testing/test_backend.h"
#include "ui/tests/test_form.h"
#include "ui/win32/dpi.h"
#include "ui/win32/form_peer.h"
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

HWND WindowOf(const Control& control) {
  return static_cast<const Win32Peer*>(control.GetPeer())->Window();
}

// The control's window in the client pixels of its parent's window.
RECT PixelBounds(const Control& control) {
  HWND window = WindowOf(control);
  RECT r;
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The window moved onto a monitor of another density: the system sends WM_DPICHANGED with the
// place it suggests. The window takes that place, and every control, nested ones too, its
// layout bounds and font at the new density; the form reports its client size in layout units.
TEST(ScalingTest, AWindowOnAnotherDensityTakesTheSuggestedPlaceAndRescalesItsControls) {
  Application app(testing::CreateTestBackend());
  TestForm* form = nullptr;
  app.CreateForm(form,
                 "frmTest: TTestForm\n"
                 "  ClientSize = 400, 300\n"
                 "pnl: Panel in frmTest\n"
                 "  Bounds = 20, 30, 200, 150\n"
                 "btn: Button in pnl\n"
                 "  Bounds = 10, 15, 75, 25\n");
  form->Show();
  app.ProcessMessages();
  const Control& panel = form->Get<Panel>("pnl");
  const Control& button = form->Get<Button>("btn");
  HWND window = WindowOf(*form);

  // Each density differs from the one before, so that every step is a change.
  for (const int dpi : {192, 144, 96}) {
    SCOPED_TRACE(dpi);
    const RECT suggested{30, 40, 30 + ToDevice(500, dpi), 40 + ToDevice(360, dpi)};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    app.ProcessMessages();

    EXPECT_EQ(static_cast<const win32::FormPeer*>(form->GetPeer())->FormDpi(), dpi);
    RECT placed;
    ::GetWindowRect(window, &placed);
    EXPECT_TRUE(::EqualRect(&placed, &suggested))
        << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
    // Only the client area is compared in layout units: the frame around it is drawn at the
    // density the system holds for the window, which a message sent by hand does not change
    // (under Wine as on Windows), while the form counts it at the new one.
    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_EQ(form->ClientWidth(), ToLayout(client.right, dpi));
    EXPECT_EQ(form->ClientHeight(), ToLayout(client.bottom, dpi));

    struct Expected {
      const Control* control;
      RECT pixels;
    } const controls[] = {
        {&panel,
         {ToDevice(20, dpi), ToDevice(30, dpi), ToDevice(20, dpi) + ToDevice(200, dpi),
          ToDevice(30, dpi) + ToDevice(150, dpi)}},
        {&button,
         {ToDevice(10, dpi), ToDevice(15, dpi), ToDevice(10, dpi) + ToDevice(75, dpi),
          ToDevice(15, dpi) + ToDevice(25, dpi)}},
    };
    for (const Expected& e : controls) {
      SCOPED_TRACE(e.control->Name());
      const RECT r = PixelBounds(*e.control);
      EXPECT_TRUE(::EqualRect(&r, &e.pixels))
          << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    // The layout itself stays in its own units.
    EXPECT_EQ(button.Left(), 10);
    EXPECT_EQ(button.Width(), 75);

    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(::SendMessageW(WindowOf(button), WM_GETFONT, 0, 0));
    ASSERT_NE(::GetObjectW(handle, sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, -ToDevice(button.GetFont().height, dpi));
  }
}

}  // namespace
}  // namespace brontel::ui::win32
