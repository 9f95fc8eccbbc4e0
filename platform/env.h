// The operating-system services, carried to the layers above in one object: the file system,
// the program-start service, the registry and the creation of component objects
// (shell links). The composition root hands Env::Default() down; tests hand in an EnvWrapper
// that replaces only the services they fake.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/com.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/registry_editor.h"

namespace brontel::platform {

class Env {
 public:
  virtual ~Env() = default;

  // The host's services. Never null; owned by the library, lives for the whole run.
  static Env* Default();

  // The services live at least as long as the Env.
  virtual FileSystem& Files() = 0;
  virtual Process& Processes() = 0;
  // The current user's hive, read afresh on each call. Raises ERegistryException for a registry
  // file it cannot read.
  virtual std::shared_ptr<RegistryView> CurrentUserHive() = 0;
  // The registry under `root`, to read and to change (HostRegistry on the host). Never null.
  virtual std::shared_ptr<RegistryEditor> EditRegistry(RegistryRoot root) = 0;
  // Creates a component object, as CoCreateInstance does (same arguments and results; OLE must
  // be initialised on the calling thread).
  virtual HResult CreateInstance(const Guid& clsid, IUnknown* outer, std::uint32_t context,
                                 const Guid& iid, void** object) = 0;
};

// Forwards every service to `target` (not owned; it must outlive the wrapper). Tests derive from
// it and override only what they replace.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env* target) : target_(target) {}

  Env* Target() const { return target_; }

  FileSystem& Files() override { return target_->Files(); }
  Process& Processes() override { return target_->Processes(); }
  std::shared_ptr<RegistryView> CurrentUserHive() override { return target_->CurrentUserHive(); }
  std::shared_ptr<RegistryEditor> EditRegistry(RegistryRoot root) override {
    return target_->EditRegistry(root);
  }
  HResult CreateInstance(const Guid& clsid, IUnknown* outer, std::uint32_t context, const Guid& iid,
                         void** object) override {
    return target_->CreateInstance(clsid, outer, context, iid, object);
  }

 private:
  Env* target_;
};

}  // namespace brontel::platform
