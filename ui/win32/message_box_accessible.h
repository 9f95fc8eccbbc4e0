// What screen readers find in the message box's window: the box is a window class of our own,
// which the system would read as a bare client area, so it answers for itself as a dialog.
#pragma once

#include <windows.h>

#include <string>

namespace brontel::ui::win32 {

// The answer to WM_GETOBJECT (`w`, `l`) for the message box's `window`: for OBJID_CLIENT the
// system's object of its client area as a dialog named `title`, whose children are the box's
// visible child windows (its text, its buttons) in the order they were made; `handled` false
// (and 0) leaves any other request, or every request when oleacc.dll is missing, to the system.
LRESULT AnswerMessageBoxGetObject(HWND window, const std::string& title, WPARAM w, LPARAM l,
                                  bool& handled);

}  // namespace brontel::ui::win32
