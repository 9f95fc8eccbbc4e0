#include "setup/core/uninstallation.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "base/error_text.h"
#include "base/exception.h"
#include "base/strings.h"
#include "platform/shell_link_file.h"
#include "setup/core/aside_name.h"
#include "setup/core/file_io.h"
#include "setup/core/folder_guard.h"
#include "setup/core/folder_names.h"
#include "setup/core/install_record.h"
#include "setup/core/journal.h"
#include "setup/core/line_text.h"
#include "setup/core/paths.h"
#include "setup/core/payload_contents.h"
#include "setup/core/shell_folder.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstall_entry.h"

namespace brontel {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&name](const std::string& known) {
    return EqualsIgnoreCaseAscii(known, name);
  });
}

// The first component of a name relative to the folder: what it adds to the folder's own list.
std::string TopName(const std::string& name) { return name.substr(0, name.find('\\')); }

// The payload files in `folder_slash` that are byte for byte as this program carries them.
std::vector<std::string> IdenticalPayloadFiles(platform::FileSystem& files,
                                               const std::vector<PayloadEntry>& payload,
                                               const std::string& folder_slash) {
  std::vector<std::string> names;
  for (const PayloadEntry& entry : payload) {
    const std::string path = folder_slash + entry.name;
    if (FileExists(files, path) && !IsLink(files, path) &&
        ReadWholeFile(files, path) == entry.bytes) {
      names.push_back(entry.name);
    }
  }
  return names;
}

}  // namespace

Uninstallation::Uninstallation(platform::Env& env, UninstallPlan plan, UninstallObserver& observer)
    : env_(env), files_(env.Files()), plan_(std::move(plan)), observer_(observer) {}

bool Uninstallation::Installed() {
  const std::string folder_slash = WithTrailingBackslash(plan_.folder);
  if (files_.GetAttributes(folder_slash + kInstallRecordName)) return true;
  return !IdenticalPayloadFiles(files_, ReadPayload(files_), folder_slash).empty();
}

void Uninstallation::AddIfPresent(const std::string& path) {
  const auto attributes = files_.GetAttributes(path);
  if (!attributes) return;
  if (*attributes & platform::kAttrLink) {
    links_to_remove_.push_back(path);
  } else if ((*attributes & platform::kAttrDirectory) == 0) {
    files_to_remove_.push_back(path);
  }
}

void Uninstallation::AddTree(const std::string& path) {
  if (IsLink(files_, path)) {
    links_to_remove_.push_back(path);
    return;
  }
  const std::string slash = WithTrailingBackslash(path);
  for (const std::string& folder : files_.Subdirectories(path)) AddTree(slash + folder);
  for (const std::string& file : files_.FileNames(path)) AddIfPresent(slash + file);
  folders_to_remove_.push_back(path);
}

std::string Uninstallation::OurShortcut() {
  const std::string link = StartMenuShortcutPath(env_);
  if (link.empty()) return {};
  const auto bytes = ReadWholeFile(files_, link);
  if (!bytes) return {};
  const auto data = platform::DecodeShellLink(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!data || !EqualsIgnoreCaseAscii(data->target, dest_dir_slash_ + kShortcutTargetName))
    return {};
  return link;
}

bool Uninstallation::AllRemovable(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    for (;;) {
      std::error_code error = files_.CheckReplaceable(path);
      const auto attributes = files_.GetAttributes(path);
      if (error == std::errc::permission_denied && attributes &&
          (*attributes & platform::kAttrReadOnly) != 0) {
        // Read-only is cleared just before the file goes, but says nothing of whether someone
        // holds it: a file held for writing cannot even be opened to read.
        std::error_code open_error;
        error = files_.OpenFileForReading(path, open_error) ? std::error_code() : open_error;
        if (error == std::errc::no_such_file_or_directory) error.clear();
      }
      if (!error) break;
      if (!observer_.AskRetryRemove(path, error)) return false;
    }
  }
  return true;
}

UninstallOutcome Uninstallation::Run() {
  dest_dir_slash_ = WithTrailingBackslash(plan_.folder);
  // Held for the whole removal, until the folder itself is to go.
  FolderGuard folder_lock(files_, plan_.folder);
  folder_lock.Take();
  // A journal that the start could neither finish nor undo is never written over.
  RefuseLeftJournal(files_, plan_.folder);
  const std::unique_ptr<platform::FolderHold> hold = HoldFolder(files_, plan_.folder);
  self_ = env_.Processes().ExecutablePath();
  self_inside_ = EqualsIgnoreCaseAscii(FolderPart(self_), dest_dir_slash_);

  const std::optional<RemovalSurvey> survey = Survey(*hold);
  if (!survey) return UninstallOutcome::kNotInstalled;
  Ask(survey->offer);
  holds_others_ = FolderHoldsOthers(survey->brontel_names);
  if (!Check()) return UninstallOutcome::kCancelled;
  Journal journal = PlanRemoval(survey->record_state);
  if (!Commit(journal, *hold)) return UninstallOutcome::kCancelled;
  folder_lock.Release();
  RemoveFolders(*survey);
  return UninstallOutcome::kRemoved;
}

