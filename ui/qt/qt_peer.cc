/*
 * Implements the part shared by every Qt peer. It owns one QWidget, tags it with its control, and
 * copies the control's bounds, visibility, enabled state, font and accessible name onto that
 * widget when the base class calls the Sync methods. The widget is held through a QPointer, so
 * once Qt has deleted it, Live, PaintNow, SetFocus and HasFocus see it as gone. A child control's
 * widget is placed inside the widget of its parent control's peer, found through ParentWidget.
 */
#include "ui/qt/qt_peer.h"

#include <QLabel>

#include "ui/accessibility.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/conversions.h"

namespace brontel::ui::qt {

QtPeer::QtPeer(Control& control, QWidget* widget) : ControlPeer(control), widget_(widget) {
  TagWidget(widget, control);
}

// When Qt has already destroyed the widget, data() is null and the delete does nothing.
QtPeer::~QtPeer() { delete widget_.data(); }

QWidget* ParentWidget(const Control& control) {
  QtPeer* parent = PeerOf<QtPeer>(control.Parent());
  // A control with no parent, or whose parent has no Qt peer, gets a top-level widget.
  return parent == nullptr ? nullptr : parent->Widget();
}

void QtPeer::SyncBounds() {
  const Control& c = GetControl();
  // A client-aligned control fills its parent widget's whole rect, already in device pixels.
  // Without a parent widget it falls back to the scaled layout bounds.
  if (c.GetAlign() == Align::kClient && widget_->parentWidget() != nullptr) {
    widget_->setGeometry(widget_->parentWidget()->rect());
    return;
  }
  widget_->setGeometry(Scale(c.Left()), Scale(c.Top()), Scale(c.Width()), Scale(c.Height()));
}

void QtPeer::SyncVisible() { widget_->setVisible(GetControl().Visible()); }

void QtPeer::SyncEnabled() { widget_->setEnabled(GetControl().Enabled()); }

void QtPeer::SyncFont() {
  Font font = GetControl().GetFont();
  widget_->setFont(ToQFont(font));
  QPalette palette = widget_->palette();
  QColor color = ToQColor(font.color);
  // The font colour goes to all three text roles, so labels, buttons and edit boxes all show it.
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  widget_->setPalette(palette);
}

void QtPeer::SyncAccessible(bool announce) {
  const QString name = ToQt(AccessibleNameOf(GetControl()));
  if (widget_->accessibleName() != name) {
    widget_->setAccessibleName(name);
    if (announce) {
      QAccessibleEvent event(widget_.data(), QAccessible::NameChanged);
      Announce(event, true);  // Qt announced it in setAccessibleName
    }
  }
  // Set on every sync, so the naming label's mnemonic moves the focus to this widget.
  if (QtPeer* label = PeerOf<QtPeer>(GetControl().LabelledBy())) {
    if (auto* q = qobject_cast<QLabel*>(label->Widget())) q->setBuddy(widget_);
  }
}

void QtPeer::PaintNow() {
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

void QtPeer::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool QtPeer::HasFocus() const { return widget_ && widget_->hasFocus(); }

}  // namespace brontel::ui::qt
