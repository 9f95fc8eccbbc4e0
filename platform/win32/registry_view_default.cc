#include "platform/registry.h"
#include "platform/win32/registry_view.h"

namespace brontel::platform {

std::shared_ptr<RegistryView> RegistryView::Default() { return NewWin32RegistryView(); }

}  // namespace brontel::platform
