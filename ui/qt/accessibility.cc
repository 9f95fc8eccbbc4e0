#include "ui/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "ui/accessibility.h"
#include "ui/gauge.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_peer.h"

namespace brontel::ui::qt {

namespace {

constexpr char kControlProperty[] = "brontelControl";

std::function<void(QAccessibleEvent&)>& Observer() {
  static std::function<void(QAccessibleEvent&)> observer;
  return observer;
}

QAccessible::Role ToQtRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kWindow:
      return QAccessible::Window;
    case AccessibleRole::kDialog:
      return QAccessible::Dialog;
    case AccessibleRole::kPane:
      return QAccessible::Pane;
    case AccessibleRole::kStaticText:
      return QAccessible::StaticText;
    case AccessibleRole::kGraphic:
      return QAccessible::Graphic;
    case AccessibleRole::kProgressBar:
      return QAccessible::ProgressBar;
    case AccessibleRole::kPushButton:
      return QAccessible::PushButton;
    case AccessibleRole::kText:
      return QAccessible::EditableText;
    case AccessibleRole::kList:
      return QAccessible::List;
    case AccessibleRole::kComboBox:
      return QAccessible::ComboBox;
  }
  return QAccessible::Client;
}

// A widget the forms layer draws itself: role, name and value from the model.
class ControlAccessible : public QAccessibleWidget {
 public:
  ControlAccessible(QWidget* widget, Control& control)
      : QAccessibleWidget(widget, ToQtRole(RoleOf(control))), control_(control) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQt(AccessibleNameOf(control_));
    if (t == QAccessible::Value) return ToQt(AccessibleValueOf(control_));
    return QAccessibleWidget::text(t);
  }

 protected:
  Control& control_;
};

// A form or a panel: its children as a reader takes them, decoration and hidden ones left out.
class ContainerAccessible : public ControlAccessible {
 public:
  using ControlAccessible::ControlAccessible;

  int childCount() const override { return static_cast<int>(Children().size()); }

  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> children = Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    const std::vector<QWidget*> children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (children[i] == child->object()) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  std::vector<QWidget*> Children() const {
    std::vector<QWidget*> widgets;
    for (Control* c : AccessibleChildren(control_)) {
      QtPeer* peer = PeerOf<QtPeer>(c);
      if (peer != nullptr && peer->Widget() != nullptr) widgets.push_back(peer->Widget());
    }
    return widgets;
  }
};

// The gauge: a progress bar from 0 to 100 whose value is its percentage.
class GaugeAccessible : public ControlAccessible, public QAccessibleValueInterface {
 public:
  GaugeAccessible(QWidget* widget, Gauge& gauge)
      : ControlAccessible(widget, gauge), gauge_(gauge) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return ControlAccessible::interface_cast(type);
  }

  QVariant currentValue() const override { return gauge_.Progress(); }
  void setCurrentValue(const QVariant&) override {}  // the user cannot move it
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  Gauge& gauge_;
};

QAccessibleInterface* Factory(const QString& class_name, QObject* object) {
  // Qt reads a message box as an alert; it is a dialog named by its title, as on Windows, and
  // its text is read from its label.
  if (class_name == QLatin1String("QMessageBox") && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
  }
  Control* control = ControlOfWidget(object);
  // Asked once per class up the widget's hierarchy: answer for the most derived one only.
  if (control == nullptr || class_name != QLatin1String(object->metaObject()->className())) {
    return nullptr;
  }
  auto* widget = static_cast<QWidget*>(object);
  switch (control->Kind()) {
    case ControlKind::kForm:
    case ControlKind::kPanel:
      return new ContainerAccessible(widget, *control);
    case ControlKind::kGauge:
      return new GaugeAccessible(widget, static_cast<Gauge&>(*control));
    case ControlKind::kImage:
    case ControlKind::kGraphic:
      return new ControlAccessible(widget, *control);
    default:
      return nullptr;  // Qt's own widgets keep Qt's own interfaces
  }
}

}  // namespace

void TagWidget(QObject* widget, Control& control) {
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(&control)));
}

Control* ControlOfWidget(const QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  return static_cast<Control*>(object->property(kControlProperty).value<void*>());
}

void Announce(QAccessibleEvent& event, bool qt_sent) {
  if (!qt_sent) QAccessible::updateAccessibility(&event);
  if (Observer()) Observer()(event);
}

void SetAnnouncementObserver(std::function<void(QAccessibleEvent&)> observer) {
  Observer() = std::move(observer);
}

void InstallAccessibility() { QAccessible::installFactory(Factory); }

}  // namespace brontel::ui::qt
