/*
 * Supplies the host's Env: one HostEnv whose services each hand back their platform default, with
 * object creation passed straight to CoCreateInstance, so OLE must already be initialised on the
 * calling thread.
 */
#include "platform/env.h"

namespace brontel::platform {

namespace {

// The host's services: each is its platform's own default instance.
class HostEnv : public Env {
 public:
  FileSystem& Files() override { return *FileSystem::Default(); }
  Process& Processes() override { return *Process::Default(); }
  std::shared_ptr<RegistryView> CurrentUserHive() override { return RegistryView::Default(); }
  std::shared_ptr<RegistryEditor> EditRegistry(RegistryRoot root) override {
    return HostRegistry(root);
  }
  HResult CreateInstance(const Guid& clsid, IUnknown* outer, std::uint32_t context,
                         const Guid& iid, void** object) override {
    return CoCreateInstance(clsid, outer, context, iid, object);
  }
};

}  // namespace

Env* Env::Default() {
  // Built on the first call and kept until the program ends, so every caller gets the same object.
  static HostEnv env;
  return &env;
}

}  // namespace brontel::platform
