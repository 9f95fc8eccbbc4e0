// One installation of the payload this program carries, apart from any window, in phases that
// hand on what they found: a survey of every file, the checks before anything changes, the new
// files staged beside the old ones, the journal of the change, then the commit that puts them in
// place together with the backups, the Start Menu shortcut and the entry; and the README, as an
// InstallPlan says and those who watch it answer (install_observer.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/vondral.h"
#include "base/stream.h"
#include "platform/env.h"
#include "setup/core/install_observer.h"
#include "setup/core/install_plan.h"
#include "setup/core/install_record.h"
#include "setup/core/journal.h"
#include "setup/core/payload_survey.h"

namespace brontel {

enum class InstallOutcome {
  kInstalled,
  // The user cancelled before the new files were put in place, or gave up a file that could not
  // be replaced: the folder is as it was before the run.
  kCancelled,
};

class Installation {
 public:
  // `env`, `archive` (whose file system must be env's) and the roles in `watch` must outlive
  // this object.
  // `archive` is set up for the extraction here (target folder, folder making, files left under
  // their partial names); its progress event is left as it is.
  Installation(platform::Env& env, TVondral& archive, InstallPlan plan, InstallWatch watch);

  // Installs into plan.DestDir, on the calling thread, all or nothing. As it starts, it ends a
  // change that a process left in the folder (transaction.h), telling its report, makes the
  // folder when it is missing, and from there to the end of the commit holds the folder's lock
  // (folder_guard.h) and the folder itself. Then, each phase a function of its own below:
  //  1. Survey: lists the payload (resource TVONDRAL/"data" of the running program), sets
  //     DestDirSlash() and FileCount(), and surveys each file it writes once (payload_survey.h):
  //     the payload's entries, the uninstaller (a copy of the running program,
  //     kUninstallerName) and the record (install_record.h). Nothing is asked or written;
  //  2. Check: the drive can hold the new files beside the old ones (payload_room.h), Backup is
  //     no link when a file is to be backed up into it, and every file to be replaced can be
  //     (asking AskRetryReplace about each one that cannot);
  //  3. Stage: removes the partial files a run that died has left; per entry, in archive order,
  //     EntryStarting; an existing site database is kept or not (plan, or
  //     AskKeepSiteDatabase); a file not kept is decoded, once, whole under its partial name
  //     beside its target; EntryDone. Then the uninstaller likewise; ExtractionDone; the
  //     shortcut's answer (plan, or AskAddShortcut); last the record of what the installation
  //     writes, merged into the record of earlier installations. Nothing that exists is touched;
  //  4. Build the journal: the renames (each old file aside: into "Backup", an earlier backup
  //     of that name to a numbered name, as the file's BackupPolicy says; else to
  //     "<name>.~old"), the shortcut and the entry, written to the folder (journal.h);
  //  5. Commit: puts each staged file in its place, makes the shortcut and the entry in the
  //     list of installed programs (a failure there is only a Warn), then removes the ".~old"
  //     files and the journal.
  // Last, once the lock is let go, opens the README in the desktop's viewer (plan, or
  // AskViewReadme), not waited for.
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

  // These three may be read after Run, also once `archive` and the roles in `watch` are gone.
  const InstallPlan& Plan() const { return plan_; }
  // plan.DestDir with a trailing "\", and the number of entries: set by Run as it starts.
  const std::string& DestDirSlash() const { return dest_dir_slash_; }
  std::int32_t FileCount() const { return file_count_; }

 private:
  // Whether a staged file is one the installation installs, which its record lists, or one of
  // its own making that the record leaves out (the record itself, a kept file's backup copy).
  enum class InRecord { kListed, kLeftOut };

