// The peers of the backend this build links (ui/qt/ on Linux, ui/win32/ on Windows), one maker
// per kind of control, each defined beside its peer. MakePeer is the one place that picks a
// maker by kind: a new kind of control adds its maker here, its case there, and its peers.
#pragma once

#include <memory>

#include "ui/control_peer.h"

namespace brontel::ui {

// Each makes the peer of `control`, which is of the kind the name says and whose parent has its
// peer already (a form has no parent), and returns it before its first SyncAll. Each raises
// what its toolkit raises when it cannot make the peer (EOutOfResources for a refused window).
std::unique_ptr<ControlPeer> MakeFormPeer(Control& control);
std::unique_ptr<ControlPeer> MakePanelPeer(Control& control);
std::unique_ptr<ControlPeer> MakeLabelPeer(Control& control);
std::unique_ptr<ControlPeer> MakeButtonPeer(Control& control);
std::unique_ptr<ControlPeer> MakeEditPeer(Control& control);
std::unique_ptr<ControlPeer> MakeImagePeer(Control& control);
std::unique_ptr<ControlPeer> MakeDirectoryListPeer(Control& control);
std::unique_ptr<ControlPeer> MakeDriveComboPeer(Control& control);
std::unique_ptr<ControlPeer> MakeGaugePeer(Control& control);
std::unique_ptr<ControlPeer> MakeGraphicPeer(Control& control);

// The peer of `control` by its kind, brought to the control's whole state: what a backend's
// CreatePeer returns. Raises what the maker raises.
std::unique_ptr<Peer> MakePeer(Control& control);

}  // namespace brontel::ui
