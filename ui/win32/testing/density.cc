// Densities on Win32: each form has its own, taken as on a move to a monitor of that density.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/testing/label_fit.h"
#include "ui/win32/dpi.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/testing/window_pixels.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::testing {

namespace {

// Assumes the control has a Win32 peer and casts to it without a check.
win32::Win32Peer* PeerOf(const Control& control) {
  return static_cast<win32::Win32Peer*>(control.GetPeer());
}

// Follows Parent() links up to the top-level control, whose peer holds the form's window;
// ShownBounds maps into that window's client coordinates.
HWND FormWindow(const Control& control) {
  const Control* c = &control;
  while (c->Parent() != nullptr) c = c->Parent();
  return PeerOf(*c)->Window();
}

}  // namespace

// Sends WM_DPICHANGED as the system would on a move to a monitor of `dpi`, with the window's
// current rectangle as the suggested one, scaled from the form peer's density to the new one and
// kept at the same top-left. A dpi of 0 takes the window's own density. Example: a 400 × 300
// window at 96 going to 144 is offered 600 × 450.
void SetDensity(Form& form, int dpi) {
  HWND window = PeerOf(form)->Window();
  if (dpi == 0) dpi = win32::WindowDpi(window);
  RECT now;
  ::GetWindowRect(window, &now);
  const int old_dpi = static_cast<const win32::FormPeer*>(PeerOf(form))->FormDpi();
  const RECT suggested{now.left, now.top, now.left + ::MulDiv(now.right - now.left, dpi, old_dpi),
                       now.top + ::MulDiv(now.bottom - now.top, dpi, old_dpi)};
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  // Runs any messages the change posted, so the caller measures the result.
  RunPending();
}

// Gives a control's rectangle in its form's client coordinates. A windowless control's Area is in
// its host window's client coordinates. A windowed control's window rectangle is in screen
// coordinates, which MapWindowPoints takes from a null source window.
Rect ShownBounds(const Control& control) {
  win32::Win32Peer* peer = PeerOf(control);
  RECT r{0, 0, 0, 0};
  HWND from = nullptr;
  if (peer->Windowless()) {
    r = static_cast<win32::WindowlessPeer*>(peer)->Area();
    from = peer->Window();
  } else {
    ::GetWindowRect(peer->Window(), &r);
  }
  ::MapWindowPoints(from, FormWindow(control), reinterpret_cast<POINT*>(&r), 2);
  return Rect{r.left, r.top, r.right, r.bottom};
}

// Finds the smallest rectangle within `area` (form client coordinates) whose pixels differ from
// `background`, after a forced repaint of the form and its children. It starts inverted so that
// the first ink pixel sets all four sides. Example: in area (10,10)-(20,20), a differing pixel at
// index 23 is x 3, y 2, giving (13,12)-(14,13).
Rect InkBounds(Form& form, const Rect& area, std::uint32_t background) {
  HWND window = PeerOf(form)->Window();
  RunPending();
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::vector<std::uint32_t> pixels =
      ReadPixels(window, RECT{area.left, area.top, area.right, area.bottom});
  const int width = area.Width();
  Rect ink{area.right, area.bottom, area.left, area.top};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == background) continue;
    const int x = static_cast<int>(i % width);
    const int y = static_cast<int>(i / width);
    ink.left = std::min(ink.left, area.left + x);
    ink.top = std::min(ink.top, area.top + y);
    ink.right = std::max(ink.right, area.left + x + 1);
    ink.bottom = std::max(ink.bottom, area.top + y + 1);
  }
  return ink.Empty() ? Rect{} : ink;
}

}  // namespace brontel::ui::testing
