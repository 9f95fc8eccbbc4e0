// The component-object calls forwarded to the system's: OLE per thread, and object creation for
// the classes that have our interfaces.
#include <ole2.h>
#include <windows.h>

#include <cstring>

#include "platform/com.h"
#include "platform/shell_link.h"
#include "platform/win32/system_shell_link.h"

namespace brontel::platform {

namespace {
// The system keeps its own count; this one answers OleInitialized and keeps an unbalanced
// OleUninitialize from reaching the system.
thread_local int ole_depth = 0;
}  // namespace

HResult OleInitialize(void* reserved) {
  if (reserved != nullptr) return kE_INVALIDARG;
  const HRESULT result = ::OleInitialize(nullptr);
  if (SUCCEEDED(result)) ++ole_depth;
  return static_cast<HResult>(result);
}

void OleUninitialize() {
  if (ole_depth == 0) return;
  --ole_depth;
  ::OleUninitialize();
}

bool OleInitialized() { return ole_depth > 0; }

std::uint32_t LastSystemError() { return ::GetLastError(); }

HResult CoCreateInstance(const Guid& clsid, IUnknown* outer, std::uint32_t context, const Guid& iid,
                         void** object) {
  if (object == nullptr) return kE_POINTER;
  *object = nullptr;
  if (outer != nullptr) return kCLASS_E_NOAGGREGATION;
  if (clsid == kCLSID_ShellLink) return CreateSystemShellLink(context, iid, object);
  // Another class: the system says whether it can make one (initialisation, registration);
  // when it can, none of our interfaces stands for it.
  GUID system_clsid;
  static_assert(sizeof system_clsid == sizeof clsid);
  std::memcpy(&system_clsid, &clsid, sizeof clsid);
  ::IUnknown* unknown = nullptr;
  const HRESULT result = ::CoCreateInstance(system_clsid, nullptr, context, IID_IUnknown,
                                            reinterpret_cast<void**>(&unknown));
  if (FAILED(result)) return static_cast<HResult>(result);
  unknown->Release();
  return kE_NOINTERFACE;
}

}  // namespace brontel::platform
