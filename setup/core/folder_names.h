// The names Brontel gives to what it puts into its installation folder, beside the uninstaller
// (uninstall_entry.h), the record (install_record.h) and the journal (journal.h).
#pragma once

namespace brontel {

// The folder that replaced files move into when the plan keeps backups.
inline constexpr char kBackupFolderName[] = "Backup";
// The program, as the payload names it.
inline constexpr char kProgramName[] = "Brontel.exe";
// The program as the Start Menu shortcut names it, in capitals: the link relies on the file
// system ignoring letter case.
inline constexpr char kShortcutTargetName[] = "BRONTEL.EXE";

}  // namespace brontel
