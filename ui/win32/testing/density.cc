// Densities on Win32: each form has its own, taken as on a move to a monitor of that density.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/testing/label_fit.h"
#include "ui/win32/dpi.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::testing {

namespace {

win32::Win32Peer* PeerOf(const Control& control) {
  return static_cast<win32::Win32Peer*>(control.GetPeer());
}

HWND FormWindow(const Control& control) {
  const Control* c = &control;
  while (c->Parent() != nullptr) c = c->Parent();
  return PeerOf(*c)->Window();
}

void RunPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    win32::HandleMessage(msg);
  }
}

}  // namespace

void SetDensity(Form& form, int dpi) {
  HWND window = PeerOf(form)->Window();
  if (dpi == 0) dpi = win32::WindowDpi(window);
  RECT now;
  ::GetWindowRect(window, &now);
  const int old_dpi = static_cast<const win32::FormPeer*>(PeerOf(form))->FormDpi();
  const RECT suggested{now.left, now.top, now.left + ::MulDiv(now.right - now.left, dpi, old_dpi),
                       now.top + ::MulDiv(now.bottom - now.top, dpi, old_dpi)};
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  RunPending();
}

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

Rect InkBounds(Form& form, const Rect& area, std::uint32_t background) {
  HWND window = PeerOf(form)->Window();
  RunPending();
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const int width = area.Width();
  const int height = area.Height();
  if (width <= 0 || height <= 0) return Rect{};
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
  HBITMAP section = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  Rect ink{area.right, area.bottom, area.left, area.top};
  if (memory != nullptr && section != nullptr) {
    HGDIOBJ old = ::SelectObject(memory, section);
    ::BitBlt(memory, 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    ::SelectObject(memory, old);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) == background) continue;
        ink.left = std::min(ink.left, area.left + x);
        ink.top = std::min(ink.top, area.top + y);
        ink.right = std::max(ink.right, area.left + x + 1);
        ink.bottom = std::max(ink.bottom, area.top + y + 1);
      }
    }
  }
  if (section != nullptr) ::DeleteObject(section);
  if (memory != nullptr) ::DeleteDC(memory);
  ::ReleaseDC(window, dc);
  return ink.Empty() ? Rect{} : ink;
}

}  // namespace brontel::ui::testing
