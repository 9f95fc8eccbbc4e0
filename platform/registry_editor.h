// Changes to the registry: the keys and values a program writes to be known to the system (the
// list of installed programs), beside the read-only views the rest of the code reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/registry.h"

namespace brontel::platform {

// The two roots a program writes below: its user's, and the machine's, shared by every user.
enum class RegistryRoot { kCurrentUser, kLocalMachine };

// The name a message gives a root: "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
const char* RegistryRootName(RegistryRoot root);

// One root of the registry, to read and to change. Key paths are as RegistryView takes them:
// relative to the root, "\"-separated, letters compared without regard to case. Each change is
// made at once; a failure raises ERegistryException naming the root, the key and the reason, and
// leaves the earlier changes made.
class RegistryEditor {
 public:
  virtual ~RegistryEditor() = default;

  // False on a host that has no registry to write: every change is then refused.
  virtual bool Writable() const { return true; }
  // The root as it stands now, later changes included. Never null.
  virtual std::shared_ptr<RegistryView> View() = 0;
  // Makes `key` and every missing key above it; an existing key stays as it is.
  virtual void CreateKey(const std::string& key) = 0;
  // Sets value `name` of `key` (made as CreateKey makes it) to a string or to a dword, replacing
  // a value of that name of any type.
  virtual void SetString(const std::string& key, const std::string& name,
                         const std::string& text) = 0;
  virtual void SetDword(const std::string& key, const std::string& name, std::uint32_t value) = 0;
  // Removes `key` with its values and every key below it; a missing key is no error.
  virtual void DeleteKey(const std::string& key) = 0;
};

// The host's registry under `root`: on Windows the system's (NewWin32RegistryEditor), elsewhere
// NewUnwritableRegistry. Never null.
std::shared_ptr<RegistryEditor> HostRegistry(RegistryRoot root);

// The editor of a host that has no system registry to write (POSIX): View() shows what the host
// reads of `root` (the current user's hive, or nothing for the machine), and every change raises
// ERegistryException saying that there is no registry to write.
std::shared_ptr<RegistryEditor> NewUnwritableRegistry(RegistryRoot root);

}  // namespace brontel::platform
