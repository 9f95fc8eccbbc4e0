/*
 * Runs the window of a form or panel. The window procedure ties each window to its peer from its
 * first message and turns escaping exceptions into reports. The peer answers accessibility
 * requests and hands commands, owner drawing and colour requests to the child peers whose windows
 * sent them. It paints its windowless children itself, through an off-screen bitmap the size of
 * the invalid area.
 */
#include "ui/win32/container_peer.h"

#include <exception>

#include "ui/exceptions.h"
#include "ui/win32/accessible.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_loop.h"

namespace brontel::ui::win32 {

void ContainerPeer::Create(const wchar_t* class_name, DWORD ex_style, DWORD style, HWND parent) {
  // The peer rides in lpCreateParams; WindowProc attaches it on WM_NCCREATE, so later messages,
  // WM_CREATE among them, find it.
  HWND window = ::CreateWindowExW(ex_style, class_name, L"", style, 0, 0, 0, 0, parent, nullptr,
                                  Instance(), this);
  if (window == nullptr) throw EOutOfResources("Error creating window");
}

LRESULT CALLBACK ContainerPeer::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  try {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
      static_cast<ContainerPeer*>(create->lpCreateParams)->Attach(window);
    }
    if (auto* peer = static_cast<ContainerPeer*>(FromWindow(window))) {
      // WM_NCDESTROY is the window's last message: the peer lets go of the window, and the default
      // procedure still runs.
      if (message == WM_NCDESTROY) {
        peer->Detach();
      } else {
        bool handled = false;
        LRESULT result = peer->HandleMessage(message, w, l, handled);
        if (handled) return result;
      }
    }
  } catch (const std::exception& error) {
    // An exception must not unwind into the system code that called this procedure, so it is
    // reported and the message is answered with 0.
    ReportEscaped(&error);
    return 0;
  } catch (...) {
    ReportEscaped(nullptr);
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

LRESULT ContainerPeer::HandleMessage(UINT message, WPARAM w, LPARAM l, bool& handled) {
  // Every case that answers returns at once; a break reaches the end, which clears `handled`.
  handled = true;
  switch (message) {
    case WM_GETOBJECT: {
      // The windowless controls are readable only through this window's object.
      LRESULT result = AnswerContainerGetObject(Window(), w, l, handled);
      if (handled) return result;
      break;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT draws everything, without flicker
    case WM_PAINT:
      Paint();
      return 0;
    case WM_PRINTCLIENT: {
      RECT client;
      ::GetClientRect(Window(), &client);
      // `w` is the DC to print on; the whole client area is drawn straight onto it, without the
      // off-screen bitmap.
      PaintContent(reinterpret_cast<HDC>(w), client);
      return 0;
    }
    case WM_COMMAND:
      if (WindowedPeer* child = FromWindow(reinterpret_cast<HWND>(l))) {
        // HIWORD(w) is the notification code; a command whose sender has no peer goes to the
        // default procedure.
        child->OnCommand(HIWORD(w));
        return 0;
      }
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (WindowedPeer* child = FromWindow(item->hwndItem)) {
        child->OnDrawItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (WindowedPeer* child = FromWindow(reinterpret_cast<HWND>(l))) {
        // A null brush leaves the colours to the default procedure.
        if (HBRUSH brush = child->OnControlColor(reinterpret_cast<HDC>(w))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      // The corners around a button show this window's own colour.
      if (HBRUSH brush = OnControlColor(reinterpret_cast<HDC>(w))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

void ContainerPeer::PaintBackground(HDC dc, const RECT& client) {
  FillSolid(dc, client, ToColorRef(GetControl().Color()));
}

void ContainerPeer::PaintContent(HDC dc, const RECT& clip) {
  RECT client;
  ::GetClientRect(Window(), &client);
  PaintBackground(dc, client);
  // Children in the order they were made: later ones over earlier ones.
  for (Control* child : GetControl().Children()) {
    auto* peer = static_cast<Win32Peer*>(child->GetPeer());
    // Windowed children paint in their own windows, so only visible windowless ones are drawn
    // here.
    if (peer == nullptr || !peer->Windowless() || !child->Visible()) continue;
    auto* drawn = static_cast<WindowlessPeer*>(peer);
    RECT meet;
    if (!::IntersectRect(&meet, &drawn->Area(), &clip)) continue;
    // The clip is narrowed to the child's share of `clip`, so no child paints past its area;
    // RestoreDC puts the clip back for the next child.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, meet.left, meet.top, meet.right, meet.bottom);
    drawn->Paint(dc);
    ::RestoreDC(dc, saved);
  }
}

void ContainerPeer::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(Window(), &ps);
  const RECT& area = ps.rcPaint;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // An empty update area skips drawing but still reaches EndPaint, which validates it.
  if (width > 0 && height > 0) {
    // Drawn off screen first, so that the backdrop never shows alone before the labels.
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    if (memory != nullptr && bitmap != nullptr) {
      {
        Selected select(memory, bitmap);
        ::SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
        PaintContent(memory, area);
        ::SetViewportOrgEx(memory, 0, 0, nullptr);
        ::BitBlt(dc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
      }
    } else {
      PaintContent(dc, area);
    }
    // The inner block has already ended `select` before the bitmap and memory DC are deleted here.
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
  }
  ::EndPaint(Window(), &ps);
}

}  // namespace brontel::ui::win32
