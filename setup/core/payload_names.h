// What the folder panel needs to know of the payload before anything is installed.
#pragma once

#include <cstddef>

#include "platform/file_system.h"

namespace brontel {

// The length, in UTF-16 units as Windows counts a path, of the longest entry name of the
// installer's own payload (resource TVONDRAL/"data"). Reads the archive's headers only.
// Raises what opening or listing the archive raises (EResNotFound, the archive errors).
std::size_t LongestPayloadName(platform::FileSystem& file_system);

}  // namespace brontel
