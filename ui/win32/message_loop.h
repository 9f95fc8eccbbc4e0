// What every message loop of the program does with a message, the modal boxes' included.
#pragma once

#include <windows.h>

#include <exception>

namespace brontel::ui::win32 {

// Sent to one of the backend's top-level windows before a key press of Enter, Escape or Tab
// reaches the window that has the focus. wParam: the virtual key; lParam: the window the key
// went to. The result is 1 when the top-level window took the key.
inline constexpr UINT kDialogKeyMessage = WM_APP + 0x42;

// Offers dialog keys to the backend's top-level window first, then translates and dispatches.
void HandleMessage(MSG& msg);

// The module the program's windows belong to.
HINSTANCE Instance();

// Shows an exception that reached a window procedure through the application's error box (or
// drops it when there is no application); nothing escapes from here.
void ReportEscaped(const std::exception* error);

// Whether `window` is a top-level window that this backend made (a form or a box).
bool IsOwnTopLevel(HWND window);
// Registers a window class of this backend once; `name` must be a literal.
void RegisterOwnClass(const wchar_t* name, WNDPROC procedure, bool top_level);

}  // namespace brontel::ui::win32
