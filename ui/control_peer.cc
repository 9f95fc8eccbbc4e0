/*
 * Pushes a control's state into its toolkit object. SyncAll runs every step once, and Sync runs
 * only the steps that one changed aspect touches. Both are skipped once Live() reports the object
 * gone. DispatchFor sends a user action through the control's application when it has one.
 */
#include "ui/control_peer.h"

#include "ui/application.h"

namespace brontel::ui {

void ControlPeer::SyncAll() {
  if (!Live()) return;
  // The font first: the text's size and a label's fitted size depend on it.
  SyncFont();
  SyncColor();
  SyncText();
  SyncContent();
  SyncBounds();
  // Fitting comes after the font, text, content and bounds steps, because the fitted size depends
  // on all of them.
  FitSize();
  SyncEnabled();
  SyncTabOrder();
  SyncVisible();
  // false: this first full sync hands over the accessible name and value without announcing a
  // change to screen readers.
  SyncAccessible(false);
}

void ControlPeer::Sync(Aspect aspect) {
  if (!Live()) return;
  switch (aspect) {
    case Aspect::kBounds:
      SyncBounds();
      FitSize();
      break;
    case Aspect::kVisible:
      SyncVisible();
      SyncAccessible(true);
      break;
    case Aspect::kEnabled:
      SyncEnabled();
      break;
    case Aspect::kText:
      SyncText();
      FitSize();
      SyncAccessible(true);
      break;
    case Aspect::kFont:
      SyncFont();
      FitSize();
      break;
    case Aspect::kColor:
      SyncColor();
      break;
    case Aspect::kTabOrder:
      SyncTabOrder();
      break;
    case Aspect::kContent:
      SyncContent();
      FitSize();
      SyncAccessible(true);
      break;
  }
}

void DispatchFor(Control& control, const std::function<void()>& action) {
  if (Application* app = control.App()) {
    app->Dispatch(action);
  } else {
    action();
  }
}

}  // namespace brontel::ui
