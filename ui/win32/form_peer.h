// A form is a top-level window. Closing it through the window system asks the form (which may
// refuse); Enter and Escape go to the form's dialog-key rule, Tab follows the form's tab order.
#pragma once

#include <windows.h>

#include "ui/form.h"
#include "ui/win32/container_peer.h"

namespace brontel::ui::win32 {

class FormPeer : public ContainerPeer {
 public:
  // Makes the window, hidden. Raises EOutOfResources when the system refuses.
  explicit FormPeer(Form& form);

  // The pixel density the form is drawn at: that of the monitor it is on.
  int FormDpi() const { return dpi_; }
  // The window is the active one and no control in it holds the focus (a panel holding it
  // counts as none).
  bool HasFocus() const override;
  // The window inside the form that has the keyboard focus, or that had it when the form was
  // last active; the form's own window when there is none.
  HWND FocusWindow() const;

  // The program's icon for every form, those made later included; null for none.
  static void SetProgramIcon(HICON icon);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l, bool& handled) override;
  void SyncText() override;
  void SyncContent() override;
  void SyncBounds() override;
  void SyncVisible() override;

 private:
  DWORD Style() const;
  DWORD ExStyle() const;
  void ApplyWindowState();
  // Tells the form the window's real size, in layout units.
  void ReportSize();
  bool DialogKey(WPARAM key, HWND target);
  void MoveFocus(bool backwards);
  void DpiChanged(int dpi, const RECT& suggested);

  Form& form_;
  int dpi_;
  HWND last_focus_ = nullptr;
};

}  // namespace brontel::ui::win32
