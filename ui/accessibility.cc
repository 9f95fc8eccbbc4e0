/*
 * Turns the control tree into what a screen reader is given: a role for each control kind, a name,
 * a value, and the children in reading order. The functions keep no state and read the control at
 * the time of the call, casting by Kind() to reach the caption or value of the concrete class. A
 * name comes from an explicit AccessibleName, else a linked label's caption, else the control's
 * own caption.
 */
#include "ui/accessibility.h"

#include <algorithm>

#include "ui/button.h"
#include "ui/drive_combo_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace brontel::ui {

namespace {

// Readers speak a double blank like a single one; the names compare equal that way too.
std::string CollapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = true;
      continue;
    }
    // A blank is written only when a non-blank follows and something is already out, so leading
    // and trailing blanks vanish: " a \t\tb " becomes "a b".
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Only forms, panels, labels and buttons have a caption to read; every other kind, such as an edit
// box or a gauge, yields an empty string, so its name must come from AccessibleName or a label.
std::string OwnText(const Control& control) {
  switch (control.Kind()) {
    case ControlKind::kForm:
      return static_cast<const Form&>(control).Caption();
    case ControlKind::kPanel:
      return static_cast<const Panel&>(control).Caption();
    case ControlKind::kLabel:
      return static_cast<const Label&>(control).Caption();
    case ControlKind::kButton:
      return static_cast<const Button&>(control).Caption();
    default:
      return {};
  }
}

}  // namespace

std::string_view RoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kWindow:
      return "window";
    case AccessibleRole::kDialog:
      return "dialog";
    case AccessibleRole::kPane:
      return "pane";
    case AccessibleRole::kStaticText:
      return "static text";
    case AccessibleRole::kGraphic:
      return "graphic";
    case AccessibleRole::kProgressBar:
      return "progress bar";
    case AccessibleRole::kPushButton:
      return "push button";
    case AccessibleRole::kText:
      return "text";
    case AccessibleRole::kList:
      return "list";
    case AccessibleRole::kComboBox:
      return "combo box";
  }
  // Reached only for a value outside the enumerators, since the switch returns for each listed
  // role.
  return "?";
}

AccessibleRole RoleOf(const Control& control) {
  switch (control.Kind()) {
    case ControlKind::kForm:
      return AccessibleRole::kWindow;
    case ControlKind::kPanel:
      return AccessibleRole::kPane;
    case ControlKind::kLabel:
      return AccessibleRole::kStaticText;
    case ControlKind::kButton:
      return AccessibleRole::kPushButton;
    case ControlKind::kEdit:
      return AccessibleRole::kText;
    case ControlKind::kImage:
    case ControlKind::kGraphic:
      return AccessibleRole::kGraphic;
    case ControlKind::kDirectoryListBox:
      return AccessibleRole::kList;
    case ControlKind::kDriveComboBox:
      return AccessibleRole::kComboBox;
    case ControlKind::kGauge:
      return AccessibleRole::kProgressBar;
  }
  // Fallback for a kind outside the enumeration; no control kind maps to kDialog here.
  return AccessibleRole::kPane;
}

std::string AccessibleNameOf(const Control& control) {
  if (!control.AccessibleName().empty()) return CollapseBlanks(control.AccessibleName());
  // A linked label wins over the control's own text, and the label's own caption is read, not the
  // label's AccessibleName.
  if (const Control* label = control.LabelledBy()) return CollapseBlanks(OwnText(*label));
  return CollapseBlanks(OwnText(control));
}

std::string AccessibleValueOf(const Control& control) {
  switch (control.Kind()) {
    case ControlKind::kGauge:
      return static_cast<const Gauge&>(control).PercentText();
    case ControlKind::kEdit:
      return static_cast<const Edit&>(control).Text();
    case ControlKind::kDriveComboBox: {
      const auto& box = static_cast<const DriveComboBox&>(control);
      const int index = box.ItemIndex();
      // A negative index or one past the end of the list gives an empty value instead of an
      // out-of-range read.
      if (index < 0 || index >= static_cast<int>(box.Items().size())) return {};
      return box.Items()[static_cast<std::size_t>(index)];
    }
    default:
      return {};
  }
}

std::vector<Control*> AccessibleChildren(const Control& container) {
  std::vector<Control*> shown;
  for (Control* child : container.Children()) {
    // Only the child's own Visible flag is checked, not Showing; the container's visibility is not
    // looked at here.
    if (child->Visible() && !child->Decorative()) shown.push_back(child);
  }
  // By the top alone, then the left: a fitted label's height is the backend's, and the order
  // must not depend on it.
  std::stable_sort(shown.begin(), shown.end(), [](const Control* a, const Control* b) {
    // Controls at (top 10, left 200) and (top 10, left 20) put the second first; equal top and
    // left keep the Children() order, since the sort is stable.
    return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  return shown;
}

}  // namespace brontel::ui
