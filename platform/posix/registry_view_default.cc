/*
 * The POSIX registry defaults: the current user's hive is read from the default file system, and
 * host registries refuse every write.
 */
#include "platform/file_system.h"
#include "platform/posix/current_user_hive.h"
#include "platform/registry.h"
#include "platform/registry_editor.h"

namespace brontel::platform {

std::shared_ptr<RegistryView> RegistryView::Default() {
  return CurrentUserHive(*FileSystem::Default());
}

std::shared_ptr<RegistryEditor> HostRegistry(RegistryRoot root) {
  return NewUnwritableRegistry(root);
}

}  // namespace brontel::platform
