// The modal message box: a window of our own rather than the system's box, which with Yes and
// No ignores Escape and greys its close box. Enter presses the focused button, else the default
// one; Escape presses the cancel button; the close box answers kCancel. It sounds as it opens.
#pragma once

#include <windows.h>

#include "ui/message_dlg.h"

namespace brontel::ui::win32 {

// The class name of the box's window, for tests that look for it.
inline constexpr wchar_t kMessageBoxClass[] = L"BrontelMessageBox";

// The sound a box with `icon` plays as it opens, the one the system's own box of that icon
// plays: the MessageBeep type MB_ICONEXCLAMATION, MB_ICONHAND (stop), MB_ICONASTERISK
// (information) or MB_ICONQUESTION; MB_OK, the default sound, for a box without icon.
UINT BoxSound(MsgIcon icon);

// Shows the box owned by `owner` (null: unowned), with every other window of the thread
// disabled until it is answered, and returns the answer.
ModalResult RunMessageBox(const MessageBoxRequest& request, HWND owner);

}  // namespace brontel::ui::win32
