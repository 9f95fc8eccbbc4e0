// The shell's own link object behind the system's interfaces, offered through ours.
#pragma once

#include <cstdint>

#include "platform/com.h"

namespace brontel::platform {

// Creates the shell's link object with CoCreateInstance in `context` and stores our interface
// `iid` (IUnknown, IShellLinkA or IPersistFile; one reference) in `*object`. Texts cross as
// UTF-8 on our side and UTF-16 on the system's. Returns the system's result when it cannot make
// the object (CO_E_NOTINITIALIZED without OLE on the thread), kE_NOINTERFACE for another
// interface; `*object` is null after every failure. `object` must not be null.
HResult CreateSystemShellLink(std::uint32_t context, const Guid& iid, void** object);

}  // namespace brontel::platform
