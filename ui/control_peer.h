// What every backend's peers share: the control a peer draws, the step that shows each changed
// aspect, and the way a user's action reaches the model. A backend derives its peers from
// ControlPeer and overrides the steps its toolkit needs.
#pragma once

#include <functional>

#include "ui/backend.h"
#include "ui/control.h"

namespace brontel::ui {

class ControlPeer : public Peer {
 public:
  // `control` outlives the peer (it owns it).
  explicit ControlPeer(Control& control) : control_(control) {}
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  Control& GetControl() const { return control_; }

  // Runs the step of `aspect`; does nothing once the toolkit's object is gone.
  void Sync(Aspect aspect) override;
  // Brings the toolkit's object to the control's whole state; MakePeer calls it once, after
  // construction.
  virtual void SyncAll();

 protected:
  // Whether the toolkit's object (widget, window) still exists.
  virtual bool Live() const { return true; }
  virtual void SyncBounds() {}
  virtual void SyncVisible() {}
  virtual void SyncEnabled() {}
  virtual void SyncText() {}
  virtual void SyncFont() {}
  virtual void SyncColor() {}
  // The order in which Tab reaches the children.
  virtual void SyncTabOrder() {}
  // Class-specific state (items, value, picture, bevels, default flag, border...).
  virtual void SyncContent() {}
  // After the bounds, text, font or content changed: a control that fits its size to its text
  // does so.
  virtual void FitSize() {}
  // Hands the control's accessible name and value (ui/accessibility.h) to the toolkit; with
  // `announce`, after a change of text, content or visibility, tells the screen readers too.
  virtual void SyncAccessible(bool /*announce*/) {}

 private:
  Control& control_;
};

// The peer of `control` as the backend's peer type P; null for no control or no peer.
template <class P>
P* PeerOf(const Control* control) {
  return control == nullptr ? nullptr : static_cast<P*>(control->GetPeer());
}

// Runs a model call for a user action through the control's application, so that an exception
// is shown and goes no further. Without an application the call runs as is.
void DispatchFor(Control& control, const std::function<void()>& action);

}  // namespace brontel::ui
