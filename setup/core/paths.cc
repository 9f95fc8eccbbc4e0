/*
 * Adds or strips a folder path's trailing "\"; stripping stops at three characters, so "C:\" keeps
 * its own.
 */
#include "setup/core/paths.h"

namespace brontel {

std::string WithTrailingBackslash(const std::string& path) {
  if (path.size() > 1 && path.back() != '\\') return path + "\\";
  return path;
}

std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace brontel