// 1. Survey.

std::optional<Uninstallation::RemovalSurvey> Uninstallation::Survey(platform::FolderHold& hold) {
  RemovalSurvey survey;
  survey.record_state = ReadInstallRecord(files_, dest_dir_slash_, survey.record);
  const std::vector<PayloadEntry> payload = ReadPayload(files_);
  const std::vector<std::string> identical =
      IdenticalPayloadFiles(files_, payload, dest_dir_slash_);
  if (survey.record_state == RecordState::kMissing && identical.empty()) return std::nullopt;
  if (survey.record_state == RecordState::kDamaged) {
    observer_.Warn("The record of the installation " + dest_dir_slash_ + kInstallRecordName +
                   " cannot be read: only the files Brontel carries, unchanged, are removed.");
  }
  // The names in the folder that are Brontel's, to tell whether anything else keeps it.
  survey.brontel_names = {kUninstallerName, kInstallRecordName, platform::kFolderLockFileName};
  std::vector<std::string> names = {kUninstallerName, kInstallRecordName};
  for (const PayloadEntry& entry : payload) names.push_back(entry.name);
  for (const RecordedFile& file : survey.record.files) names.push_back(file.name);
  AddPartialFiles(names, survey, hold);
  if (survey.record_state == RecordState::kFound) {
    SurveyRecordedFiles(survey);
  } else {
    for (const std::string& name : identical) {
      files_to_remove_.push_back(dest_dir_slash_ + name);
      survey.brontel_names.push_back(TopName(name));
    }
  }
  const std::string uninstaller = dest_dir_slash_ + kUninstallerName;
  if (!self_inside_ || !EqualsIgnoreCaseAscii(self_, uninstaller)) AddIfPresent(uninstaller);
  return survey;
}

void Uninstallation::AddPartialFiles(const std::vector<std::string>& names, RemovalSurvey& survey,
                                     platform::FolderHold& hold) {
  const std::string backup = dest_dir_slash_ + kBackupFolderName;
  const bool backup_is_folder = DirectoryExists(files_, backup) && !IsLink(files_, backup);
  if (backup_is_folder) {
    if (const std::error_code error = hold.Add(backup)) {
      throw EInOutError("Cannot work in " + backup + ": " + ErrorText(error));
    }
  }
  for (const std::string& name : names) {
    AddIfPresent(PartialName(dest_dir_slash_ + name));
    survey.brontel_names.push_back(TopName(PartialName(name)));
    // What lies behind a link in Backup's place is not looked at.
    if (backup_is_folder) AddIfPresent(PartialName(backup + "\\" + name));
  }
}

void Uninstallation::SurveyRecordedFiles(RemovalSurvey& survey) {
  for (const RecordedFile& file : survey.record.files) {
    if (EqualsIgnoreCaseAscii(file.name, kUninstallerName)) continue;
    const std::string path = dest_dir_slash_ + file.name;
    const auto attributes = files_.GetAttributes(path);
    if (!attributes) continue;
    if (*attributes & platform::kAttrLink) {
      survey.offer.changed.push_back(path);
    } else if (*attributes & platform::kAttrDirectory) {
      continue;  // a folder in its place is nobody's file of ours
    } else {
      const std::optional<std::string> bytes = ReadWholeFile(files_, path);
      const bool as_written = bytes && HoldsContent(*bytes, file.size, file.sha256);
      if (as_written) {
        files_to_remove_.push_back(path);
      } else {
        survey.offer.changed.push_back(path);
      }
    }
    survey.brontel_names.push_back(TopName(file.name));
  }
  const std::string backup = dest_dir_slash_ + kBackupFolderName;
  if (survey.record.backup_created && files_.GetAttributes(backup)) {
    survey.offer.backup = backup;
    survey.brontel_names.push_back(kBackupFolderName);
  }
}

// 2. Ask.

void Uninstallation::Ask(const RemovalOffer& offer) {
  if (offer.empty()) return;
  const bool remove_kept = plan_.remove_kept ? *plan_.remove_kept : observer_.AskRemoveKept(offer);
  if (remove_kept) {
    for (const std::string& path : offer.changed) AddIfPresent(path);
    if (!offer.backup.empty()) AddTree(offer.backup);
  } else {
    kept_ = offer.changed;
    if (!offer.backup.empty()) kept_.push_back(offer.backup);
  }
}

bool Uninstallation::FolderHoldsOthers(const std::vector<std::string>& brontel_names) {
  std::vector<std::string> present = files_.Subdirectories(plan_.folder);
  for (const std::string& name : files_.FileNames(plan_.folder)) present.push_back(name);
  return std::any_of(present.begin(), present.end(), [&](const std::string& name) {
    return !Contains(brontel_names, name) &&
           !(self_inside_ && EqualsIgnoreCaseAscii(dest_dir_slash_ + name, self_));
  });
}

// 3. Check.

