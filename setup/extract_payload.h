// Unpacking the installer's own payload into the destination folder, file by file, through the
// extraction dialog's archive component.
#pragma once

#include <string>

#include "setup/copy_form.h"

namespace brontel {

// Opens the archive of resource TVONDRAL/"data" in the running executable, sets FileCount and
// DestDirSlash (install state), and expands its entries one at a time below DestDir, in archive
// order. Before the first file is touched it decodes and verifies every body into nothing,
// checks that the destination drive can hold the installation (payload_room.h), without moving
// the gauge, and that every file to be replaced can be (asking Retry or Cancel about each one
// that is read-only, held open or a folder: replace_refusal.h); then it removes partial files a
// run that died has left. For each entry it shows "Extracting: <name>" in the dialog, lets
// pending messages run, and, when a file of that name is there already: asks whether to keep it
// if it is the site database, and when BackupReplaced is set copies it into DestDirSlash +
// "Backup" (BackUpFile: an earlier backup of that name moves to a numbered name); a kept file is
// not expanded. The component writes each new file whole under a partial name and then puts it
// in place of the old one in one step; a file that cannot be replaced then is asked about in the
// same box. Every file operation goes through the dialog's application's file system. The dialog
// counts as extracting (TfrmCopy::Extracting) while this runs.
// Returns true when every entry was handled, false when the installation was cancelled: the
// application is then terminating (the user confirmed a close at a file boundary, or chose
// Cancel in the Retry box, which terminates it), the files before are new and the rest as they
// were, each whole.
// Raises, leaving the destination as it was: the component's archive errors (a damaged
// archive, a bad checksum, EUnsafeEntryName), EInsufficientDiskSpace. Raises later, with the
// files before in place and every other file at its old version: EInOutError when a backup
// cannot be made (the file is then not replaced) or a folder cannot be made, and stream errors
// (a full disk).
bool ExtractPayload(TfrmCopy& dialog);

// True when `name`, its letters a-z taken as capitals, is exactly "SITES.INI" (a folder part
// makes it another file).
bool IsSiteDatabase(const std::string& name);

}  // namespace brontel
