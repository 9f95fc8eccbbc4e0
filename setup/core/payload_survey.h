// What an installation knows of each file it is to write, found once before anything changes and
// read by every step after it: the room check, the check that each target can be replaced, the
// removal of partial files, the staging and the journal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace brontel {

// What becomes of the file that a new one replaces.
enum class BackupPolicy {
  kBackUp,      // a payload file, the plan keeping backups: the old file moves into Backup
  kNotThisRun,  // a payload file, the plan keeping none: the old file goes
  kNever,       // the program's own files (the uninstaller, the record): the old file always goes
};

// One file the installation writes, as the survey found it.
struct SurveyedFile {
  std::string name;            // relative to the installation folder, as the payload names it
  std::string target;          // where it goes: the folder's path with the name
  std::int64_t new_size = 0;   // its expanded size (0 for the record, made at the end)
  std::int64_t old_size = 0;   // the size of the file it replaces
  bool replaces = false;       // a file is at `target` now
  bool site_database = false;  // it replaces a site database, which the user may keep
  bool may_be_kept = false;    // ... and the plan keeps it or leaves the question open
  bool stays_inside = true;    // the name stays inside the folder (archive/entry_checks.h)
  BackupPolicy backup = BackupPolicy::kNever;
};

// Surveys the file `name` that is to go into `folder_slash` (a folder with its trailing "\")
// with `new_size` bytes: its target, whether a file is there and that file's size (0 when it
// cannot be read), and whether the name stays inside the folder. The site database's fields are
// left false: they depend on the plan.
SurveyedFile SurveyFile(platform::FileSystem& files, const std::string& folder_slash,
                        const std::string& name, std::int64_t new_size, BackupPolicy backup);

// The size of the file at `path`, 0 when it cannot be read.
std::int64_t SizeOrZero(platform::FileSystem& files, const std::string& path);

// True when `name`, its letters a-z taken as capitals, is exactly "SITES.INI" (a folder part
// makes it another file).
bool IsSiteDatabase(const std::string& name);

}  // namespace brontel
