// Forms and panels: windows that hold other controls and draw the windowless ones among them.
#pragma once

#include <windows.h>

#include "ui/win32/win32_peer.h"

namespace brontel::ui::win32 {

class ContainerPeer : public WindowedPeer {
 public:
  using WindowedPeer::WindowedPeer;

  // Draws the background and the windowless children that meet `clip` (client pixels) on
  // `dc`, whose coordinates are the window's client coordinates.
  void PaintContent(HDC dc, const RECT& clip);

 protected:
  // Makes the window (of the class `class_name`) with this peer attached before its first
  // message. Raises EOutOfResources when the system refuses.
  void Create(const wchar_t* class_name, DWORD ex_style, DWORD style, HWND parent);
  // A message for this window; `handled` false lets the system's default happen.
  virtual LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l, bool& handled);
  // The background over the client area.
  virtual void PaintBackground(HDC dc, const RECT& client);

  // The window procedure of every container class: the system's calling convention, and no
  // exception ever leaves it.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

 private:
  void Paint();
};

}  // namespace brontel::ui::win32
