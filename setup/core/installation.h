// One installation of the payload this program carries, apart from any window: the checks before
// anything changes, the extraction file by file, the backups, the Start Menu shortcut and the
// README, as an InstallPlan says and an InstallObserver answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/vondral.h"
#include "platform/env.h"
#include "setup/core/install_observer.h"
#include "setup/core/install_plan.h"
#include "setup/core/install_record.h"

namespace brontel {

enum class InstallOutcome {
  kInstalled,
  // The user cancelled at a file boundary, or gave up a file that could not be replaced: the
  // files before are new, the rest as they were, each whole; no shortcut, no README.
  kCancelled,
};

class Installation {
 public:
  // `env`, `archive` (whose file system must be env's) and `observer` must outlive this object.
  // `archive` is set up for the extraction here (target folder, folder making); its progress
  // event is left as it is.
  Installation(platform::Env& env, TVondral& archive, InstallPlan plan, InstallObserver& observer);

  // Installs into plan.DestDir, on the calling thread:
  //  1. lists the payload (resource TVONDRAL/"data" of the running program), sets DestDirSlash()
  //     and FileCount(); decodes and verifies every body into nothing; checks that the drive can
  //     hold the installation (payload_room.h); checks that every file to be replaced can be
  //     (asking AskRetryReplace about each one that cannot); only then removes partial files a
  //     run that died has left;
  //  2. per entry, in archive order: EntryStarting; an existing site database is kept or not
  //     (plan, or AskKeepSiteDatabase); with BackupReplaced an existing file is copied into
  //     "Backup" (an earlier backup of that name moves to a numbered name); a file not kept is
  //     written whole beside the old one and put in its place in one step; EntryDone;
  //  3. ExtractionDone; the shortcut (plan, or AskAddShortcut) for DestDirSlash() + BRONTEL.EXE;
  //     the uninstaller (a copy of the running program, kUninstallerName) and the entry in the
  //     list of installed programs (uninstall_entry.h; a failure to write it is only a Warn);
  //     the record of what the installation wrote (install_record.h: each file it expanded,
  //     the uninstaller, the folders it made, Backup when it made it), merged into the record
  //     of earlier installations; the README in the desktop's viewer (plan, or AskViewReadme),
  //     not waited for. A run that ends early, cancelled or failed, still records what it
  //     wrote, when anything (a failure to write the record is then passed over).
  // Returns kCancelled when Cancelled() turned true at a boundary or after a question, or the
  // user gave up a file (AskRetryReplace false). Raises, with nothing changed: the archive errors
  // (a damaged payload, EUnsafeEntryName), EInsufficientDiskSpace, and what AskRetryReplace
  // raises in the check. Raises later, with the files before new and the rest as they were:
  // EInOutError (a backup or folder that cannot be made), stream errors (a full disk), what
  // AskRetryReplace raises; from the shortcut EShellOleError or ERegistryException; and
  // EInOutError when a written file cannot be read back or the record cannot be written.
  InstallOutcome Run();

  // These three may be read after Run, also once `archive` and `observer` are gone.
  const InstallPlan& Plan() const { return plan_; }
  // plan.DestDir with a trailing "\", and the number of entries: set by Run as it starts.
  const std::string& DestDirSlash() const { return dest_dir_slash_; }
  std::int32_t FileCount() const { return file_count_; }

 private:
  InstallOutcome Extract();
  // Every one of `targets` can be replaced (or made); false when the user gave one up.
  bool AllReplaceable(const std::vector<std::string>& targets);
  // Step 3's uninstaller and entry. Raises EInOutError when the uninstaller cannot be written.
  void AddUninstaller();
  // Adds the file `name` below the folder, as it now is, to what this run wrote. Raises
  // EInOutError when it cannot be read.
  void RecordWritten(const std::string& name);
  // Merges what this run wrote into the folder's record; nothing when it wrote nothing. With
  // `raise`, a record that cannot be written raises EInOutError.
  void SaveRecord(bool raise);
  // The installation's one answer to a question: the plan's, or the observer's.
  static bool Decide(const std::optional<bool>& planned, bool (InstallObserver::*ask)(),
                     InstallObserver& observer);

  platform::Env& env_;
  platform::FileSystem& files_;
  TVondral& archive_;
  InstallPlan plan_;
  InstallObserver& observer_;
  std::string dest_dir_slash_;
  std::int32_t file_count_ = 0;
  std::string self_;                          // the running program, which the uninstaller copies
  std::int64_t installed_bytes_ = 0;          // the payload and the uninstaller
  InstallRecord written_;                     // what this run wrote
  std::vector<std::string> created_folders_;  // made for this run, outermost first
};

// True when `name`, its letters a-z taken as capitals, is exactly "SITES.INI" (a folder part
// makes it another file).
bool IsSiteDatabase(const std::string& name);

}  // namespace brontel
