// What a screen reader finds in a form: each control's role, name and value, and the children
// of a form or panel in reading order. Both backends hand these to the system's accessibility
// interface, so a reader finds the same on every platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace brontel::ui {

enum class AccessibleRole {
  kWindow,  // a form
  kDialog,  // a message box
  kPane,    // a panel
  kStaticText,
  kGraphic,
  kProgressBar,
  kPushButton,
  kText,  // an edit box
  kList,
  kComboBox,
};

// The role's name in tests and dumps: "window", "static text", "progress bar", ...
std::string_view RoleName(AccessibleRole role);

AccessibleRole RoleOf(const Control& control);

// The control's AccessibleName, else its label's caption (LabelledBy), else its own caption;
// runs of blanks read as one. Empty for a control without text (a list, a gauge).
std::string AccessibleNameOf(const Control& control);

// The gauge's percentage text ("12%"), an edit box's text, the drive box's drive as it shows it
// ("c:"); empty for the others.
std::string AccessibleValueOf(const Control& control);

// The children a reader finds in a form or panel: the visible ones that are not decorative, in
// reading order (from the top, then from the left). The pointers live as long as the children.
std::vector<Control*> AccessibleChildren(const Control& container);

}  // namespace brontel::ui
