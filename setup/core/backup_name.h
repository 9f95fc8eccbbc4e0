// The names in the backup folder, where a file that an installation replaces goes, without ever
// losing an earlier backup of the same name.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace brontel {

// The name an earlier backup moves to when a newer one takes its place: `path` with " (n)"
// before its extension (the part from the last "." of its last component), n the smallest
// number from 1 up that no file or folder uses yet: "C:\B\Backup\readme.txt" ->
// "C:\B\Backup\readme (1).txt", then "readme (2).txt", ...; "C:\B\Backup\LICENSE" ->
// "C:\B\Backup\LICENSE (1)". The numbers thus grow with each newer backup, and the plain name is
// always the most recent.
std::string NumberedBackupName(platform::FileSystem& file_system, const std::string& path);

}  // namespace brontel
