#include "setup/core/destination.h"

#include <optional>

#include "base/strings.h"
#include "base/utf8.h"
#include "base/windows_names.h"

namespace brontel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

Destination Refuse(const std::string& typed, const std::string& why) {
  return {"", "The folder " + typed + " cannot be used: " + why + "."};
}

// Why the first part of the full path `full` ("C:\a", "C:\a\b", ...) that exists cannot be on
// the way to the folder: a file, or a link (whatever it leads to: the installation, which runs
// with administrator rights, and everything it removes later would go where the link says, and
// that may change between the check and the use). Empty when none is in the way.
std::string InTheWay(platform::FileSystem& file_system, const std::string& full) {
  for (std::size_t end = full.find('\\', 3);; end = full.find('\\', end + 1)) {
    const std::string part = full.substr(0, end);
    const std::optional<std::uint32_t> attributes = file_system.GetAttributes(part);
    // Below a part that is missing nothing exists either.
    if (!attributes) return "";
    if (*attributes & platform::kAttrLink) {
      const std::optional<std::string> target = file_system.LinkTarget(part);
      return (part == full ? std::string("it") : part) + " is a link to " +
             (target ? *target : std::string("another place")) +
             "; choose the folder it leads to, or another";
    }
    if (!(*attributes & platform::kAttrDirectory)) {
      return part == full ? std::string("it is a file, not a folder")
                          : part + " is a file, not a folder";
    }
    if (end == std::string::npos) return "";
  }
}

}  // namespace

Destination ResolveDestination(platform::FileSystem& file_system, const std::string& typed,
                               std::size_t longest_name) {
  if (typed.find_first_not_of(' ') == std::string::npos) {
    return {"", "Please enter the folder to install Brontel into."};
  }
  if (typed.size() >= 2 && IsSeparator(typed[0]) && IsSeparator(typed[1])) {
    return Refuse(typed, "network folders are not supported; choose a folder on a drive");
  }
  // Checked as typed too: making the path full would quietly drop a trailing dot or blank.
  if (const auto bad = FindBadWindowsName(typed)) {
    return Refuse(typed, DescribeBadWindowsName(*bad));
  }
  // "C:" alone is the current folder of drive C: to Windows, which is easily its root.
  if (typed.size() == 2 && IsLetter(typed[0]) && typed[1] == ':') {
    return {"", "Please choose a folder, not the root of a drive."};
  }
  std::string full = file_system.FullPath(typed);
  if (full.empty()) {
    return Refuse(typed, "it is relative, and the current folder lies on no drive");
  }
  // What the system made of the text is what would be used: a device may only show up here.
  if (const auto bad = FindBadWindowsName(full)) {
    return Refuse(typed, DescribeBadWindowsName(*bad));
  }
  if (full.size() < 3 || !IsLetter(full[0]) || full[1] != ':' || full[2] != '\\') {
    return Refuse(typed, "it is not a folder on a drive");
  }
  // The drive letter keeps the case it was typed (or picked) in, as the rest of the path does.
  if (typed.size() >= 2 && typed[1] == ':') full[0] = typed[0];
  if (full.size() == 3) return {"", "Please choose a folder, not the root of a drive."};

  const std::string root = LowerAscii(full.substr(0, 3));
  const std::optional<std::uint32_t> root_attributes = file_system.GetAttributes(root);
  if (!root_attributes || !(*root_attributes & platform::kAttrDirectory)) {
    return {"", "Unable to access " + root};
  }
  if (const std::string why = InTheWay(file_system, full); !why.empty()) {
    return Refuse(typed, why);
  }
  // Room for the "\" and the longest name.
  const std::size_t length = Utf16Length(full);
  if (length + 1 + longest_name > kMaxPathLength) {
    const std::size_t most =
        kMaxPathLength > longest_name + 1 ? kMaxPathLength - longest_name - 1 : 0;
    return Refuse(typed, "it is " + std::to_string(length) +
                             " characters long, and the paths of the files in it would pass "
                             "Windows' limit of " +
                             std::to_string(kMaxPathLength) +
                             " characters; choose one of at most " + std::to_string(most) +
                             " characters");
  }
  return {full, ""};
}

}  // namespace brontel
