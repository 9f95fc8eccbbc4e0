#include "setup/core/installation.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "archive/entry_checks.h"
#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "archive/string_list.h"
#include "base/error_text.h"
#include "base/stream.h"
#include "base/strings.h"
#include "platform/text_viewer.h"
#include "setup/core/aside_name.h"
#include "setup/core/backup_name.h"
#include "setup/core/file_io.h"
#include "setup/core/folder_guard.h"
#include "setup/core/folder_names.h"
#include "setup/core/install_record.h"
#include "setup/core/paths.h"
#include "setup/core/payload_room.h"
#include "setup/core/payload_survey.h"
#include "setup/core/shell_folder.h"
#include "setup/core/shell_link.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstall_entry.h"

namespace brontel {

Installation::Installation(platform::Env& env, TVondral& archive, InstallPlan plan,
                           InstallWatch watch)
    : env_(env), files_(env.Files()), archive_(archive), plan_(std::move(plan)), watch_(watch) {}

bool Installation::Decide(const std::optional<bool>& planned, bool (InstallAnswers::*ask)(),
                          InstallAnswers& answers) {
  return planned ? *planned : (answers.*ask)();
}

InstallOutcome Installation::Run() {
  dest_dir_slash_ = WithTrailingBackslash(plan_.DestDir);
  const auto warn = [this](const std::string& text) { watch_.report.Warn(text); };
  // Held from the recovery to the end of the commit.
  FolderGuard folder_lock(files_, plan_.DestDir);
  if (const auto recovery = RecoverUnderLock(env_, folder_lock, warn)) {
    watch_.report.Inform(recovery->text);
  }
  // The folder is held for this run only: the object outlives it (its plan is read later), and
  // a hold that stayed would keep the folder from being renamed or removed by anyone.
  struct LetGo {
    std::unique_ptr<platform::FolderHold>& hold;
    ~LetGo() { hold.reset(); }
  } let_go{hold_};
  journal_ = Journal();
  journal_.kind = JournalKind::kInstallation;
  journal_.folder = WithoutTrailingBackslash(dest_dir_slash_);
  journal_.made = plan_.CreatedFolders;
  // The folder (and those above it) made before anything is staged, so that the whole run can
  // lock and hold it; outside the take-back, as a journal there may be another run's.
  folder_lock.MakeAndTake(journal_.made);
  InstallOutcome outcome;
  try {
    for (const std::string& folder : journal_.made) {
      // Its name on the device, or a power cut could take it away with the files flushed in it.
      if (const std::error_code error =
              files_.FlushFolder(WithoutTrailingBackslash(FolderPart(folder)))) {
        throw EInOutError("Cannot create the folder " + folder + ": " + error.message());
      }
    }
    hold_ = HoldFolder(files_, plan_.DestDir);
    outcome = RunPhases();
  } catch (const std::exception& failure) {
    if (!committed_) {
      TakeBackOrRaise(files_, journal_, failure.what());
      folder_lock.ReleaseAndRemoveEmpty(journal_.made);
    }
    throw;
  }
  if (outcome == InstallOutcome::kCancelled) {
    TakeBackOrRaise(files_, journal_, "");
    folder_lock.ReleaseAndRemoveEmpty(journal_.made);
    return outcome;
  }
  folder_lock.Release();
  OfferReadme();
  return InstallOutcome::kInstalled;
}

InstallOutcome Installation::RunPhases() {
  {
    // The payload is read from the survey to the end of the staging only.
    const std::unique_ptr<Stream> payload = TVondral::OpenResourceStream("data", "");
    Survey(*payload);
    if (Check() == InstallOutcome::kCancelled) return InstallOutcome::kCancelled;
    if (Stage(*payload) == InstallOutcome::kCancelled) return InstallOutcome::kCancelled;
  }
  BuildJournal();
  return Commit();
}

void Installation::OfferReadme() {
  if (Decide(plan_.ViewReadme, &InstallAnswers::AskViewReadme, watch_.answers)) {
    // Whether the viewer starts, or finds the file, is not checked.
    env_.Processes().StartDetached(
        platform::TextViewerCommand(files_, dest_dir_slash_ + "readme.txt"));
    watch_.report.Note("Opened the README");
  }
}

// 1. Survey.

void Installation::Survey(Stream& payload) {
  archive_.MakeDirectories = true;
  archive_.LeavePartial = true;
  archive_.SetTargetPath(plan_.DestDir);
  TStringList names;
  archive_.ScanCompressedStream(payload, names);
  file_count_ = names.Count();
  const BackupPolicy payload_backup =
      plan_.BackupReplaced ? BackupPolicy::kBackUp : BackupPolicy::kNotThisRun;
  entries_.clear();
  for (int i = 0; i < names.Count(); ++i) {
    std::int64_t new_size = 0;
    if (const auto* info = dynamic_cast<const TVondralFileInfo*>(names.Objects(i))) {
      new_size = std::max<std::int32_t>(info->OriginalSize, 0);
    }
    SurveyedFile file =
        SurveyFile(files_, dest_dir_slash_, names.Strings(i), new_size, payload_backup);
    file.site_database = file.replaces && IsSiteDatabase(file.name);
    file.may_be_kept = file.site_database && plan_.KeepSiteDatabase != false;
    entries_.push_back(std::move(file));
  }
  // The uninstaller, a copy of this program, is one more file.
  self_ = env_.Processes().ExecutablePath();
  uninstaller_ = SurveyFile(files_, dest_dir_slash_, kUninstallerName, SizeOrZero(files_, self_),
                            BackupPolicy::kNever);
  record_ = SurveyFile(files_, dest_dir_slash_, kInstallRecordName, 0, BackupPolicy::kNever);
  installed_bytes_ = uninstaller_.new_size;
  for (const SurveyedFile& file : entries_) installed_bytes_ += file.new_size;
}

// 2. Check: a drive too small, or a file that cannot be replaced, is found before anything is
// written.

InstallOutcome Installation::Check() {
  std::vector<SurveyedFile> new_files = entries_;
  new_files.push_back(uninstaller_);
  CheckRoomForFiles(archive_, new_files, plan_.BackupReplaced);
  std::vector<std::string> targets;
  for (const SurveyedFile& file : new_files) {
    // A name that leaves the folder is refused when its turn comes.
    if (file.stays_inside) targets.push_back(file.target);
  }
  targets.push_back(record_.target);
  CheckBackupFolder();
  if (!AllReplaceable(targets)) return InstallOutcome::kCancelled;
  watch_.report.Note("Checked the folder for " + std::to_string(file_count_) + " files");
  return InstallOutcome::kInstalled;
}

void Installation::CheckBackupFolder() {
  // Backups are renames into Backup: one that is a link would move the user's files wherever it
  // leads.
  const std::string backup_dir = dest_dir_slash_ + kBackupFolderName;
  backup_is_link_ = IsLink(files_, backup_dir);
  const bool backs_up = std::any_of(entries_.begin(), entries_.end(), [](const SurveyedFile& f) {
    return f.replaces && f.backup == BackupPolicy::kBackUp;
  });
  if (backs_up && backup_is_link_) {
    throw EInOutError("Cannot back up into " + backup_dir +
                      ": it is a link to another folder. Remove it, or install without backups");
  }
  // An existing Backup is held like the folder, so that it cannot be swapped for a link later.
  if (!backup_is_link_ && DirectoryExists(files_, backup_dir)) {
    if (const std::error_code error = hold_->Add(backup_dir)) {
      throw EInOutError("Cannot work in " + backup_dir + ": " + ErrorText(error));
    }
  }
}

bool Installation::AllReplaceable(const std::vector<std::string>& targets) {
  for (const std::string& target : targets) {
    for (std::error_code error; (error = files_.CheckReplaceable(target));) {
      if (!watch_.answers.AskRetryReplace(target, error)) return false;
    }
  }
  return true;
}

// 3. Stage: nothing that exists is touched.

InstallOutcome Installation::Stage(Stream& payload) {
  RemoveLeftPartialFiles();
  watch_.progress.ExtractionStarting(file_count_);
  for (std::int32_t i = 0; i < file_count_; ++i) {
    const SurveyedFile& file = entries_[i];
    watch_.progress.EntryStarting(i, file.name);
    if (watch_.progress.Cancelled()) return InstallOutcome::kCancelled;
    if (StageEntry(payload, file) == InstallOutcome::kCancelled) return InstallOutcome::kCancelled;
    watch_.progress.EntryDone(i);
  }
  StageUninstaller();
  if (watch_.progress.Cancelled()) return InstallOutcome::kCancelled;
  watch_.progress.ExtractionDone();
  add_shortcut_ = Decide(plan_.AddShortcut, &InstallAnswers::AskAddShortcut, watch_.answers);
  if (watch_.progress.Cancelled()) return InstallOutcome::kCancelled;
  StageRecord();
  return InstallOutcome::kInstalled;
}

void Installation::RemoveLeftPartialFiles() {
  for (const SurveyedFile* file : {&record_, &uninstaller_}) {
    RemovePartialFile(files_, PartialName(file->target));
  }
  const std::string backup_slash = dest_dir_slash_ + kBackupFolderName + "\\";
  for (const SurveyedFile& file : entries_) {
    if (!file.stays_inside) continue;
    RemovePartialFile(files_, PartialName(file.target));
    // Nothing is removed through a link.
    if (!backup_is_link_) RemovePartialFile(files_, PartialName(backup_slash + file.name));
  }
}

InstallOutcome Installation::StageEntry(Stream& payload, const SurveyedFile& file) {
  CheckEntryName(file.name);
  AddMissingFolders(FolderPart(file.target));
  bool keep = false;
  if (file.site_database) {
    keep = Decide(plan_.KeepSiteDatabase, &InstallAnswers::AskKeepSiteDatabase, watch_.answers);
    if (watch_.progress.Cancelled()) return InstallOutcome::kCancelled;
  }
  if (!keep) {
    ExpandEntry(payload, file);
    return InstallOutcome::kInstalled;
  }
  watch_.report.Note("Kept " + file.target);
  if (plan_.BackupReplaced) StageKeptBackup(file);
  return InstallOutcome::kInstalled;
}

void Installation::ExpandEntry(Stream& payload, const SurveyedFile& file) {
  TStringList one_name;
  one_name.Add(file.name);
  archive_.ExpandFilesFromStream(payload, &one_name);
  if (one_name.Count() != 1) throw EInOutError("Cannot write " + PartialName(file.target));
  watch_.report.Note("Expanded " + file.target);
  AddStaged(file.name, InRecord::kListed);
  staged_.push_back(file);
}

void Installation::StageKeptBackup(const SurveyedFile& file) {
  // The kept file stays, so its backup is a copy, made beside it like a new file.
  if (const std::error_code error = files_.Copy(file.target, PartialName(file.target))) {
    RemovePartialFile(files_, PartialName(file.target));
    throw EInOutError("Cannot back up " + file.target + ": " + error.message());
  }
  AddStaged(file.name, InRecord::kLeftOut);
  kept_backups_.push_back(file.name);
}

void Installation::AddStaged(const std::string& name, InRecord in_record) {
  // Read back, so that the record holds what is on the disk, not what was meant to be.
  const std::string path = PartialName(dest_dir_slash_ + name);
  const std::optional<std::string> bytes = ReadWholeFile(files_, path);
  if (!bytes) throw EInOutError("Cannot read back " + path);
  const RecordedFile file = RecordFile(name, *bytes);
  if (in_record == InRecord::kListed) written_.AddFile(file);
  journal_.staged.push_back({path, file.size, file.sha256});
}

void Installation::StageUninstaller() {
  // The uninstaller is this very program under another name.
  const std::string partial = PartialName(uninstaller_.target);
  if (const std::error_code error = files_.Copy(self_, partial)) {
    RemovePartialFile(files_, partial);
    throw EInOutError("Cannot write the uninstaller " + uninstaller_.target + ": " +
                      error.message());
  }
  AddStaged(uninstaller_.name, InRecord::kListed);
  staged_.push_back(uninstaller_);
}

void Installation::StageRecord() {
  // The folders the installation made, before the journal adds Backup to those the commit makes.
  written_.folders = journal_.made;
  const bool backups_made =
      !kept_backups_.empty() ||
      std::any_of(staged_.begin(), staged_.end(), [](const SurveyedFile& file) {
        return file.replaces && file.backup == BackupPolicy::kBackUp;
      });
  const std::string backup_dir = dest_dir_slash_ + kBackupFolderName;
  // A Backup that was there already is not this installation's.
  written_.backup_created = backups_made && !files_.GetAttributes(backup_dir);
  if (backups_made && !written_.backup_created &&
      (!DirectoryExists(files_, backup_dir) || IsLink(files_, backup_dir))) {
    throw EInOutError("Cannot back up into " + backup_dir + ": it is not a folder");
  }
  InstallRecord record;
  if (ReadInstallRecord(files_, dest_dir_slash_, record) == RecordState::kDamaged) {
    watch_.report.Note("The record of earlier installations cannot be read; it is written anew");
  }
  record.Merge(written_);
  const std::string partial = PartialName(record_.target);
  if (const std::error_code error = WriteNewFile(files_, partial, FormatInstallRecord(record))) {
    if (error != std::errc::file_exists) RemovePartialFile(files_, partial);
    throw EInOutError("Cannot write the record of the installation " + record_.target + ": " +
                      error.message());
  }
  AddStaged(record_.name, InRecord::kLeftOut);
}

// 4. Build the journal: each old file goes aside before its new one takes its name.

void Installation::BuildJournal() {
  for (const SurveyedFile& file : staged_) PlanReplacement(file);
  for (const std::string& name : kept_backups_) {
    journal_.renames.push_back(
        {PartialName(dest_dir_slash_ + name), PlanBackup(name), RenamePurpose::kIntoBackup});
  }
  PlanReplacement(record_);
  if (add_shortcut_) PlanShortcutFile();
  if (env_.EditRegistry(platform::RegistryRoot::kLocalMachine)->Writable()) {
    journal_.entry =
        JournalEntryValues{static_cast<std::uint32_t>((installed_bytes_ + 1023) / 1024),
                           InstallDateText(std::time(nullptr))};
  } else {
    watch_.report.Note("This system keeps no list of installed programs to add Brontel to");
  }
  RefuseLeftJournal(files_, journal_.folder);
  if (const std::error_code error = WriteJournal(files_, journal_)) {
    throw EInOutError("Cannot write the journal " + JournalPath(journal_.folder) + ": " +
                      error.message());
  }
}

void Installation::PlanReplacement(const SurveyedFile& file) {
  if (file.replaces) {
    if (file.backup == BackupPolicy::kBackUp) {
      journal_.renames.push_back({file.target, PlanBackup(file.name), RenamePurpose::kIntoBackup});
    } else {
      // A name nothing has: what lies at the plain one (left by a take-back that died, or
      // someone's) is not this run's to delete.
      const std::string aside = FreeAsideName(files_, file.target, kOldSuffix);
      journal_.deletes.push_back(aside);
      journal_.renames.push_back({file.target, aside, RenamePurpose::kAside});
    }
  }
  journal_.renames.push_back({PartialName(file.target), file.target, RenamePurpose::kIntoPlace});
}

std::string Installation::PlanBackup(const std::string& name) {
  const std::string backup = dest_dir_slash_ + kBackupFolderName + "\\" + name;
  AddMissingFolders(FolderPart(backup));
  // An earlier backup of that name keeps its content under a numbered name.
  if (files_.GetAttributes(backup)) {
    journal_.renames.push_back(
        {backup, NumberedBackupName(files_, backup), RenamePurpose::kIntoBackup});
  }
  return backup;
}

void Installation::AddMissingFolders(const std::string& folder) {
  std::vector<std::string> missing;
  for (std::string dir = WithoutTrailingBackslash(folder);
       dir.size() > 3 && !DirectoryExists(files_, dir);
       dir = WithoutTrailingBackslash(FolderPart(dir))) {
    missing.push_back(dir);
  }
  for (auto dir = missing.rbegin(); dir != missing.rend(); ++dir) {
    const bool known =
        std::any_of(journal_.made.begin(), journal_.made.end(),
                    [&](const std::string& made) { return EqualsIgnoreCaseAscii(made, *dir); });
    if (!known) journal_.made.push_back(*dir);
  }
}

void Installation::PlanShortcutFile() {
  // The shortcut is staged like a file: saved beside its place, its old link put aside. Its
  // folder is read first: a registry failure comes before anything changes.
  const std::string link = WithTrailingBackslash(ShellFolderPath(env_, "Programs")) + "Brontel.lnk";
  RemovePartialFile(files_, PartialName(link));
  const bool link_exists = files_.GetAttributes(link).has_value();
  PlanShortcut(journal_, link, link_exists,
               link_exists ? FreeAsideName(files_, link, kOldSuffix) : std::string());
}

// 5. Commit.

InstallOutcome Installation::Commit() {
  bool given_up = false;
  const std::error_code error = CommitChange(
      env_, journal_,
      [&](const std::string& path, std::error_code rename_error) {
        // A staged file is named by the file it is to replace.
        const std::string shown = path.ends_with(kPartialSuffix)
                                      ? path.substr(0, path.size() - (sizeof(kPartialSuffix) - 1))
                                      : path;
        given_up = !watch_.answers.AskRetryReplace(shown, rename_error);
        return !given_up;
      },
      hold_.get());
  if (given_up) return InstallOutcome::kCancelled;
  if (error) {
    throw EInOutError("Cannot put the new files in place in " + journal_.folder + ": " +
                      error.message());
  }
  committed_ = true;
  NoteCommitted();
  const auto warn = [this](const std::string& text) { watch_.report.Warn(text); };
  if (FinishForward(env_, journal_, warn) == EntryChange::kWritten) {
    watch_.report.Note("Added Brontel to the list of installed programs");
  }
  watch_.report.Note("Wrote the record of the installation " + record_.target);
  return InstallOutcome::kInstalled;
}

void Installation::NoteCommitted() {
  for (const JournalRename& rename : journal_.renames) {
    if (rename.to == journal_.shortcut) continue;  // told below
    if (rename.from.ends_with(kPartialSuffix)) {
      watch_.report.Note("Put " + rename.to + " in place");
    } else if (rename.purpose == RenamePurpose::kIntoBackup) {
      watch_.report.Note("Moved " + rename.from + " to " + rename.to);
    }
  }
  if (add_shortcut_) {
    watch_.report.Note("Added the Start Menu shortcut to " + dest_dir_slash_ + kShortcutTargetName);
  }
}

}  // namespace brontel
