// The destination folder as the installation uses it: what the user typed, checked and made a
// full Windows path before anything is asked or made.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_system.h"

namespace brontel {

// The longest path Windows programs can rely on, in UTF-16 units: MAX_PATH less its zero.
inline constexpr std::size_t kMaxPathLength = 259;

// The outcome of ResolveDestination: the full path, or (when `path` is empty) the text of the
// error box that says why the typed text cannot be used.
struct Destination {
  std::string path;
  std::string error;
};

// Checks `typed` and makes it a full path through `file_system` (relative to its current folder;
// "." and ".." resolved; no trailing "\" except at a drive root; the drive letter in the case
// typed). `longest_name` is the length (UTF-16 units) of the longest name the installation puts
// into the folder. Refused, with a message, before anything is made: an empty text (or blanks
// only); a network path ("\\server"); a name Windows cannot hold (base/windows_names.h), in the
// text as typed and in the full path; a relative path when the current folder lies on no drive;
// a drive alone ("C:") or its root; a drive that cannot be reached ("Unable to access q:\", as
// the drive box says); a path that names a file, or runs through one; a path that names a link
// or runs through one (the message names the link and where it leads); a folder so long that a
// file in it would pass kMaxPathLength. Reads attributes only; never changes anything.
Destination ResolveDestination(platform::FileSystem& file_system, const std::string& typed,
                               std::size_t longest_name);

}  // namespace brontel
