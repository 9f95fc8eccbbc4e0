// The modal message box drawn with Qt.
#pragma once

#include <QString>
#include <string>

#include "ui/message_dlg.h"

namespace brontel::ui::qt {

// Shows `request` modally above its owner's window (the active window when it has none) and
// returns the button pressed: Enter presses the default button, Escape the cancel button;
// closing the box by its frame answers kCancel. The box cannot be minimised, and its text wraps
// at blanks and, in a long path, after each "\".
ModalResult RunMessageBox(const MessageBoxRequest& request);

// `text` as the box shows it: a zero-width space after each "\", so a path can wrap there.
QString WrappableText(const std::string& text);

}  // namespace brontel::ui::qt
