// The existence tests of the wizard and the installation, on the file system the application
// uses, and reading a file whole.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace brontel {

// True when the attributes of `path` can be read and mark a folder.
bool DirectoryExists(platform::FileSystem& file_system, const std::string& path);
// True when the attributes of `path` can be read and do not mark a folder.
bool FileExists(platform::FileSystem& file_system, const std::string& path);
// True when the attributes of `path` can be read and mark a link (platform::kAttrLink).
bool IsLink(platform::FileSystem& file_system, const std::string& path);
// The whole content of the file at `path` (at most 1 GiB); nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(platform::FileSystem& file_system,
                                         const std::string& path);

}  // namespace brontel
