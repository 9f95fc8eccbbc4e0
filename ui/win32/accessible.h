// Active Accessibility for the Win32 backend. A container (form, panel) answers WM_GETOBJECT
// with an IAccessible whose children are its controls in reading order (ui/accessibility.h):
// the windowless ones (labels, picture, gauge) as its own elements, child ids 1..n, the windowed
// ones as the objects of their own windows. An edit box or drive box answers for itself with
// the system's object under its label's name and with the model's value; the message box
// answers for itself too (ui/win32/message_box_accessible.h). oleacc.dll is never imported: it
// is loaded from the system folder when first needed, as every library of a program run with
// administrator rights.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include "ui/control.h"

namespace brontel::ui::win32 {

// The functions of oleacc.dll this backend uses; each is null when the library or the function
// is missing (then no window answers WM_GETOBJECT beyond the system's default).
struct OleaccApi {
  decltype(&::LresultFromObject) lresult_from_object = nullptr;
  decltype(&::CreateStdAccessibleObject) create_std_accessible_object = nullptr;
  decltype(&::AccessibleObjectFromWindow) accessible_object_from_window = nullptr;
  decltype(&::WindowFromAccessibleObject) window_from_accessible_object = nullptr;
};

// Loads oleacc.dll by its full path in the system folder once, on the first call; the library
// stays loaded for the process's life.
const OleaccApi& Oleacc();

// The answer to WM_GETOBJECT for the window of `container` (a form or panel whose peer is a
// ContainerPeer): its client area's object, which offers IEnumVARIANT over its children too,
// and for a form the window's object under the form's accessible name; `handled` false leaves
// the request to the system.
LRESULT AnswerContainerGetObject(HWND window, WPARAM w, LPARAM l, bool& handled);

// Makes the window of a system control that the system cannot name or read alone (the edit box,
// the drive box) answer screen readers for itself, until the window goes: with the system's
// object, named by the control's label when it has one (the label is drawn by the parent, so the
// system cannot find it), its value the model's (ui::AccessibleValueOf) where the model gives
// one. `control` must outlive the window.
void AnswerForSystemControl(HWND window, const Control& control);

// The child id of `control` in its container's object (1-based reading order); 0 when the
// control is not among the children a reader finds.
LONG AccessibleChildId(const Control& control);

}  // namespace brontel::ui::win32
