// Where the current user's hive comes from on a POSIX host.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/memory_registry_view.h"

namespace brontel::platform {

// The host folder of the Wine prefix in use, or "" when there is none: $WINEPREFIX when it is set
// and not empty, else ~/.wine when ~/.wine/dosdevices exists. Reads the environment on each call.
std::string WinePrefixHostPath();

// The host path of the Wine prefix's user.reg, or "" when there is no prefix or the file does
// not exist.
std::string UserRegHostPath();

// The Programs folder Wine's shell gives a user inside a prefix:
// "C:\users\<user>\AppData\Roaming\Microsoft\Windows\Start Menu\Programs", the user being
// $USER (the account's name when that is unset).
std::string WineProgramsFolder();

// The hive of a host without user.reg: only the key
// "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders", whose "Programs" names
// - inside a Wine prefix (WinePrefixHostPath() not empty): WineProgramsFolder(), on the prefix's
//   drive C; left out when `file_system` has no drive C;
// - without a prefix: the user's applications folder ($XDG_DATA_HOME/applications, by default
//   ~/.local/share/applications) as a Windows path through `file_system`'s reverse drive map;
//   left out when no drive holds that folder.
// A folder named is made with its missing parents when it does not exist, as the shell's own
// folders always do (the applications folder private to the user, mode 0700).
std::shared_ptr<MemoryRegistryView> BuiltInHive(FileSystem& file_system);

// user.reg parsed when UserRegHostPath() names one, else BuiltInHive(). Raises
// ERegistryException when user.reg cannot be read or is malformed.
std::shared_ptr<RegistryView> CurrentUserHive(FileSystem& file_system);

}  // namespace brontel::platform
