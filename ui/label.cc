/*
 * Holds a label's caption and display options, turns layout settings into calls to those setters,
 * and links the label to its FocusControl once the form has loaded. Each setter stores its value
 * and then reports the change through Changed with an aspect. ApplySetting only records the
 * FocusControl name, and Loaded later looks that name up among the owning form's components.
 */
#include "ui/label.h"

#include "ui/exceptions.h"
#include "ui/form.h"
#include "ui/layout.h"
#include "ui/settings.h"

namespace brontel::ui {

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // Only the caption reports kText; every other setter in this file reports kContent.
  Changed(Aspect::kText);
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Changed(Aspect::kContent);
}

void Label::SetWordWrap(bool word_wrap) {
  word_wrap_ = word_wrap;
  Changed(Aspect::kContent);
}

void Label::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  Changed(Aspect::kContent);
}

void Label::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  Changed(Aspect::kContent);
}

bool Label::ApplySetting(const std::string& name, const LayoutValue& value,
                         const HandlerTable& handlers) {
  if (Is(name, "Caption")) {
    SetCaption(value.Text());
  } else if (Is(name, "Transparent")) {
    SetTransparent(value.Bool());
  } else if (Is(name, "WordWrap")) {
    SetWordWrap(value.Bool());
  } else if (Is(name, "FocusControl")) {
    // Kept as a bare name because the named control may not exist yet; Loaded resolves it.
    focus_control_ = value.Word();
  } else if (Is(name, "AutoSize")) {
    SetAutoSize(value.Bool());
  } else if (Is(name, "Alignment")) {
    const std::string& w = value.Word();
    if (Is(w, "Left")) {
      SetAlignment(Alignment::kLeft);
    } else if (Is(w, "Right")) {
      SetAlignment(Alignment::kRight);
    } else if (Is(w, "Center")) {
      SetAlignment(Alignment::kCenter);
    } else {
      // Any other word, such as "Justify", stops the layout load with ELayoutError.
      throw ELayoutError("unknown alignment '" + w + "'");
    }
  } else {
    // Names this class does not handle go to Control, whose answer is returned unchanged.
    return Control::ApplySetting(name, value, handlers);
  }
  return true;
}

void Label::Loaded() {
  if (focus_control_.empty() || Owner() == nullptr) return;
  // Because of the dynamic_cast, a component that is found but is not a Control is reported like a
  // missing one.
  auto* target = dynamic_cast<Control*>(Owner()->FindComponent(focus_control_));
  if (target == nullptr) {
    throw ELayoutError("FocusControl of '" + Name() + "': no control '" + focus_control_ + "'");
  }
  target->SetLabelledBy(this);
}

}  // namespace brontel::ui
