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
#include "base/stream.h"
#include "base/strings.h"
#include "platform/text_viewer.h"
#include "setup/core/backup_file.h"
#include "setup/core/file_checks.h"
#include "setup/core/install_record.h"
#include "setup/core/payload_room.h"
#include "setup/core/uninstall_entry.h"
#include "setup/paths.h"
#include "setup/shell_link.h"

namespace brontel {

namespace {

// The size of the file at `path`, 0 when it cannot be read.
std::int64_t SizeOf(platform::FileSystem& file_system, const std::string& path) {
  std::error_code error;
  const auto handle = file_system.OpenFileForReading(path, error);
  return handle ? std::max<std::int64_t>(handle->Size(), 0) : 0;
}

// Raised through the archive component when the user gives up a file that cannot be replaced.
struct ReplacementGivenUp {};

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
  InstallOutcome outcome;
  try {
    outcome = Extract();
    if (outcome == InstallOutcome::kInstalled) {
      observer_.ExtractionDone();
      if (Decide(plan_.AddShortcut, &InstallObserver::AskAddShortcut, observer_)) {
        AddStartMenuShortcut(env_, dest_dir_slash_);
        observer_.Note("Added the Start Menu shortcut to " + dest_dir_slash_ + "BRONTEL.EXE");
      }
      AddUninstaller();
    }
  } catch (...) {
    // What was written before the failure is this installation's all the same.
    SaveRecord(/*raise=*/false);
    throw;
  }
  SaveRecord(/*raise=*/outcome == InstallOutcome::kInstalled);
  if (outcome == InstallOutcome::kCancelled) return outcome;
  if (Decide(plan_.ViewReadme, &InstallObserver::AskViewReadme, observer_)) {
    // Whether the viewer starts, or finds the file, is not checked.
    env_.Processes().StartDetached(
        platform::TextViewerCommand(files_, dest_dir_slash_ + "readme.txt"));
    observer_.Note("Opened the README");
  }
  return InstallOutcome::kInstalled;
}

void Installation::AddUninstaller() {
  // The uninstaller is this very program under another name; it is written whole beside the
  // old one and then takes its place, as the payload's files do.
  const std::string uninstaller = dest_dir_slash_ + kUninstallerName;
  const std::string partial = PartialName(uninstaller);
  RemovePartialFile(files_, partial);
  std::error_code error = files_.Copy(self_, partial);
  if (!error) {
    while ((error = files_.RenameReplacing(partial, uninstaller))) {
      if (!observer_.AskRetryReplace(uninstaller, error)) break;
    }
  }
  if (error) {
    RemovePartialFile(files_, partial);
    throw EInOutError("Cannot write the uninstaller " + uninstaller + ": " + error.message());
  }
  observer_.Note("Wrote the uninstaller " + uninstaller);
  RecordWritten(kUninstallerName);

  const auto registry = env_.EditRegistry(platform::RegistryRoot::kLocalMachine);
  if (!registry->Writable()) {
    observer_.Note("This system keeps no list of installed programs to add Brontel to");
    return;
  }
  UninstallEntry entry;
  entry.dest_dir_slash = dest_dir_slash_;
  entry.estimated_kib = static_cast<std::uint32_t>((installed_bytes_ + 1023) / 1024);
  entry.install_date = InstallDateText(std::time(nullptr));
  try {
    WriteUninstallEntry(env_, entry);
  } catch (const ERegistryException& failure) {
    // The files are in place and Brontel runs; only the list lacks it.
    observer_.Warn("Brontel could not be added to the list of installed programs: " +
                   std::string(failure.what()) + ".");
    return;
  }
  observer_.Note("Added Brontel to the list of installed programs");
}

void Installation::RecordWritten(const std::string& name) {
  // Read back, so that the record holds what is on the disk, not what was meant to be.
  const std::string path = dest_dir_slash_ + name;
  const std::optional<std::string> bytes = ReadWholeFile(files_, path);
  if (!bytes) throw EInOutError("Cannot read back " + path);
  written_.AddFile(RecordFile(name, *bytes));
}

void Installation::SaveRecord(bool raise) {
  if (written_.files.empty() && !written_.backup_created) return;
  InstallRecord record;
  switch (ReadInstallRecord(files_, dest_dir_slash_, record)) {
    case RecordState::kFound:
    case RecordState::kMissing:
      break;
    case RecordState::kDamaged:
      observer_.Note("The record of earlier installations cannot be read; it is written anew");
      break;
  }
  written_.folders.insert(written_.folders.begin(), created_folders_.begin(),
                          created_folders_.end());
  record.Merge(written_);
  const std::string path = dest_dir_slash_ + kInstallRecordName;
  if (const std::error_code error = WriteInstallRecord(files_, dest_dir_slash_, record)) {
    if (raise) {
      throw EInOutError("Cannot write the record of the installation " + path + ": " +
                        error.message());
    }
    return;
  }
  observer_.Note("Wrote the record of the installation " + path);
}

bool Installation::AllReplaceable(const std::vector<std::string>& targets) {
  for (const std::string& target : targets) {
    for (std::error_code error; (error = files_.CheckReplaceable(target));) {
      if (!observer_.AskRetryReplace(target, error)) return false;
    }
  }
  return true;
}

InstallOutcome Installation::Extract() {
  // Released in the opposite order: the lists first, the stream last.
  const std::unique_ptr<Stream> stream = TVondral::OpenResourceStream("data", "");
  archive_.MakeDirectories = true;
  archive_.SetTargetPath(plan_.DestDir);
  TStringList names;
  TStringList one_name;
  archive_.ScanCompressedStream(*stream, names);
  file_count_ = names.Count();
  dest_dir_slash_ = WithTrailingBackslash(plan_.DestDir);
  const std::string backup_dir = dest_dir_slash_ + "Backup";
  const std::string backup_slash = WithTrailingBackslash(backup_dir);
  bool backup_ready = false;

  // A damaged payload, a drive too small, or a file that cannot be replaced is found before the
  // first file is touched.
  archive_.VerifyStream(*stream, nullptr);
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
  uninstaller.replaces = FileExists(files_, uninstaller.target);
  if (uninstaller.replaces) uninstaller.old_size = SizeOf(files_, uninstaller.target);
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
  if (!AllReplaceable(targets)) return InstallOutcome::kCancelled;
  observer_.Note("Checked the payload: " + std::to_string(file_count_) + " files");

  // The folders still missing are made as the first file is written: the wizard's, and the
  // whole chain below the first folder that exists.
  created_folders_ = plan_.CreatedFolders;
  std::vector<std::string> missing;
  for (std::string dir = WithoutTrailingBackslash(plan_.DestDir);
       dir.size() > 3 && !DirectoryExists(files_, dir);
       dir = WithoutTrailingBackslash(FolderPart(dir))) {
    missing.push_back(dir);
  }
  created_folders_.insert(created_folders_.end(), missing.rbegin(), missing.rend());

  // What a run that died left half written goes first.
  RemovePartialFile(files_, PartialName(dest_dir_slash_ + kInstallRecordName));
  for (int i = 0; i < names.Count(); ++i) {
    if (!EntryNameStaysInside(names.Strings(i))) continue;
    RemovePartialFile(files_, PartialName(dest_dir_slash_ + names.Strings(i)));
    RemovePartialFile(files_, PartialName(backup_slash + names.Strings(i)));
  }
  // A file that becomes impossible to replace after the check is asked about in the same way;
  // giving up ends the installation there, with every file whole, old or new.
  archive_.OnReplaceError = [this](const std::string& path, std::error_code error) {
    if (observer_.AskRetryReplace(path, error)) return true;
    throw ReplacementGivenUp();
  };

  observer_.ExtractionStarting(file_count_);
  for (std::int32_t i = 0; i < file_count_; ++i) {
    const std::string name = names.Strings(i);
    observer_.EntryStarting(i, name);
    if (observer_.Cancelled()) return InstallOutcome::kCancelled;
    // The component refuses such a name only when it comes to write; the old file it would
    // have replaced must not be copied before that.
    CheckEntryName(name);

    bool keep = false;
    const std::string target = dest_dir_slash_ + name;
    if (FileExists(files_, target)) {
      if (IsSiteDatabase(name)) {
        keep = Decide(plan_.KeepSiteDatabase, &InstallObserver::AskKeepSiteDatabase, observer_);
        if (observer_.Cancelled()) return InstallOutcome::kCancelled;
      }
      if (plan_.BackupReplaced) {
        if (!backup_ready) {
          // A Backup that was there already is not this installation's.
          if (!files_.CreateDir(backup_dir)) written_.backup_created = true;
          backup_ready = DirectoryExists(files_, backup_dir);
        }
        // No file is replaced unless its backup is in place.
        if (!backup_ready) {
          throw EInOutError("Cannot back up " + target + ": the folder " + backup_dir +
                            " cannot be made");
        }
        BackUpFile(files_, target, backup_slash + name);
        observer_.Note("Backed up " + target + " to " + backup_slash + name);
      }
      // The old file stays where it is until the new one, whole, takes its place.
    }
    if (keep) {
      observer_.Note("Kept " + target);
    } else {
      one_name.Clear();
      one_name.Add(name);
      try {
        archive_.ExpandFilesFromStream(*stream, &one_name);
      } catch (const ReplacementGivenUp&) {
        return InstallOutcome::kCancelled;
      }
      observer_.Note("Expanded " + target);
      RecordWritten(name);
    }
    observer_.EntryDone(i);
  }
  return InstallOutcome::kInstalled;
}

}  // namespace brontel
