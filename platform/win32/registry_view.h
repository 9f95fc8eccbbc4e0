// The registry as the system keeps it, read through the wide registry API.
#pragma once

#include <memory>

#include "platform/registry.h"
#include "platform/registry_editor.h"

namespace brontel::platform {

// A read-only view of `root`. Keys are opened for reading only, afresh on each call,
// so the view always shows the registry as it is now. Texts are UTF-8: key paths and value names
// are converted to UTF-16 for the system, string data back to UTF-8. A value of a string type
// loses its terminating NUL (a multi-string all of its closing NULs); a dword's data is its four
// bytes as stored; other types keep their bytes as stored (kOther for types outside the five).
std::shared_ptr<RegistryView> NewWin32RegistryView(RegistryRoot root = RegistryRoot::kCurrentUser);

// Reads and changes `root` through the same API. The view of a 32-bit build is the one Windows
// gives 32-bit programs (its redirection applies).
std::shared_ptr<RegistryEditor> NewWin32RegistryEditor(RegistryRoot root);

}  // namespace brontel::platform
