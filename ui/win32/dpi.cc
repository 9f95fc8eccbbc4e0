/*
 * Resolves pixel densities for windows and converts between the 120-per-inch layout units and
 * device pixels. The per-monitor system calls are fetched from user32 at run time through
 * SystemCall and kept in function-local statics, so each lookup runs only once. Where a call is
 * absent or reports nothing, the code falls back to an older call or to the primary monitor's
 * density. DpiOf climbs to the root control and asks its form peer, which holds the density the
 * form is drawn at.
 */
#include "ui/win32/dpi.h"

#include <cmath>

#include "ui/control.h"
#include "ui/win32/form_peer.h"

namespace brontel::ui::win32 {

namespace {

// The per-monitor calls came with later versions of the system: looked up at run time so that
// the program still starts where they are missing.
template <class F>
F SystemCall(const char* name) {
  // No library is loaded here: user32 is only looked up among the modules already in the process.
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

using SetContextFn = BOOL(WINAPI*)(HANDLE);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

}  // namespace

void BecomeDpiAware() {
  // The static runs the lambda once per process, so later calls do nothing.
  static const bool done = [] {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then the first per-monitor level.
    if (auto set = SystemCall<SetContextFn>("SetProcessDpiAwarenessContext")) {
      if (set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return true;
      if (set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)))) return true;
    }
    ::SetProcessDPIAware();
    return true;
  }();
  (void)done;
}

int SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  // A device context that reports zero or less also gives 96, so callers can always divide by the
  // result.
  return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
  static const auto get = SystemCall<GetDpiForWindowFn>("GetDpiForWindow");
  if (window != nullptr && get != nullptr) {
    UINT dpi = get(window);
    // Zero means the call could not tell, so the system density is used instead.
    if (dpi != 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

int ToDevice(int layout_pixels, int dpi) {
  // For example, 100 layout pixels at 144 dpi give 100 * 144 / 120 = 120 device pixels; lround
  // sends halves away from zero.
  return static_cast<int>(std::lround(static_cast<double>(layout_pixels) * dpi / kLayoutDpi));
}

int ToLayout(int device_pixels, int dpi) {
  // The tiny subtraction stops a whole quotient that is computed a hair too high from rounding up:
  // 120 device pixels at 144 dpi give 100, not 101, while 7 at 96 give 8.75, which becomes 9.
  return static_cast<int>(std::ceil(static_cast<double>(device_pixels) * kLayoutDpi / dpi - 1e-9));
}

int DpiOf(const Control& control) {
  const Control* c = &control;
  while (c->Parent() != nullptr) c = c->Parent();
  // A root that is no form, or a form without a peer yet, falls back to the primary monitor.
  if (c->Kind() == ControlKind::kForm && c->GetPeer() != nullptr) {
    return static_cast<const FormPeer*>(c->GetPeer())->FormDpi();
  }
  return SystemDpi();
}

RECT FrameFor(DWORD style, DWORD ex_style, int dpi) {
  RECT r{0, 0, 0, 0};
  static const auto adjust = SystemCall<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  // Where the per-DPI call is missing or fails, r is cleared so that the older call starts again
  // from an empty client area, measured at the system density.
  if (adjust == nullptr || !adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    r = RECT{0, 0, 0, 0};
    ::AdjustWindowRectEx(&r, style, FALSE, ex_style);
  }
  return r;
}

}  // namespace brontel::ui::win32
