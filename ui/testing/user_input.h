// Input as a person gives it, for tests: each backend delivers it through its toolkit's own
// event path (Qt's events, the Windows message queue), so the same tests run against every
// backend. Every call returns after the handlers it caused have run. The controls must have
// peers (belong to a loaded form made with CreateTestBackend's backend).
#pragma once

#include <cstdint>
#include <string>

#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/edit.h"
#include "ui/form.h"

namespace brontel::ui::testing {

enum class Key { kEnter, kEscape, kTab, kSpace };

// Shows the form if needed and makes its window the active one, so that it has the keyboard.
// Returns false when the window system did not activate it.
bool ActivateWindow(Form& form);
// A left click in the middle of the control.
void Click(Control& control);
// A key pressed and released on whatever has the focus in `form` (the form itself when no
// control has it).
void PressKey(Form& form, Key key);
// A key pressed and released on the message box showing now (on its focused button); nothing
// when no box is showing. Call it from the box's own loop (a task posted before the box came
// up); Escape presses the box's cancel button.
void PressKeyOnMessageBox(Key key);
// Typing `text` (UTF-8, any script) into the edit box (which takes the focus).
void TypeText(Edit& edit, const std::string& text);
// Closing the window as its close box does.
void CloseWindow(Form& form);
// Choosing line `index` of the drive box's list.
void ChooseDrive(DriveComboBox& box, int index);
// A double-click on line `index` of the folder list.
void DoubleClickItem(DirectoryListBox& list, int index);
// The colour (0xRRGGBB) of screen pixel (x, y) of the form's client area, from a grab of it.
std::uint32_t GrabPixel(Form& form, int x, int y);
// Saves a grab of the form's client area as a PNG; false on failure.
bool SaveGrab(Form& form, const std::string& path);

}  // namespace brontel::ui::testing
