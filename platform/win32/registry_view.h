// The current user's hive as the system keeps it, read through the wide registry API.
#pragma once

#include <memory>

#include "platform/registry.h"

namespace brontel::platform {

// A read-only view of HKEY_CURRENT_USER. Keys are opened for reading only, afresh on each call,
// so the view always shows the registry as it is now. Texts are UTF-8: key paths and value names
// are converted to UTF-16 for the system, string data back to UTF-8. A value of a string type
// loses its terminating NUL (a multi-string all of its closing NULs); a dword's data is its four
// bytes as stored; other types keep their bytes as stored (kOther for types outside the five).
std::shared_ptr<RegistryView> NewWin32RegistryView();

}  // namespace brontel::platform
