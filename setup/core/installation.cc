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
#include "setup/core/backup_file.h"
#include "setup/core/file_checks.h"
#include "setup/core/folder_guard.h"
#include "setup/core/install_record.h"
#include "setup/core/payload_room.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstall_entry.h"
#include "setup/paths.h"
#include "setup/shell_folder.h"
#include "setup/shell_link.h"

namespace brontel {

namespace {

// The size of the file at `path`, 0 when it cannot be read.
std::int64_t SizeOf(platform::FileSystem& file_system, const std::string& path) {
  std::error_code error;
  const auto handle = file_system.OpenFileForReading(path, error);
  return handle ? std::max<std::int64_t>(handle->Size(), 0) : 0;
}

}  // namespace

bool IsSiteDatabase(const std::string& name) { return UpperAscii(name) == "SITES.INI"; }

Installation::Installation(platform::Env& env, TVondral& archive, InstallPlan plan,
                           InstallObserver& observer)
    : env_(env),
      files_(env.Files()),
      archive_(archive),
      plan_(std::move(plan)),
      observer_(observer) {}

bool Installation::Decide(const std::optional<bool>& planned, bool (InstallObserver::*ask)(),
                          InstallObserver& observer) {
  return planned ? *planned : (observer.*ask)();
}

InstallOutcome Installation::Run() {
  dest_dir_slash_ = WithTrailingBackslash(plan_.DestDir);
  const auto warn = [this](const std::string& text) { observer_.Warn(text); };
  // Held from the recovery to the end of the commit.
  FolderGuard folder_lock(files_, plan_.DestDir);
  if (const auto recovery = RecoverUnderLock(env_, folder_lock, warn)) {
    observer_.Inform(recovery->text);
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
    outcome = Stage();
    if (outcome == InstallOutcome::kInstalled) outcome = Commit();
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
  if (Decide(plan_.ViewReadme, &InstallObserver::AskViewReadme, observer_)) {
    // Whether the viewer starts, or finds the file, is not checked.
    env_.Processes().StartDetached(
        platform::TextViewerCommand(files_, dest_dir_slash_ + "readme.txt"));
    observer_.Note("Opened the README");
  }
  return InstallOutcome::kInstalled;
}

void Installation::AddStaged(const std::string& name, bool recorded) {
  // Read back, so that the record holds what is on the disk, not what was meant to be.
  const std::string path = PartialName(dest_dir_slash_ + name);
  const std::optional<std::string> bytes = ReadWholeFile(files_, path);
  if (!bytes) throw EInOutError("Cannot read back " + path);
  const RecordedFile file = RecordFile(name, *bytes);
  if (recorded) written_.AddFile(file);
  journal_.staged.push_back({path, file.size, file.sha256});
}

void Installation::StageUninstaller() {
  // The uninstaller is this very program under another name.
  const std::string partial = PartialName(dest_dir_slash_ + kUninstallerName);
  if (const std::error_code error = files_.Copy(self_, partial)) {
    RemovePartialFile(files_, partial);
    throw EInOutError("Cannot write the uninstaller " + dest_dir_slash_ + kUninstallerName + ": " +
                      error.message());
  }
  AddStaged(kUninstallerName, /*recorded=*/true);
  staged_names_.push_back(kUninstallerName);
}

void Installation::StageRecord() {
  InstallRecord record;
  switch (ReadInstallRecord(files_, dest_dir_slash_, record)) {
    case RecordState::kFound:
    case RecordState::kMissing:
      break;
    case RecordState::kDamaged:
      observer_.Note("The record of earlier installations cannot be read; it is written anew");
      break;
  }
  record.Merge(written_);
  const std::string partial = PartialName(dest_dir_slash_ + kInstallRecordName);
  if (const std::error_code error = WriteNewFile(files_, partial, FormatInstallRecord(record))) {
    if (error != std::errc::file_exists) RemovePartialFile(files_, partial);
    throw EInOutError("Cannot write the record of the installation " + dest_dir_slash_ +
                      kInstallRecordName + ": " + error.message());
  }
  AddStaged(kInstallRecordName, /*recorded=*/false);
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

std::string Installation::PlanBackup(const std::string& name) {
  const std::string backup = dest_dir_slash_ + "Backup\\" + name;
  AddMissingFolders(FolderPart(backup));
  // An earlier backup of that name keeps its content under a numbered name.
  if (files_.GetAttributes(backup)) {
    journal_.renames.push_back(
        {backup, NumberedBackupName(files_, backup), RenamePurpose::kIntoBackup});
  }
  return backup;
}

void Installation::PlanReplacement(const std::string& name, bool to_backup) {
  const std::string target = dest_dir_slash_ + name;
  if (FileExists(files_, target)) {
    if (to_backup) {
      journal_.renames.push_back({target, PlanBackup(name), RenamePurpose::kIntoBackup});
    } else {
      // A name nothing has: what lies at the plain one (left by a take-back that died, or
      // someone's) is not this run's to delete.
      const std::string aside = FreeAsideName(files_, target, kOldSuffix);
      journal_.deletes.push_back(aside);
      journal_.renames.push_back({target, aside, RenamePurpose::kAside});
    }
  }
  journal_.renames.push_back({PartialName(target), target, RenamePurpose::kIntoPlace});
}

bool Installation::AllReplaceable(const std::vector<std::string>& targets) {
  for (const std::string& target : targets) {
    for (std::error_code error; (error = files_.CheckReplaceable(target));) {
      if (!observer_.AskRetryReplace(target, error)) return false;
    }
  }
  return true;
}

InstallOutcome Installation::Stage() {
  // Released in the opposite order: the lists first, the stream last.
  const std::unique_ptr<Stream> stream = TVondral::OpenResourceStream("data", "");
  archive_.MakeDirectories = true;
  archive_.LeavePartial = true;
  archive_.SetTargetPath(plan_.DestDir);
  TStringList names;
  TStringList one_name;
  archive_.ScanCompressedStream(*stream, names);
  file_count_ = names.Count();

  // A drive too small, or a file that cannot be replaced, is found before anything is written.
  std::vector<PlannedFile> planned;
  for (int i = 0; i < names.Count(); ++i) {
    const std::string& name = names.Strings(i);
    PlannedFile file;
    file.target = dest_dir_slash_ + name;
    if (const auto* info = dynamic_cast<const TVondralFileInfo*>(names.Objects(i))) {
      file.new_size = std::max<std::int32_t>(info->OriginalSize, 0);
    }
    file.replaces = FileExists(files_, file.target);
    if (file.replaces) file.old_size = SizeOf(files_, file.target);
    file.may_be_kept = file.replaces && IsSiteDatabase(name) && plan_.KeepSiteDatabase != false;
    planned.push_back(std::move(file));
  }
  // The uninstaller, a copy of this program, is one more file.
  self_ = env_.Processes().ExecutablePath();
  PlannedFile uninstaller;
  uninstaller.target = dest_dir_slash_ + kUninstallerName;
  uninstaller.new_size = SizeOf(files_, self_);
  planned.push_back(uninstaller);
  installed_bytes_ = 0;
  for (const PlannedFile& file : planned) installed_bytes_ += file.new_size;
  CheckRoomForFiles(archive_, planned, plan_.BackupReplaced);

  std::vector<std::string> targets;
  for (int i = 0; i < names.Count(); ++i) {
    // A name that leaves the folder is refused when its turn comes.
    if (EntryNameStaysInside(names.Strings(i))) targets.push_back(planned[i].target);
  }
  targets.push_back(uninstaller.target);
  targets.push_back(dest_dir_slash_ + kInstallRecordName);
  // Backups are renames into Backup: one that is a link would move the user's files wherever it
  // leads.
  const std::string backup_dir = dest_dir_slash_ + "Backup";
  const bool backup_is_link = IsLink(files_, backup_dir);
  if (plan_.BackupReplaced && backup_is_link &&
      std::any_of(planned.begin(), planned.end(),
                  [](const PlannedFile& file) { return file.replaces; })) {
    throw EInOutError("Cannot back up into " + backup_dir +
                      ": it is a link to another folder. Remove it, or install without backups");
  }
  // An existing Backup is held like the folder, so that it cannot be swapped for a link later.
  if (!backup_is_link && DirectoryExists(files_, backup_dir)) {
    if (const std::error_code error = hold_->Add(backup_dir)) {
      throw EInOutError("Cannot work in " + backup_dir + ": " + ErrorText(error));
    }
  }
  if (!AllReplaceable(targets)) return InstallOutcome::kCancelled;
  observer_.Note("Checked the folder for " + std::to_string(file_count_) + " files");

  // What a run that died left half written goes first.
  const std::string backup_slash = dest_dir_slash_ + "Backup\\";
  for (const std::string& name : {std::string(kInstallRecordName), std::string(kUninstallerName)}) {
    RemovePartialFile(files_, PartialName(dest_dir_slash_ + name));
  }
  for (int i = 0; i < names.Count(); ++i) {
    if (!EntryNameStaysInside(names.Strings(i))) continue;
    RemovePartialFile(files_, PartialName(dest_dir_slash_ + names.Strings(i)));
    // Nothing is removed through a link.
    if (!backup_is_link) RemovePartialFile(files_, PartialName(backup_slash + names.Strings(i)));
  }

  observer_.ExtractionStarting(file_count_);
  for (std::int32_t i = 0; i < file_count_; ++i) {
    const std::string name = names.Strings(i);
    observer_.EntryStarting(i, name);
    if (observer_.Cancelled()) return InstallOutcome::kCancelled;
    CheckEntryName(name);
    const std::string target = dest_dir_slash_ + name;
    AddMissingFolders(FolderPart(target));
    bool keep = false;
    if (FileExists(files_, target) && IsSiteDatabase(name)) {
      keep = Decide(plan_.KeepSiteDatabase, &InstallObserver::AskKeepSiteDatabase, observer_);
      if (observer_.Cancelled()) return InstallOutcome::kCancelled;
    }
    if (keep) {
      observer_.Note("Kept " + target);
      if (plan_.BackupReplaced) {
        // The kept file stays, so its backup is a copy, made beside it like a new file.
        if (const std::error_code error = files_.Copy(target, PartialName(target))) {
          RemovePartialFile(files_, PartialName(target));
          throw EInOutError("Cannot back up " + target + ": " + error.message());
        }
        AddStaged(name, /*recorded=*/false);
        kept_backups_.push_back(name);
      }
    } else {
      one_name.Clear();
      one_name.Add(name);
      archive_.ExpandFilesFromStream(*stream, &one_name);
      if (one_name.Count() != 1) {
        throw EInOutError("Cannot write " + PartialName(target));
      }
      observer_.Note("Expanded " + target);
      AddStaged(name, /*recorded=*/true);
      staged_names_.push_back(name);
    }
    observer_.EntryDone(i);
  }
  StageUninstaller();
  if (observer_.Cancelled()) return InstallOutcome::kCancelled;
  observer_.ExtractionDone();
  add_shortcut_ = Decide(plan_.AddShortcut, &InstallObserver::AskAddShortcut, observer_);
  if (observer_.Cancelled()) return InstallOutcome::kCancelled;
  return InstallOutcome::kInstalled;
}

InstallOutcome Installation::Commit() {
  // The folders the installation made, before the renames add Backup to those the commit makes.
  written_.folders = journal_.made;
  // Each old file goes aside before its new one takes its name.
  const std::size_t payload_count = staged_names_.size() - 1;  // the uninstaller is last
  bool backups_made = false;
  for (std::size_t i = 0; i < staged_names_.size(); ++i) {
    const std::string& name = staged_names_[i];
    const bool to_backup = plan_.BackupReplaced && i < payload_count;
    if (to_backup && FileExists(files_, dest_dir_slash_ + name)) backups_made = true;
    PlanReplacement(name, to_backup);
  }
  for (const std::string& name : kept_backups_) {
    journal_.renames.push_back(
        {PartialName(dest_dir_slash_ + name), PlanBackup(name), RenamePurpose::kIntoBackup});
    backups_made = true;
  }
  const std::string backup_dir = dest_dir_slash_ + "Backup";
  // A Backup that was there already is not this installation's.
  written_.backup_created = backups_made && !files_.GetAttributes(backup_dir);
  if (backups_made && !written_.backup_created &&
      (!DirectoryExists(files_, backup_dir) || IsLink(files_, backup_dir))) {
    throw EInOutError("Cannot back up into " + backup_dir + ": it is not a folder");
  }
  StageRecord();
  PlanReplacement(kInstallRecordName, false);
  if (add_shortcut_) {
    // The shortcut is staged like a file: saved beside its place, its old link put aside. Its
    // folder is read first: a registry failure comes before anything changes.
    const std::string link =
        WithTrailingBackslash(ShellFolderPath(env_, "Programs")) + "Brontel.lnk";
    RemovePartialFile(files_, PartialName(link));
    const bool link_exists = files_.GetAttributes(link).has_value();
    PlanShortcut(journal_, link, link_exists,
                 link_exists ? FreeAsideName(files_, link, kOldSuffix) : std::string());
  }
  if (env_.EditRegistry(platform::RegistryRoot::kLocalMachine)->Writable()) {
    journal_.entry =
        JournalEntryValues{static_cast<std::uint32_t>((installed_bytes_ + 1023) / 1024),
                           InstallDateText(std::time(nullptr))};
  } else {
    observer_.Note("This system keeps no list of installed programs to add Brontel to");
  }

  RefuseLeftJournal(files_, journal_.folder);
  if (const std::error_code error = WriteJournal(files_, journal_)) {
    throw EInOutError("Cannot write the journal " + JournalPath(journal_.folder) + ": " +
                      error.message());
  }
  bool given_up = false;
  const std::error_code error = CommitChange(
      env_, journal_,
      [&](const std::string& path, std::error_code rename_error) {
        // A staged file is named by the file it is to replace.
        const std::string shown = path.ends_with(kPartialSuffix)
                                      ? path.substr(0, path.size() - (sizeof(kPartialSuffix) - 1))
                                      : path;
        given_up = !observer_.AskRetryReplace(shown, rename_error);
        return !given_up;
      },
      hold_.get());
  if (given_up) return InstallOutcome::kCancelled;
  if (error) {
    throw EInOutError("Cannot put the new files in place in " + journal_.folder + ": " +
                      error.message());
  }
  committed_ = true;
  for (const JournalRename& rename : journal_.renames) {
    if (rename.to == journal_.shortcut) continue;  // told below
    if (rename.from.ends_with(kPartialSuffix)) {
      observer_.Note("Put " + rename.to + " in place");
    } else if (rename.purpose == RenamePurpose::kIntoBackup) {
      observer_.Note("Moved " + rename.from + " to " + rename.to);
    }
  }
  if (add_shortcut_) {
    observer_.Note("Added the Start Menu shortcut to " + dest_dir_slash_ + "BRONTEL.EXE");
  }
  if (FinishForward(env_, journal_, [this](const std::string& text) { observer_.Warn(text); })) {
    observer_.Note("Added Brontel to the list of installed programs");
  }
  observer_.Note("Wrote the record of the installation " + dest_dir_slash_ + kInstallRecordName);
  return InstallOutcome::kInstalled;
}

}  // namespace brontel
