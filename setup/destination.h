// The destination folder as the installation uses it: what the user typed, checked and made a
// full Windows path before anything is asked or made.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace brontel {

// The outcome of ResolveDestination: the full path, or (when `path` is empty) the text of the
// error box that says why the typed text cannot be used.
struct Destination {
  std::string path;
  std::string error;
};

// Checks `typed` and makes it a full path through `file_system` (relative to its current folder;
// "." and ".." resolved; no trailing "\" except at a drive root; the drive letter in the case
// typed). Refused, with a message: an empty text (or blanks only), a network path ("\\server"),
// a name Windows cannot hold (base/windows_names.h), and a relative path when the current folder
// lies on no drive.
Destination ResolveDestination(platform::FileSystem& file_system, const std::string& typed);

}  // namespace brontel
