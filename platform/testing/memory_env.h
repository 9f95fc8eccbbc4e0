// An Env for tests of the layers above the platform: the file system and the current user's
// registry live in memory, so those tests run the same on every host and touch nothing of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "platform/memory_registry_view.h"
#include "platform/shell_link.h"
#include "platform/testing/memory_file_system.h"
#include "platform/testing/memory_locks.h"

namespace brontel::platform::testing {

// Files() is a MemoryFileSystem with the drives `drive_letters` (see its constructor);
// CurrentUserHive() is one MemoryRegistryView, empty at first, that the test fills through
// Hive() and that every call returns as it then stands; EditRegistry changes that hive, or for
// the machine's root a second one, MachineHive(). A shell link (kCLSID_ShellLink) is our
// own link object over those files, made under CoCreateInstance's rules. Starting programs,
// the executable's path and creating other component objects go to `host` (not owned; it must
// outlive this object); instance locks are this object's own (so a test never meets another
// test or a real installer), and RemoveAfterExit removes from its files at once.
class MemoryEnv : public EnvWrapper {
 public:
  explicit MemoryEnv(Env* host = Env::Default(), std::string_view drive_letters = "C")
      : EnvWrapper(host), files_(drive_letters), process_(host->Processes(), files_) {}

  FileSystem& Files() override { return files_; }
  Process& Processes() override { return process_; }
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
  // The locks that Processes().LockInstance takes; a test may make them fail (RefuseLocks).
  MemoryLocks& Locks() { return process_.Locks(); }

 private:
  // The host's program starts and executable path; locks and removals of this Env's own.
  class MemoryProcess : public Process {
   public:
    MemoryProcess(Process& host, FileSystem& files) : host_(host), files_(files) {}
    bool StartDetached(const platform::ProgramStart& start) override {
      return host_.StartDetached(start);
    }
    std::string ExecutablePath() override { return host_.ExecutablePath(); }
    LockAttempt LockInstance(const std::string& name) override { return locks_.Take(name); }
    MemoryLocks& Locks() { return locks_; }
    bool RemoveAfterExit(const std::string& file,
                         const std::vector<std::string>& folders) override {
      if (files_.RemoveFile(file)) return false;
      for (const std::string& folder : folders) {
        if (files_.RemoveDir(folder)) break;
      }
      return true;
    }

   private:
    Process& host_;
    FileSystem& files_;
    MemoryLocks locks_;
  };

  MemoryFileSystem files_;
  MemoryProcess process_;
  std::shared_ptr<MemoryRegistryView> hive_ = std::make_shared<MemoryRegistryView>();
  std::shared_ptr<MemoryRegistryView> machine_ = std::make_shared<MemoryRegistryView>();
};

}  // namespace brontel::platform::testing
