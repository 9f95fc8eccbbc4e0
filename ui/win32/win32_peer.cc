/*
 * Connects controls to Win32 windows in two ways. A windowed peer owns a window, a font and a
 * background brush, and tags the window with a property so FromWindow can lead from the window
 * back to the peer; its Sync methods copy the control's state into that window. A windowless peer
 * keeps an area in its parent window's client pixels plus a font, and invalidates that area so the
 * parent draws it. It also remembers the last accessible name and value, so screen readers hear
 * only real changes.
 */
#include "ui/win32/win32_peer.h"

#include "ui/accessibility.h"
#include "ui/win32/accessible.h"
#include "ui/win32/gdi.h"

namespace brontel::ui::win32 {

namespace {
// The window property that leads from a window to its peer.
constexpr wchar_t kPeerProperty[] = L"Brontel.Peer";
}  // namespace

HWND ParentWindow(const Control& control) {
  Win32Peer* parent = PeerOf<Win32Peer>(control.Parent());
  return parent == nullptr ? nullptr : parent->Window();
}

// ---- windowed ----

WindowedPeer::~WindowedPeer() {
  // The property goes first, so messages sent while the window is destroyed find no peer through
  // FromWindow.
  if (window_ != nullptr) {
    ::RemovePropW(window_, kPeerProperty);
    ::DestroyWindow(window_);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
  if (brush_ != nullptr) ::DeleteObject(brush_);
}

WindowedPeer* WindowedPeer::FromWindow(HWND window) {
  if (window == nullptr) return nullptr;
  return static_cast<WindowedPeer*>(::GetPropW(window, kPeerProperty));
}

void WindowedPeer::Attach(HWND window) {
  window_ = window;
  if (window_ != nullptr) ::SetPropW(window_, kPeerProperty, this);
}

void WindowedPeer::SyncBounds() {
  const Control& c = GetControl();
  RECT r{0, 0, 0, 0};
  HWND parent = ::GetParent(window_);
  // A client-aligned control fills its parent's client area; otherwise the layout units are scaled
  // to device pixels at the control's DPI.
  if (c.GetAlign() == Align::kClient && parent != nullptr) {
    ::GetClientRect(parent, &r);
  } else {
    const int dpi = Dpi();
    r.left = ToDevice(c.Left(), dpi);
    r.top = ToDevice(c.Top(), dpi);
    r.right = r.left + ToDevice(c.Width(), dpi);
    r.bottom = r.top + ToDevice(c.Height(), dpi);
  }
  ::SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowedPeer::SyncVisible() {
  ::ShowWindow(window_, GetControl().Visible() ? SW_SHOWNA : SW_HIDE);
}

void WindowedPeer::SyncEnabled() { ::EnableWindow(window_, GetControl().Enabled()); }

void WindowedPeer::SyncFont() {
  // The window gets the new font before the old one is deleted, so it never holds a deleted
  // handle.
  HFONT old = font_;
  font_ = MakeFont(GetControl().GetFont(), Dpi());
  ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old != nullptr) ::DeleteObject(old);
}

void WindowedPeer::SyncColor() { ::InvalidateRect(window_, nullptr, TRUE); }

HBRUSH WindowedPeer::OnControlColor(HDC dc) {
  const COLORREF back = ToColorRef(GetControl().Color());
  // The brush is made again only when the colour changes; the peer keeps ownership of the brush it
  // returns.
  if (brush_ == nullptr || brush_color_ != back) {
    if (brush_ != nullptr) ::DeleteObject(brush_);
    brush_ = ::CreateSolidBrush(back);
    brush_color_ = back;
  }
  ::SetTextColor(dc, ToColorRef(GetControl().GetFont().color));
  ::SetBkColor(dc, back);
  return brush_;
}

void WindowedPeer::PaintNow() {
  if (window_ != nullptr && ::IsWindowVisible(window_)) {
    ::RedrawWindow(window_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void WindowedPeer::SetFocus() {
  if (window_ != nullptr) ::SetFocus(window_);
}

bool WindowedPeer::HasFocus() const { return window_ != nullptr && ::GetFocus() == window_; }

// ---- windowless ----

WindowlessPeer::~WindowlessPeer() {
  // The parent redraws the last recorded area, now without this control.
  Invalidate();
  if (font_ != nullptr) ::DeleteObject(font_);
}

HWND WindowlessPeer::Window() const { return ParentWindow(GetControl()); }

RECT WindowlessPeer::ComputeArea() {
  const Control& c = GetControl();
  RECT r{0, 0, 0, 0};
  if (c.GetAlign() == Align::kClient) {
    if (HWND host = Window()) ::GetClientRect(host, &r);
    return r;
  }
  const int dpi = Dpi();
  r.left = ToDevice(c.Left(), dpi);
  r.top = ToDevice(c.Top(), dpi);
  r.right = ToDevice(c.Left() + c.Width(), dpi);
  r.bottom = ToDevice(c.Top() + c.Height(), dpi);
  return r;
}

void WindowlessPeer::Invalidate() {
  HWND host = Window();
  if (host != nullptr && !::IsRectEmpty(&area_)) ::InvalidateRect(host, &area_, FALSE);
}

void WindowlessPeer::SyncAll() {
  // Any earlier font is released before a new one replaces it, so repeated calls do not leak
  // handles.
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = MakeFont(GetControl().GetFont(), Dpi());
  area_ = ComputeArea();
  Invalidate();
  SyncAccessible(false);
}

void WindowlessPeer::Sync(Aspect aspect) {
  // Invalidating before and after recomputing the area redraws both where the control was and
  // where it is now.
  Invalidate();
  if (aspect == Aspect::kFont) {
    if (font_ != nullptr) ::DeleteObject(font_);
    font_ = MakeFont(GetControl().GetFont(), Dpi());
  }
  area_ = ComputeArea();
  Invalidate();
  SyncAccessible(aspect == Aspect::kText || aspect == Aspect::kContent);
}

void WindowlessPeer::SyncAccessible(bool announce) {
  std::string name = AccessibleNameOf(GetControl());
  std::string value = AccessibleValueOf(GetControl());
  // The strings are compared before they are moved into the stored copies.
  const bool name_changed = name != announced_name_;
  const bool value_changed = value != announced_value_;
  announced_name_ = std::move(name);
  announced_value_ = std::move(value);
  HWND host = Window();
  const LONG id = AccessibleChildId(GetControl());
  // The stored name and value are updated even when nothing is announced, so a later announcement
  // compares against the current text.
  if (!announce || host == nullptr || id == 0) return;
  if (name_changed) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, host, OBJID_CLIENT, id);
  if (value_changed) ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, host, OBJID_CLIENT, id);
}

void WindowlessPeer::PaintNow() {
  HWND host = Window();
  // Nothing is drawn when the control is not showing or the host window is hidden.
  if (host == nullptr || !GetControl().Showing() || !::IsWindowVisible(host)) return;
  ::InvalidateRect(host, &area_, FALSE);
  ::UpdateWindow(host);
}

}  // namespace brontel::ui::win32
