// Compiled into the backend's library, not into the forms layer's: it calls the makers that
// library defines.
#include "ui/peer_makers.h"

namespace brontel::ui {

std::unique_ptr<Peer> MakePeer(Control& control) {
  std::unique_ptr<ControlPeer> peer;
  // Dispatch goes by Kind(), not by dynamic type. MakeFormPeer, for one, static_casts the control
  // to Form, so a control's Kind() must match its class.
  switch (control.Kind()) {
    case ControlKind::kForm:
      peer = MakeFormPeer(control);
      break;
    case ControlKind::kPanel:
      peer = MakePanelPeer(control);
      break;
    case ControlKind::kLabel:
      peer = MakeLabelPeer(control);
      break;
    case ControlKind::kButton:
      peer = MakeButtonPeer(control);
      break;
    case ControlKind::kEdit:
      peer = MakeEditPeer(control);
      break;
    case ControlKind::kImage:
      peer = MakeImagePeer(control);
      break;
    case ControlKind::kDirectoryListBox:
      peer = MakeDirectoryListPeer(control);
      break;
    case ControlKind::kDriveComboBox:
      peer = MakeDriveComboPeer(control);
      break;
    case ControlKind::kGauge:
      peer = MakeGaugePeer(control);
      break;
    case ControlKind::kGraphic:
      peer = MakeGraphicPeer(control);
      break;
  }
  // Makers return the peer before its first synchronisation. SyncAll brings it to the control's
  // whole state before it is returned as a Peer.
  peer->SyncAll();
  return peer;
}

}  // namespace brontel::ui
