// The accessibility tree as QAccessible gives it.
#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <stdexcept>

#include "ui/accessibility.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_peer.h"
#include "ui/testing/accessibility_tree.h"

namespace brontel::ui::testing {

namespace {

std::string RoleWords(QAccessible::Role qt_role) {
  static const std::pair<QAccessible::Role, AccessibleRole> kRoles[] = {
      {QAccessible::Window, AccessibleRole::kWindow},
      {QAccessible::Dialog, AccessibleRole::kDialog},
      {QAccessible::Pane, AccessibleRole::kPane},
      {QAccessible::StaticText, AccessibleRole::kStaticText},
      {QAccessible::Graphic, AccessibleRole::kGraphic},
      {QAccessible::ProgressBar, AccessibleRole::kProgressBar},
      {QAccessible::PushButton, AccessibleRole::kPushButton},
      {QAccessible::EditableText, AccessibleRole::kText},
      {QAccessible::List, AccessibleRole::kList},
      {QAccessible::ComboBox, AccessibleRole::kComboBox},
  };
  for (const auto& [known, role] : kRoles) {
    if (known == qt_role) return std::string(RoleName(role));
  }
  return "qt role " + std::to_string(static_cast<int>(qt_role));
}

AccessibleRow RowOf(QAccessibleInterface* iface, int depth) {
  AccessibleRow row;
  row.depth = depth;
  if (const Control* control = qt::ControlOfWidget(iface->object())) row.control = control->Name();
  row.role = RoleWords(iface->role());
  row.name = qt::FromQt(iface->text(QAccessible::Name));
  row.value = qt::FromQt(iface->text(QAccessible::Value));
  return row;
}

// The controls' own parts (a list's items, a box's drop-down) are the toolkit's, not ours.
void Walk(QAccessibleInterface* iface, int depth, std::vector<AccessibleRow>& rows) {
  rows.push_back(RowOf(iface, depth));
  const Control* control = qt::ControlOfWidget(iface->object());
  if (control == nullptr || !control->AcceptsControls()) return;
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) Walk(child, depth + 1, rows);
  }
}

// A box's readable parts, whatever widgets hold them: its text and buttons (the icon says what
// the title says).
void WalkBox(QAccessibleInterface* iface, std::vector<AccessibleRow>& rows) {
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (child == nullptr || child->state().invisible) continue;
    const QAccessible::Role role = child->role();
    if (role == QAccessible::StaticText || role == QAccessible::PushButton) {
      rows.push_back(RowOf(child, 1));
    } else {
      WalkBox(child, rows);
    }
  }
}

AccessibleEventRecorder* recorder = nullptr;

void Record(QAccessibleEvent* event) {
  if (event == nullptr) return;
  if (recorder == nullptr) return;
  const Control* control = qt::ControlOfWidget(event->object());
  const std::string name = control != nullptr ? control->Name() : std::string();
  switch (event->type()) {
    case QAccessible::NameChanged:
      recorder->Add("name " + name);
      break;
    case QAccessible::ValueChanged:
      recorder->Add("value " + name);
      break;
    case QAccessible::Focus:
      recorder->Add("focus " + name);
      break;
    case QAccessible::DialogStart:
      recorder->Add("dialog start");
      break;
    case QAccessible::DialogEnd:
      recorder->Add("dialog end");
      break;
    default:
      break;
  }
}

}  // namespace

// Qt hands its events on only while an assistive tool listens, which the offscreen platform
// never has: the recorder sees the changes the forms layer announces. Qt announces the focus
// moves itself, out of this recorder's hearing; making up a "focus" event from Qt's focus
// signal would only repeat what the test's own look at the focus says.
AccessibleEventRecorder::AccessibleEventRecorder() {
  recorder = this;
  qt::SetAnnouncementObserver([](QAccessibleEvent& event) { Record(&event); });
}

bool AccessibleEventRecorder::HearsFocus() { return false; }

AccessibleEventRecorder::~AccessibleEventRecorder() {
  qt::SetAnnouncementObserver(nullptr);
  recorder = nullptr;
}

std::vector<AccessibleRow> ReadAccessibleTree(const Form& form) {
  auto* peer = PeerOf<qt::QtPeer>(&form);
  QAccessibleInterface* root =
      peer == nullptr ? nullptr : QAccessible::queryAccessibleInterface(peer->Widget());
  if (root == nullptr) throw std::runtime_error("the window has no accessible object");
  std::vector<AccessibleRow> rows;
  Walk(root, 0, rows);
  return rows;
}

std::string ReadWindowName(const Form& form) {
  auto* peer = PeerOf<qt::QtPeer>(&form);
  QAccessibleInterface* window =
      peer == nullptr ? nullptr : QAccessible::queryAccessibleInterface(peer->Widget()->window());
  if (window == nullptr) throw std::runtime_error("the window has no accessible object");
  return qt::FromQt(window->text(QAccessible::Name));
}

std::vector<AccessibleRow> ReadMessageBoxTree() {
  QWidget* box = QApplication::activeModalWidget();
  if (box == nullptr) return {};
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(box);
  if (root == nullptr) throw std::runtime_error("the box has no accessible object");
  std::vector<AccessibleRow> rows{RowOf(root, 0)};
  WalkBox(root, rows);
  return rows;
}

}  // namespace brontel::ui::testing
