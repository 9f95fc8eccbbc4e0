// The payload's files as this program carries them, whole in memory: what the uninstaller
// compares the installed files with.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brontel {

struct PayloadEntry {
  std::string name;   // the entry name, relative to the installation folder
  std::string bytes;  // the expanded content, its checksum verified
};

// Every entry of the running program's payload (resource TVONDRAL/"data"), in archive order.
// Raises what listing and expanding it raise (EResNotFound, the archive errors), and
// EUnsafeEntryName for a name that would leave the folder.
std::vector<PayloadEntry> ReadPayload(platform::FileSystem& file_system);

}  // namespace brontel
