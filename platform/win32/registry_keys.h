// What the registry code of this platform shares: the roots' handles and key paths in the form
// the wide registry API takes. Included by .cc files only (it brings in windows.h).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/registry_editor.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform {

inline HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::kCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// `key` in UTF-16 without a "\" at either end.
inline std::wstring RegistryKeyPath(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return Utf8ToWide(key);
}

}  // namespace brontel::platform
