#include "setup/core/path_checks.h"

#include "base/strings.h"
#include "base/windows_names.h"

namespace brontel {

bool IsPlainRelativeName(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find('\\', start);
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || WindowsNameProblem(part)) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool IsPlainPathInside(std::string_view folder_slash, std::string_view path) {
  return folder_slash.ends_with('\\') && path.size() > folder_slash.size() &&
         EqualsIgnoreCaseAscii(path.substr(0, folder_slash.size()), folder_slash) &&
         IsPlainRelativeName(path.substr(folder_slash.size()));
}

bool IsFolderOrAbove(std::string_view folder, std::string_view path) {
  // "C:\" is the shortest folder a drive holds; a drive root is nobody's to remove.
  if (path.size() < 4 || path.size() > folder.size() || path.ends_with('\\')) return false;
  if (!EqualsIgnoreCaseAscii(folder.substr(0, path.size()), path)) return false;
  if (path.size() < folder.size() && folder[path.size()] != '\\') return false;
  // Every part of it a plain name after the drive: "C:\a\..\b" is no folder above "C:\b\c".
  return path[1] == ':' && path[2] == '\\' && IsPlainRelativeName(path.substr(3));
}

}  // namespace brontel
