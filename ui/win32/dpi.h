// Pixel density: layouts are in pixels at 120 pixels per inch, windows in the pixels of the
// monitor they are on. The program is per-monitor aware, so each form has a density of its own.
#pragma once

#include <windows.h>

namespace brontel::ui {
class Control;
}

namespace brontel::ui::win32 {

inline constexpr int kLayoutDpi = 120;

// Asks the system for per-monitor scaling (where it offers it; the manifest says the same), so
// that nothing is stretched by the system afterwards. Safe to call more than once.
void BecomeDpiAware();

// The density of the monitor that shows `window` (the system's density when it cannot say).
int WindowDpi(HWND window);
// The density of the primary monitor, for windows not made yet.
int SystemDpi();

// Layout units to device pixels at `dpi` (rounded), and back (rounded up, so that an area given
// back covers the pixels it came from).
int ToDevice(int layout_pixels, int dpi);
int ToLayout(int device_pixels, int dpi);

// The density the control's form is drawn at now.
int DpiOf(const Control& control);

// The frame the system adds to a client area for a window of these styles at `dpi`.
RECT FrameFor(DWORD style, DWORD ex_style, int dpi);

}  // namespace brontel::ui::win32
