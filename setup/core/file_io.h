// The existence tests of the wizard and the installation, on the file system the application
// uses; reading and writing a file whole; removing a partial file a run left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace brontel {

// True when the attributes of `path` can be read and mark a folder.
bool DirectoryExists(platform::FileSystem& file_system, const std::string& path);
// True when the attributes of `path` can be read and do not mark a folder.
bool FileExists(platform::FileSystem& file_system, const std::string& path);
// True when the attributes of `path` can be read and mark a link (platform::kAttrLink).
bool IsLink(platform::FileSystem& file_system, const std::string& path);
// The whole content of the file at `path`; nullopt when it cannot be read or is larger than
// `largest` bytes (so a stray huge file is refused before it is read).
std::optional<std::string> ReadWholeFile(platform::FileSystem& file_system, const std::string& path,
                                         std::int64_t largest = std::int64_t{1} << 30);
// Creates (or empties) the file at `path`, writes `bytes` into it and flushes it to the device;
// the error of the step that failed (a short write reports errno, or no_space_on_device). A
// failed file may stay, partly written: callers write under a partial name and remove it.
std::error_code WriteWholeFile(platform::FileSystem& file_system, const std::string& path,
                               std::string_view bytes);

// Creates the file `path` new (platform::FileSystem::CreateNewFile: file_exists when anything has
// the name), writes `bytes` into it and flushes it; the error of the step that failed. A failed
// file stays, partly written, for the caller to remove.
std::error_code WriteNewFile(platform::FileSystem& file_system, const std::string& path,
                             std::string_view bytes);

// Writes `bytes` whole under the partial name of `path` (made new, after removing one a run
// that died left), flushed, then puts it in place in one
// step, over a file that is there, and flushes the folder: a reader finds the old file or the
// new one, never half of one, also after a power cut. Returns the error of the step that failed;
// the partial file is then removed when the rename has not happened.
std::error_code WriteFileInOneStep(platform::FileSystem& file_system, const std::string& path,
                                   std::string_view bytes);

// Removes the file at `path` when there is one, read-only or not, or a link there as itself;
// failures are ignored. For the partial files (archive/partial_name.h) that a process that died
// has left behind.
void RemovePartialFile(platform::FileSystem& file_system, const std::string& path);

}  // namespace brontel
