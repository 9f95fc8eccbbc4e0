// The Qt counterpart of a control: one QWidget, kept in step with the control's state.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/control_peer.h"

namespace brontel::ui::qt {

class QtPeer : public ControlPeer {
 public:
  // Takes the widget (made with its parent widget already set) and deletes it when destroyed.
  QtPeer(Control& control, QWidget* widget);
  ~QtPeer() override;

  void PaintNow() override;
  void SetFocus() override;
  bool HasFocus() const override;

  QWidget* Widget() const { return widget_; }

 protected:
  bool Live() const override { return !widget_.isNull(); }
  void SyncBounds() override;
  void SyncVisible() override;
  void SyncEnabled() override;
  void SyncFont() override;
  // The model's name on the widget, and the naming label's buddy set to it.
  void SyncAccessible(bool announce) override;

 private:
  QPointer<QWidget> widget_;
};

// The widget a child control is placed in: its parent's peer widget.
QWidget* ParentWidget(const Control& control);

}  // namespace brontel::ui::qt
