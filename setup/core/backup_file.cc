#include "setup/core/backup_file.h"

#include "archive/path_parts.h"
#include "setup/core/file_checks.h"

namespace brontel {

void RemovePartialFile(platform::FileSystem& file_system, const std::string& path) {
  if (!FileExists(file_system, path)) return;
  if (IsLink(file_system, path)) {
    // Someone's link at our name goes as itself; what it leads to is never touched.
    file_system.RemoveLink(path);
    return;
  }
  file_system.SetAttributes(path, 0);  // a copy of a read-only file is read-only too
  file_system.RemoveFile(path);
}

std::string NumberedBackupName(platform::FileSystem& file_system, const std::string& path) {
  const std::size_t name_start = FolderPart(path).size();
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name_start) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string extension = path.substr(dot);
  for (int n = 1;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
    if (!file_system.GetAttributes(candidate)) return candidate;
  }
}

}  // namespace brontel
