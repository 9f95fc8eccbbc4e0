// Unpacking the installer's own payload into the destination folder, file by file, through the
// extraction dialog's archive component.
#pragma once

#include <string>

#include "setup/copy_form.h"

namespace brontel {

// Opens the archive of resource TVONDRAL/"data" in the running executable, sets FileCount and
// DestDirSlash (install state), and expands its entries one at a time below DestDir, in archive
// order. Before the first file is touched it decodes and verifies every body into nothing and
// checks that the destination drive can hold the installation (payload_room.h), without moving
// the gauge, then removes partial files a run that died has left. For each entry it shows
// "Extracting: <name>" in the dialog, lets pending messages run, and, when a file of that name
// is there already: asks whether to keep it if it is the site database, and when BackupReplaced
// is set copies it into DestDirSlash + "Backup" (BackUpFile: an earlier backup of that name
// moves to a numbered name); a kept file is not expanded. The component writes each new file
// whole under a partial name and then puts it in place of the old one in one step; a file that
// cannot be replaced (in use) is asked about with Retry and Cancel. Every file operation goes
// through the dialog's application's file system.
// Raises, leaving the destination as it was: the component's archive errors (a damaged
// archive, a bad checksum, EUnsafeEntryName), EInsufficientDiskSpace. Raises later, with the
// files before in place and every other file at its old version: EInOutError when a backup
// cannot be made (the file is then not replaced) or a folder cannot be made, EFCreateError when
// the user cancels the replacement of a file in use, and stream errors (a full disk).
void ExtractPayload(TfrmCopy& dialog);

// True when `name`, its letters a-z taken as capitals, is exactly "SITES.INI" (a folder part
// makes it another file).
bool IsSiteDatabase(const std::string& name);

}  // namespace brontel