  // The phases 1 to 5, once the folder is made, locked and held; kCancelled as Run.
  InstallOutcome RunPhases();
  // 1. Fills entries_, uninstaller_, record_, self_ and installed_bytes_ from `payload` (the
  // payload's stream) and the folder; sets up archive_ for the extraction.
  void Survey(Stream& payload);
  // 2. kCancelled when the user gave up a file. Holds an existing Backup that is no link.
  InstallOutcome Check();
  // Raises EInOutError when a file is to be backed up into a Backup that is a link; holds a
  // Backup that is a folder, so that it cannot be swapped for a link later.
  void CheckBackupFolder();
  // Every one of `targets` can be replaced (or made); false when the user gave one up.
  bool AllReplaceable(const std::vector<std::string>& targets);
  // 3. kCancelled when Cancelled() turned true at a boundary or after a question. Writes only
  // partial files, which a take-back removes.
  InstallOutcome Stage(Stream& payload);
  // Removes the partial files of every surveyed name that a run that died has left.
  void RemoveLeftPartialFiles();
  // Stages the payload entry `file`, or keeps its target (with a backup copy staged when the
  // plan keeps backups); kCancelled as Stage.
  InstallOutcome StageEntry(Stream& payload, const SurveyedFile& file);
  // Decodes `file` from `payload` under its partial name.
  void ExpandEntry(Stream& payload, const SurveyedFile& file);
  // Copies the kept `file` under its partial name, to become its backup.
  void StageKeptBackup(const SurveyedFile& file);
  // Adds the staged file `name` (relative to the folder) to the journal's staged files, and when
  // listed to what this run writes. Raises EInOutError when it cannot be read back.
  void AddStaged(const std::string& name, InRecord in_record);
  // Copies the running program under the uninstaller's partial name.
  void StageUninstaller();
  // The record of earlier installations merged with this run's, under its partial name.
  // Raises EInOutError when a backup is to go into a Backup that is not a folder.
  void StageRecord();
  // 4. Plans the renames, the shortcut and the entry, and writes the journal. Raises
  // EInOutError when a journal is left in the folder or this one cannot be written.
  void BuildJournal();
  // Adds the renames that put `file` in place, its old file aside first as its policy says.
  void PlanReplacement(const SurveyedFile& file);
  // Adds the rename that moves an earlier backup of `name` (relative) to a numbered name, when
  // there is one, and the missing folders of its backup; returns the backup's path.
  std::string PlanBackup(const std::string& name);
  // Adds the missing folders of `folder` (a full path), outermost first, to the folders this
  // run makes.
  void AddMissingFolders(const std::string& folder);
  // Adds the Start Menu shortcut, staged like a file. Raises what reading its folder raises.
  void PlanShortcutFile();
  // 5. kCancelled when a rename was given up (taken back by then).
  InstallOutcome Commit();
  // Reports what the commit put in place.
  void NoteCommitted();
  // Opens the README when the plan or the user says so.
  void OfferReadme();
  // The installation's one answer to a question: the plan's, or the one `answers` gives.
  static bool Decide(const std::optional<bool>& planned, bool (InstallAnswers::*ask)(),
                     InstallAnswers& answers);

  platform::Env& env_;
  platform::FileSystem& files_;
  TVondral& archive_;
  InstallPlan plan_;
  InstallWatch watch_;
  std::string dest_dir_slash_;
  std::int32_t file_count_ = 0;
  std::string self_;                  // the running program, which the uninstaller copies
  std::int64_t installed_bytes_ = 0;  // the payload and the uninstaller
  // The survey: the payload's entries in archive order, the uninstaller, the record.
  std::vector<SurveyedFile> entries_;
  SurveyedFile uninstaller_;
  SurveyedFile record_;
  std::vector<SurveyedFile> staged_;       // to replace their targets, in payload order
  std::vector<std::string> kept_backups_;  // kept files whose backup copy is staged
  InstallRecord written_;                  // what this run writes
  Journal journal_;                        // what the commit does, or would do
  bool add_shortcut_ = false;              // the answer to the shortcut's question
  bool backup_is_link_ = false;            // Backup is a link, found by the check
  // The installation folder and the folders above it, held while Run runs.
  std::unique_ptr<platform::FolderHold> hold_;
  bool committed_ = false;  // the new files are in place for good
};

}  // namespace brontel
