// Putting a copy of a file that is about to be replaced into the backup folder, without ever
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

// Copies `file` to `backup`, a path in the backup folder (whose folders, below the existing
// backup folder, are made when missing). The copy is made under PartialName(backup) and renamed
// to `backup` only when whole; a file already at `backup` first moves to
// NumberedBackupName(backup). So at every moment `file` is untouched, every earlier backup is
// at a name of its own, and `backup` holds a whole file or nothing. Raises EInOutError naming
// `file` when any step fails; the partial copy is then removed and earlier backups stay.
void BackUpFile(platform::FileSystem& file_system, const std::string& file,
                const std::string& backup);

// Removes the file at `path` when there is one, read-only or not; failures are ignored. For the
// partial files (archive/partial_name.h) that a process that died has left behind.
void RemovePartialFile(platform::FileSystem& file_system, const std::string& path);

}  // namespace brontel
