// One installation of the payload this program carries, apart from any window: the checks before
// anything changes, the new files staged beside the old ones, then put in place together with
// the backups, the Start Menu shortcut and the entry, and the README, as an InstallPlan says and
// an InstallObserver answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/vondral.h"
#include "platform/env.h"
#include "setup/core/install_observer.h"
#include "setup/core/install_plan.h"
#include "setup/core/install_record.h"
#include "setup/core/journal.h"

namespace brontel {

enum class InstallOutcome {
  kInstalled,
  // The user cancelled before the new files were put in place, or gave up a file that could not
  // be replaced: the folder is as it was before the run.
  kCancelled,
};

class Installation {
 public:
  // `env`, `archive` (whose file system must be env's) and `observer` must outlive this object.
  // `archive` is set up for the extraction here (target folder, folder making, files left under
  // their partial names); its progress event is left as it is.
  Installation(platform::Env& env, TVondral& archive, InstallPlan plan, InstallObserver& observer);

  // Installs into plan.DestDir, on the calling thread, all or nothing:
  //  0. ends a change that a process left in the folder (transaction.h), telling the observer;
  //     makes the folder when it is missing; from here to the end of the commit the run holds
  //     the folder's lock (folder_guard.h);
  //  1. lists the payload (resource TVONDRAL/"data" of the running program), sets DestDirSlash()
  //     and FileCount(); checks that the drive can hold the new files beside the old ones
  //     (payload_room.h) and that every file to be replaced can be (asking AskRetryReplace about
  //     each one that cannot); removes partial files a run that died has left;
  //  2. stages: per entry, in archive order, EntryStarting; an existing site database is kept or
  //     not (plan, or AskKeepSiteDatabase); a file not kept is decoded, once, whole under its
  //     partial name beside its target; EntryDone. Then the uninstaller (a copy of the running
  //     program, kUninstallerName) likewise; ExtractionDone; the shortcut's answer (plan, or
  //     AskAddShortcut); the record of what the installation writes (install_record.h), merged
  //     into the record of earlier installations, staged as well. Nothing that exists is touched;
  //  3. commits: writes the journal (journal.h), moves each old file aside (into "Backup", an
  //     earlier backup of that name to a numbered name, with BackupReplaced; else to
  //     "<name>.~old"), puts each staged file in its place, makes the shortcut and the entry in
  //     the list of installed programs (a failure there is only a Warn), then removes the
  //     ".~old" files and the journal;
  //  4. opens the README in the desktop's viewer (plan, or AskViewReadme), not waited for.
  // Returns kCancelled when Cancelled() turned true at a boundary or after a question, or the
  // user gave up a file (AskRetryReplace false, in the check or in the commit). Whatever ends the
  // run before the commit is complete leaves the folder as it was: partial files removed,
  // renames taken back, the folders the run made removed again. Raises, that way: the archive
  // errors (a damaged payload, EUnsafeEntryName), EInsufficientDiskSpace, stream errors (a full
  // disk), EInOutError (a file or folder that cannot be written or read back, the journal),
  // what AskRetryReplace raises, EShellOleError or ERegistryException from the shortcut; and
  // EInOutError before anything when a change left in the folder can be neither finished nor
  // undone; EFolderInUse before anything when another run holds the folder's lock.
  InstallOutcome Run();

  // These three may be read after Run, also once `archive` and `observer` are gone.
  const InstallPlan& Plan() const { return plan_; }
  // plan.DestDir with a trailing "\", and the number of entries: set by Run as it starts.
  const std::string& DestDirSlash() const { return dest_dir_slash_; }
  std::int32_t FileCount() const { return file_count_; }

 private:
  // Steps 1 and 2; kCancelled as Run.
  InstallOutcome Stage();
  // Step 3; kCancelled when a rename was given up (taken back by then).
  InstallOutcome Commit();
  // Every one of `targets` can be replaced (or made); false when the user gave one up.
  bool AllReplaceable(const std::vector<std::string>& targets);
  // Adds the staged file `name` (relative to the folder) to the journal's staged files, and with
  // `recorded` to what this run writes. Raises EInOutError when it cannot be read back.
  void AddStaged(const std::string& name, bool recorded);
  // Copies the running program under the uninstaller's partial name.
  void StageUninstaller();
  // The record of earlier installations merged with this run's, under its partial name.
  void StageRecord();
  // Adds the rename that moves an earlier backup of `name` (relative) to a numbered name, when
  // there is one, and the missing folders of its backup; returns the backup's path.
  std::string PlanBackup(const std::string& name);
  // Adds the renames that put `name` (relative) in place, its old file aside first.
  void PlanReplacement(const std::string& name, bool to_backup);
  // Adds the missing folders of `folder` (a full path), outermost first, to the folders this
  // run makes.
  void AddMissingFolders(const std::string& folder);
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
  std::string self_;                       // the running program, which the uninstaller copies
  std::int64_t installed_bytes_ = 0;       // the payload and the uninstaller
  std::vector<std::string> staged_names_;  // relative to the folder, in payload order
  std::vector<std::string> kept_backups_;  // kept files whose backup copy is staged
  InstallRecord written_;                  // what this run writes
  Journal journal_;                        // what the commit does, or would do
  bool add_shortcut_ = false;              // the answer to the shortcut's question
  // The installation folder and the folders above it, held while Run runs.
  std::unique_ptr<platform::FolderHold> hold_;
  bool committed_ = false;  // the new files are in place for good
};

// True when `name`, its letters a-z taken as capitals, is exactly "SITES.INI" (a folder part
// makes it another file).
bool IsSiteDatabase(const std::string& name);

}  // namespace brontel
