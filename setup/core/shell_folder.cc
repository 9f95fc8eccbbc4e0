/*
 * Reads one value under the current user's Shell Folders key, raising when the key or value is
 * absent; the shortcut path is built on it and turns any failure into an empty string.
 */
#include "setup/core/shell_folder.h"

#include <exception>

#include "base/exception.h"
#include "base/strings.h"
#include "platform/registry.h"
#include "setup/core/paths.h"

namespace brontel {

std::string ShellFolderPath(platform::Env& env, const std::string& folder_name) {
  platform::Registry registry(env.CurrentUserHive());
  if (!registry.OpenKey(kShellFoldersKey)) {
    throw ERegistryException(FormatS("Folder key \"%s\" not found", kShellFoldersKey));
  }
  std::string path = registry.ReadString(folder_name);
  // An empty string counts as missing.
  if (path.empty()) {
    throw ERegistryException(FormatS("\"%s\" item not found in registry", folder_name));
  }
  registry.CloseKey();
  return path;
}

std::string StartMenuShortcutPath(platform::Env& env) {
  try {
    // The trailing backslash keeps exactly one separator before the file name.
    return WithTrailingBackslash(ShellFolderPath(env, "Programs")) + "Brontel.lnk";
  } catch (const std::exception&) {
    return {};  // a registry that cannot be read records no folder
  }
}

}  // namespace brontel
