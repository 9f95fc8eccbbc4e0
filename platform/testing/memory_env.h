// An Env for tests of the layers above the platform: the file system and the current user's
// registry live in memory, so those tests run the same on every host and touch nothing of it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/env.h"
#include "platform/memory_registry_view.h"
#include "platform/shell_link.h"
#include "platform/testing/memory_file_system.h"

namespace brontel::platform::testing {

// Files() is a MemoryFileSystem with the drives `drive_letters` (see its constructor);
// CurrentUserHive() is one MemoryRegistryView, empty at first, that the test fills through
// Hive() and that every call returns as it then stands; EditRegistry changes that hive, or for
// the machine's root a second one, MachineHive(). A shell link (kCLSID_ShellLink) is our
// own link object over those files, made under CoCreateInstance's rules. Starting programs and
// creating other component objects go to `host` (not owned; it must outlive this object).
class MemoryEnv : public EnvWrapper {
 public:
  explicit MemoryEnv(Env* host = Env::Default(), std::string_view drive_letters = "C")
      : EnvWrapper(host), files_(drive_letters) {}

  FileSystem& Files() override { return files_; }
  std::shared_ptr<RegistryView> CurrentUserHive() override { return hive_; }
  std::shared_ptr<RegistryEditor> EditRegistry(RegistryRoot root) override {
    return std::make_shared<MemoryRegistryEditor>(root == RegistryRoot::kCurrentUser ? hive_
                                                                                     : machine_);
  }
  HResult CreateInstance(const Guid& clsid, IUnknown* outer, std::uint32_t context, const Guid& iid,
                         void** object) override {
    if (clsid == kCLSID_ShellLink) {
      return CreateShellLinkInstance(&files_, outer, context, iid, object);
    }
    return EnvWrapper::CreateInstance(clsid, outer, context, iid, object);
  }

  MemoryFileSystem& MemoryFiles() { return files_; }
  MemoryRegistryView& Hive() { return *hive_; }
  MemoryRegistryView& MachineHive() { return *machine_; }

 private:
  MemoryFileSystem files_;
  std::shared_ptr<MemoryRegistryView> hive_ = std::make_shared<MemoryRegistryView>();
  std::shared_ptr<MemoryRegistryView> machine_ = std::make_shared<MemoryRegistryView>();
};

}  // namespace brontel::platform::testing
