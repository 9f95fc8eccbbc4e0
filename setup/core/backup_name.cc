/*
 * Finds a free numbered name by asking GetAttributes about each number from 1 up.
 */
#include "setup/core/backup_name.h"

#include "archive/path_parts.h"
#include "setup/core/file_io.h"

namespace brontel {

std::string NumberedBackupName(platform::FileSystem& file_system, const std::string& path) {
  const std::size_t name_start = FolderPart(path).size();
  std::size_t dot = path.rfind('.');
  // A dot inside the folder part is not an extension, so "C:\a.b\LICENSE" gets " (n)" at its very
  // end.
  if (dot == std::string::npos || dot < name_start) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string extension = path.substr(dot);
  for (int n = 1;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
    if (!file_system.GetAttributes(candidate)) return candidate;
  }
}

}  // namespace brontel
