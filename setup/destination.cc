#include "setup/destination.h"

#include "base/windows_names.h"

namespace brontel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

Destination Refuse(const std::string& typed, const std::string& why) {
  return {"", "The folder " + typed + " cannot be used: " + why + "."};
}

}  // namespace

Destination ResolveDestination(platform::FileSystem& file_system, const std::string& typed) {
  if (typed.find_first_not_of(' ') == std::string::npos) {
    return {"", "Please enter the folder to install Brontel into."};
  }
  if (typed.size() >= 2 && IsSeparator(typed[0]) && IsSeparator(typed[1])) {
    return Refuse(typed, "network folders are not supported; choose a folder on a drive");
  }
  if (const auto bad = FindBadWindowsName(typed)) {
    return Refuse(typed, DescribeBadWindowsName(*bad));
  }
  std::string full = file_system.FullPath(typed);
  if (full.empty()) {
    return Refuse(typed, "it is relative, and the current folder lies on no drive");
  }
  // The drive letter keeps the case it was typed (or picked) in, as the rest of the path does.
  if (typed.size() >= 2 && typed[1] == ':' && full.size() >= 2 && full[1] == ':') {
    full[0] = typed[0];
  }
  return {full, ""};
}

}  // namespace brontel
