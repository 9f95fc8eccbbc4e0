/*
 * Binds the platform's default registry view, which is of the current user, and the host registry
 * editors to the Win32 registry code.
 */
#include "platform/registry.h"
#include "platform/registry_editor.h"
#include "platform/win32/registry_view.h"

namespace brontel::platform {

std::shared_ptr<RegistryView> RegistryView::Default() { return NewWin32RegistryView(); }

std::shared_ptr<RegistryEditor> HostRegistry(RegistryRoot root) {
  return NewWin32RegistryEditor(root);
}

}  // namespace brontel::platform
