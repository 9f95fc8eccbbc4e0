// The Win32 counterparts of the controls. Windowed controls (forms, panels, buttons, edit boxes,
// lists) have a window of their own; labels, images, gauges and graphic controls are windowless
// and drawn by the window of their parent, in the order they were made, so that a transparent
// label shows the backdrop painted before it.
#pragma once

#include <windows.h>

#include <string>

#include "ui/control_peer.h"
#include "ui/win32/dpi.h"

namespace brontel::ui::win32 {

class Win32Peer : public ControlPeer {
 public:
  explicit Win32Peer(Control& control) : ControlPeer(control) {}
  // The window the control is drawn in: its own, or its parent's for a windowless control.
  virtual HWND Window() const = 0;
  virtual bool Windowless() const { return false; }

  int Dpi() const { return DpiOf(GetControl()); }
  int Scale(int layout_pixels) const { return ToDevice(layout_pixels, Dpi()); }
};

// A control with a window of its own.
class WindowedPeer : public Win32Peer {
 public:
  explicit WindowedPeer(Control& control) : Win32Peer(control) {}
  // Destroys the window.
  ~WindowedPeer() override;
  WindowedPeer(const WindowedPeer&) = delete;
  WindowedPeer& operator=(const WindowedPeer&) = delete;

  HWND Window() const override { return window_; }
  void PaintNow() override;
  void SetFocus() override;
  bool HasFocus() const override;

  // What the parent window hands on: a WM_COMMAND notification code, an owner-drawn item.
  virtual void OnCommand(WORD /*code*/) {}
  virtual void OnDrawItem(const DRAWITEMSTRUCT& /*item*/) {}
  // For WM_CTLCOLOR*: sets the colours on `dc` and returns the background brush (owned by the
  // peer), or null to leave the colours to the system.
  virtual HBRUSH OnControlColor(HDC dc);
  // Whether the control uses Enter, Escape or Tab itself at the moment (an open drop-down list).
  virtual bool WantsKey(WPARAM /*key*/) const { return false; }
  // Enter or Escape that no button of the form took.
  virtual void DialogKeyUnused(WPARAM /*key*/) {}
  // Whether the user reaches the control with Tab.
  bool IsTabStop() const { return GetControl().TabStop(); }

  // The peer of a window made by this backend; null for any other window.
  static WindowedPeer* FromWindow(HWND window);

 protected:
  // Records `window` as this peer's; the window procedure finds the peer through it.
  void Attach(HWND window);
  // Forgets the window without destroying it (it is being destroyed by the system).
  void Detach() { window_ = nullptr; }

  bool Live() const override { return window_ != nullptr; }
  void SyncColor() override;
  void SyncBounds() override;
  void SyncVisible() override;
  void SyncFont() override;
  void SyncEnabled() override;
  HFONT Font() const { return font_; }

 private:
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF brush_color_ = 0;
};

// A control drawn by its parent's window.
class WindowlessPeer : public Win32Peer {
 public:
  explicit WindowlessPeer(Control& control) : Win32Peer(control) {}
  // Has its area drawn again without it.
  ~WindowlessPeer() override;
  WindowlessPeer(const WindowlessPeer&) = delete;
  WindowlessPeer& operator=(const WindowlessPeer&) = delete;

  HWND Window() const override;
  bool Windowless() const override { return true; }
  // Whatever changed, the area is drawn again where it was and where it is now.
  void Sync(Aspect aspect) override;
  void SyncAll() override;
  // Has the parent window draw the control's area before returning.
  void PaintNow() override;
  void SetFocus() override {}
  bool HasFocus() const override { return false; }

  // The area in the parent window's client pixels.
  const RECT& Area() const { return area_; }
  // Tells screen readers that the name or the value changed, when it did since the last time.
  void SyncAccessible(bool announce) override;
  // Draws the control on `dc`, in the parent window's client pixels, clipped to Area().
  virtual void Paint(HDC dc) = 0;

 protected:
  // The area from the control's bounds; a label fits it to its text.
  virtual RECT ComputeArea();
  HFONT Font() const { return font_; }

 private:
  void Invalidate();
  RECT area_{0, 0, 0, 0};
  HFONT font_ = nullptr;
  std::string announced_name_;
  std::string announced_value_;
};

// The window a child control is placed in: its parent's.
HWND ParentWindow(const Control& control);

}  // namespace brontel::ui::win32
