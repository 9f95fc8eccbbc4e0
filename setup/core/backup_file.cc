#include "setup/core/backup_file.h"

#include <vector>

#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "base/exception.h"
#include "setup/core/file_checks.h"

namespace brontel {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& backup,
                       const std::error_code& error) {
  throw EInOutError("Cannot back up " + file + " to " + backup + ": " + error.message());
}

// Makes the missing folders between the backup folder and `folder` (the folder part of a name
// with folders of its own), top down; failures show when the copy is made there.
void MakeFolders(platform::FileSystem& file_system, std::string folder) {
  std::vector<std::string> missing;
  while (folder.size() > 3) {
    if (folder.back() == '\\') folder.pop_back();
    if (DirectoryExists(file_system, folder)) break;
    missing.push_back(folder);
    folder = FolderPart(folder);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) file_system.CreateDir(*it);
}

}  // namespace

void RemovePartialFile(platform::FileSystem& file_system, const std::string& path) {
  if (!FileExists(file_system, path)) return;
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

void BackUpFile(platform::FileSystem& file_system, const std::string& file,
                const std::string& backup) {
  MakeFolders(file_system, FolderPart(backup));
  const std::string partial = PartialName(backup);
  RemovePartialFile(file_system, partial);
  if (const std::error_code error = file_system.Copy(file, partial)) {
    RemovePartialFile(file_system, partial);
    Fail(file, backup, error);
  }
  std::error_code error;
  if (file_system.GetAttributes(backup)) {
    error = file_system.Rename(backup, NumberedBackupName(file_system, backup));
  }
  if (!error) error = file_system.Rename(partial, backup);
  if (error) {
    RemovePartialFile(file_system, partial);
    Fail(file, backup, error);
  }
}

}  // namespace brontel
