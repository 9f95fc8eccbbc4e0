// Test input and the test backend on Win32: input is posted to the message queue and run by
// the program's own message handling, as the system delivers a person's input.
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win32/wide_string.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/message_box.h"
#include "ui/win32/testing/png_file.h"
#include "ui/win32/testing/window_pixels.h"
#include "ui/win32/win32_backend.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::testing {

namespace {

using win32::Win32Peer;

Win32Peer* PeerOf(const Control& control) { return static_cast<Win32Peer*>(control.GetPeer()); }

// Gives null when the control has no peer, which the hooks below treat as nothing to do.
HWND WindowOf(const Control& control) {
  Win32Peer* peer = PeerOf(control);
  return peer != nullptr ? peer->Window() : nullptr;
}

// The point in `control`'s window that stands for its middle: a windowless control's middle
// within its parent's window.
POINT Middle(const Control& control) {
  // Starting at zero gives the point (0, 0) when the control has neither a windowless area nor a
  // window. Example: area (10,40)-(90,65) gives (50,52).
  RECT r{0, 0, 0, 0};
  Win32Peer* peer = PeerOf(control);
  if (peer != nullptr && peer->Windowless()) {
    r = static_cast<win32::WindowlessPeer*>(peer)->Area();
  } else if (HWND window = WindowOf(control)) {
    ::GetClientRect(window, &r);
  }
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

// Posts key down and key up as the keyboard would. lParam carries the scan code in bits 16–23 and
// a repeat count of 1, and the up message also sets bit 30 (previously down) and bit 31 (being
// released).
void PostKey(HWND target, WPARAM key) {
  const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC))
                      << 16;
  ::PostMessageW(target, WM_KEYDOWN, key, scan | 1);
  ::PostMessageW(target, WM_KEYUP, key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

// Any Key value not listed gives 0, which is posted as is.
WPARAM VirtualKey(Key key) {
  switch (key) {
    case Key::kEnter:
      return VK_RETURN;
    case Key::kEscape:
      return VK_ESCAPE;
    case Key::kTab:
      return VK_TAB;
    case Key::kSpace:
      return VK_SPACE;
  }
  return 0;
}

// The form's client area as drawn, read back from its window with the children in it.
bool Grab(Form& form, int& width, int& height, std::vector<std::uint32_t>& pixels) {
  // Unlike InkBounds, nothing is invalidated here, so only areas already invalid are repainted
  // before the read.
  HWND window = WindowOf(form);
  if (window == nullptr) return false;
  RunPending();
  ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client;
  ::GetClientRect(window, &client);
  // GetClientRect's left and top are 0, so right and bottom are the size.
  width = client.right;
  height = client.bottom;
  pixels = ReadPixels(window, client);
  return !pixels.empty();
}

}  // namespace

std::unique_ptr<Backend> CreateTestBackend() { return win32::CreateWin32Backend(); }

// Tries up to 200 times, 10 ms apart, because the system may refuse or delay a foreground change.
// The queue is run on each try so that activation messages are handled before the check.
bool ActivateWindow(Form& form) {
  if (!form.Visible()) form.Show();
  HWND window = WindowOf(form);
  if (window == nullptr) return false;
  for (int attempt = 0; attempt < 200; ++attempt) {
    ::SetForegroundWindow(window);
    ::SetActiveWindow(window);
    RunPending();
    if (::GetActiveWindow() == window) return true;
    ::Sleep(10);
  }
  return false;
}

// Posts down and up at the control's middle in its window's client coordinates and then runs them.
// For a windowless control, that window is the host where Middle's point lies.
void Click(Control& control) {
  Win32Peer* peer = PeerOf(control);
  if (peer == nullptr) return;
  HWND window = peer->Window();
  const LPARAM at = At(Middle(control));
  ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(window, WM_LBUTTONUP, 0, at);
  RunPending();
}

// Posts to the window the form peer reports as focused, not to the form's own window.
void PressKey(Form& form, Key key) {
  auto* peer = static_cast<win32::FormPeer*>(form.GetPeer());
  if (peer == nullptr) return;
  PostKey(peer->FocusWindow(), VirtualKey(key));
  RunPending();
}

// Nothing is posted unless the focused window's top-level ancestor has the message box class;
// GetClassNameW returning 0 counts as no box.
void PressKeyOnMessageBox(Key key) {
  // The box takes the focus as it opens and keeps it on one of its buttons.
  HWND focus = ::GetFocus();
  wchar_t name[64] = {};
  if (focus == nullptr || ::GetClassNameW(::GetAncestor(focus, GA_ROOT), name, 64) == 0 ||
      std::wstring_view(name) != win32::kMessageBoxClass) {
    return;
  }
  PostKey(focus, VirtualKey(key));
  RunPending();
}

// SetFocus takes effect before the posted characters are run. Each UTF-16 unit goes as its own
// WM_CHAR, so a character outside the BMP arrives as two surrogate messages.
void TypeText(Edit& edit, const std::string& text) {
  HWND window = WindowOf(edit);
  if (window == nullptr) return;
  ::SetFocus(window);
  for (wchar_t unit : platform::Utf8ToWide(text)) ::PostMessageW(window, WM_CHAR, unit, 1);
  RunPending();
}

// Uses a send, so the close runs as the system menu's Close before this returns; no RunPending
// follows.
void CloseWindow(Form& form) {
  if (HWND window = WindowOf(form)) ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// CB_SETCURSEL raises no notification of its own, so CBN_SELENDOK is sent to the parent by hand,
// carrying the box's control id and handle.
void ChooseDrive(DriveComboBox& box, int index) {
  HWND window = WindowOf(box);
  if (window == nullptr) return;
  // What the drop-down list does when a line is picked: the box shows it, then tells.
  ::SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(window));
}

void DoubleClickItem(DirectoryListBox& list, int index) {
  HWND window = WindowOf(list);
  if (window == nullptr || index < 0 ||
      index >= static_cast<int>(::SendMessageW(window, LB_GETCOUNT, 0, 0))) {
    return;
  }
  RECT item;
  if (::SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
    return;
  }
  RECT client;
  ::GetClientRect(window, &client);
  // An item scrolled out of view has a rectangle outside the client area. Scrolling it to the top
  // and asking again puts the click on the item.
  if (item.top < 0 || item.bottom > client.bottom) {
    ::SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    ::SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
  }
  const LPARAM at = At(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  // The window system's order for a double-click: press, release, double-click, release.
  ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(window, WM_LBUTTONUP, 0, at);
  ::PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::PostMessageW(window, WM_LBUTTONUP, 0, at);
  RunPending();
}

// A point outside the client area, or a failed read, also gives 0, the same value as black.
std::uint32_t GrabPixel(Form& form, int x, int y) {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  if (!Grab(form, width, height, pixels) || x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<std::size_t>(y) * width + x];
}

bool SaveGrab(Form& form, const std::string& path) {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  return Grab(form, width, height, pixels) && win32::testing::WritePng(path, width, height, pixels);
}

}  // namespace brontel::ui::testing