bool Uninstallation::Check() {
  // A partial file below Backup goes with Backup, or alone when Backup stays.
  for (auto* list : {&files_to_remove_, &links_to_remove_}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  shortcut_ = OurShortcut();
  std::vector<std::string> to_check = files_to_remove_;
  if (!shortcut_.empty()) to_check.push_back(shortcut_);
  const std::string record_path = dest_dir_slash_ + kInstallRecordName;
  if (FileExists(files_, record_path) && !IsLink(files_, record_path)) {
    to_check.push_back(record_path);
  }
  if (!AllRemovable(to_check)) return false;
  observer_.Note("Checked " + std::to_string(to_check.size()) + " files to remove");
  return true;
}

// 4. Commit: everything that goes is first put aside, and deleted only once all of it is: a
// refusal halfway puts everything back, and a process that dies halfway leaves a journal for the
// next start to end the removal one way or the other.

Journal Uninstallation::PlanRemoval(RecordState record_state) {
  Journal journal;
  journal.kind = JournalKind::kRemoval;
  journal.folder = WithoutTrailingBackslash(plan_.folder);
  std::vector<std::string> to_remove = files_to_remove_;
  if (!shortcut_.empty()) to_remove.push_back(shortcut_);
  if (record_state != RecordState::kMissing)
    to_remove.push_back(dest_dir_slash_ + kInstallRecordName);
  for (const std::string& path : to_remove) {
    // A name nothing has: what lies at the plain one is not this run's to delete.
    const std::string aside = FreeAsideName(files_, path, kGoneSuffix);
    journal.renames.push_back({path, aside, RenamePurpose::kGoing});
    journal.deletes.push_back(aside);
  }
  // A link holds nothing to lose, and some systems rename what a folder link leads to rather
  // than the link: links are only deleted, once everything else is aside.
  journal.deletes.insert(journal.deletes.end(), links_to_remove_.begin(), links_to_remove_.end());
  journal.remove_folders = folders_to_remove_;
  journal.drop_entry = true;
  return journal;
}

bool Uninstallation::Commit(Journal& journal, platform::FolderHold& hold) {
  if (const std::error_code error = WriteJournal(files_, journal)) {
    throw EInOutError("Cannot write the journal " + JournalPath(journal.folder) + ": " +
                      error.message());
  }
  bool given_up = false;
  std::error_code error;
  try {
    error = CommitChange(
        env_, journal,
        [&](const std::string& path, std::error_code rename_error) {
          given_up = !observer_.AskRetryRemove(path, rename_error);
          return !given_up;
        },
        &hold);
  } catch (const std::exception& failure) {
    TakeBackOrRaise(files_, journal, failure.what());
    throw;
  }
  if (given_up) {
    TakeBackOrRaise(files_, journal, "");
    return false;
  }
  if (error) {
    const std::string cause =
        "Cannot put aside what goes from " + journal.folder + ": " + error.message();
    TakeBackOrRaise(files_, journal, cause);
    throw EInOutError(cause);
  }
  const bool entry_dropped = FinishForward(env_, journal, [this](const std::string& text) {
                               observer_.Warn(text);
                             }) == EntryChange::kRemoved;
  std::vector<std::string> gone;
  for (const JournalRename& rename : journal.renames) gone.push_back(rename.from);
  gone.insert(gone.end(), links_to_remove_.begin(), links_to_remove_.end());
  for (const std::string& path : gone) {
    if (!files_.GetAttributes(path)) observer_.Note("Removed " + path);
  }
  for (const std::string& folder : folders_to_remove_) {
    if (!DirectoryExists(files_, folder)) observer_.Note("Removed " + folder);
  }
  if (entry_dropped) observer_.Note("Removed Brontel from the list of installed programs");
  return true;
}

// 5. Remove folders: the folder goes only when an installation made it; without a record,
// whenever it is empty.

void Uninstallation::RemoveFolders(const RemovalSurvey& survey) {
  const std::string folder = WithoutTrailingBackslash(plan_.folder);
  const std::vector<std::string>& made = survey.record.folders;
  const bool folder_ours = survey.record_state != RecordState::kFound || Contains(made, folder);
  std::vector<std::string> folders;
  if (folder_ours) {
    folders.push_back(plan_.folder);
    // Then the folders above it that an installation made (a /D= chain), deepest first; each
    // once nothing else is left in it.
    std::vector<std::string> above;
    for (const std::string& one : made) {
      if (folder.size() > one.size() &&
          EqualsIgnoreCaseAscii(folder.substr(0, one.size() + 1), one + "\\")) {
        above.push_back(one);
      }
    }
    std::sort(above.begin(), above.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    folders.insert(folders.end(), above.begin(), above.end());
  }
  // The running uninstaller goes last, with the folders, by a copy of itself where the system
  // keeps a running program's file.
  if (self_inside_) {
    if (!env_.Processes().RemoveAfterExit(self_, folders)) {
      observer_.Warn("The uninstaller " + self_ + " could not remove itself.");
    }
    return;
  }
  for (const std::string& one : folders) {
    if (files_.RemoveDir(one)) break;
    observer_.Note("Removed " + one);
  }
}

}  // namespace brontel
