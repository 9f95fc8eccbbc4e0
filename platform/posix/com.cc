/*
 * Provides OleInitialize, OleUninitialize and CoCreateInstance on POSIX. A per-thread nesting
 * count records initialisation. CoCreateInstance refuses every request until that count is set,
 * and the only class it creates is the shell link, over the default file system.
 */
#include "platform/com.h"

#include <cerrno>

#include "platform/file_system.h"
#include "platform/shell_link.h"

namespace brontel::platform {

namespace {
// OLE is initialised per thread, as on Windows: each thread counts its own nested calls.
thread_local int ole_depth = 0;
}  // namespace

HResult OleInitialize(void* reserved) {
  if (reserved != nullptr) return kE_INVALIDARG;
  // The first call on a thread returns S_OK and each nested call returns S_FALSE; for example, two
  // calls leave the depth at 2 and return S_OK, then S_FALSE.
  return ole_depth++ == 0 ? kS_OK : kS_FALSE;
}

void OleUninitialize() {
  if (ole_depth > 0) --ole_depth;
}

bool OleInitialized() { return ole_depth > 0; }

std::uint32_t LastSystemError() { return static_cast<std::uint32_t>(errno); }

HResult CoCreateInstance(const Guid& clsid, IUnknown* outer, std::uint32_t context, const Guid& iid,
                         void** object) {
  // The out pointer is cleared before any other check, so every failure below leaves it null.
  if (object == nullptr) return kE_POINTER;
  *object = nullptr;
  if (!OleInitialized()) return kCO_E_NOTINITIALIZED;
  if (outer != nullptr) return kCLASS_E_NOAGGREGATION;
  if ((context & kCLSCTX_INPROC_SERVER) == 0) return kREGDB_E_CLASSNOTREG;
  if (clsid == kCLSID_ShellLink) return CreateShellLinkObject(FileSystem::Default(), iid, object);
  return kREGDB_E_CLASSNOTREG;
}

}  // namespace brontel::platform
