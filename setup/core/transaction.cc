#include "setup/core/transaction.h"

#include <algorithm>
#include <vector>

#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "base/error_text.h"
#include "base/exception.h"
#include "base/strings.h"
#include "setup/core/aside_name.h"
#include "setup/core/file_io.h"
#include "setup/core/journal_folder.h"
#include "setup/core/line_text.h"
#include "setup/core/path_checks.h"
#include "setup/core/paths.h"
#include "setup/core/replace_refusal.h"
#include "setup/core/shell_folder.h"
#include "setup/core/shell_link.h"
#include "setup/core/uninstall_entry.h"

namespace brontel {

namespace {

bool Exists(platform::FileSystem& files, const std::string& path) {
  return files.GetAttributes(path).has_value();
}

bool HoldsStaged(platform::FileSystem& files, const std::string& path,
                 const JournalStagedFile& staged) {
  if (!FileExists(files, path) || IsLink(files, path)) return false;
  const std::optional<std::string> bytes = ReadWholeFile(files, path);
  return bytes && HoldsContent(*bytes, staged.size, staged.sha256);
}

// Removes a file or link put aside, read-only or not; the error when it stays.
std::error_code RemoveAside(platform::FileSystem& files, const std::string& path) {
  const auto attributes = files.GetAttributes(path);
  if (!attributes) return {};
  if (*attributes & platform::kAttrLink) return files.RemoveLink(path);
  if (*attributes & platform::kAttrReadOnly) {
    files.SetAttributes(path, *attributes & ~platform::kAttrReadOnly);
  }
  return files.RemoveFile(path);
}

// "installation" or "removal", as the texts about a journal name its change.
std::string ChangeName(JournalKind kind) {
  return kind == JournalKind::kInstallation ? "installation" : "removal";
}

// The installation's entry in the list of installed programs, where the system keeps one; a
// failure is only a warning: the files are in place and Brontel runs. True when written.
bool WriteEntry(platform::Env& env, const Journal& journal, const TransactionWarn& warn) {
  UninstallEntry entry;
  entry.dest_dir_slash = WithTrailingBackslash(journal.folder);
  entry.estimated_kib = journal.entry->estimated_kib;
  entry.install_date = journal.entry->install_date;
  try {
    if (!env.EditRegistry(platform::RegistryRoot::kLocalMachine)->Writable()) return false;
    WriteUninstallEntry(env, entry);
    return true;
  } catch (const ERegistryException& failure) {
    warn("Brontel could not be added to the list of installed programs: " +
         std::string(failure.what()) + ".");
    return false;
  }
}

// Saves the shortcut to the program under the shortcut's partial name, anew (what a process that
// died left there may be cut short), and flushes it before its rename relies on it.
void SaveShortcut(platform::Env& env, const Journal& journal) {
  platform::FileSystem& files = env.Files();
  const std::string partial = PartialName(journal.shortcut);
  RemovePartialFile(files, partial);
  // The running program may not have started the link object's module; nested starts are
  // counted.
  ShellLinkModuleStart();
  try {
    SaveShellLinkFile(env, StartMenuShortcutInfo(WithTrailingBackslash(journal.folder)), partial);
  } catch (...) {
    ShellLinkModuleStop();
    throw;
  }
  ShellLinkModuleStop();
  std::error_code error;
  const auto handle = files.OpenFile(partial, error);
  if (!handle || !handle->Flush()) {
    throw EInOutError("Cannot write the shortcut " + partial +
                      (error ? ": " + error.message() : std::string()));
  }
}

bool IsShortcutIntoPlace(const Journal& journal, const JournalRename& rename) {
  return !journal.shortcut.empty() && rename.purpose == RenamePurpose::kIntoPlace &&
         EqualsIgnoreCaseAscii(rename.to, journal.shortcut);
}

// Whether `path` names something below `folder_slash`, by its text (every part a plain name:
// path_checks.h) and on disk: no link on the way there (the last part may be one: a removal
// deletes links as links).
bool IsReachableInside(platform::FileSystem& files, const std::string& folder_slash,
                       const std::string& path) {
  if (!IsPlainPathInside(folder_slash, path)) return false;
  for (std::size_t end = path.find('\\', folder_slash.size()); end != std::string::npos;
       end = path.find('\\', end + 1)) {
    if (IsLink(files, path.substr(0, end))) return false;
  }
  return true;
}

// The Start Menu shortcut, its partial name and its names put aside: the only paths outside the
// folder that a journal may rename or delete.
bool IsOurShortcut(platform::Env& env, const std::string& path) {
  const std::string link = StartMenuShortcutPath(env);
  return !link.empty() &&
         (EqualsIgnoreCaseAscii(path, link) || EqualsIgnoreCaseAscii(path, PartialName(link)) ||
          IsAsideNameOf(path, link, kGoneSuffix) || IsAsideNameOf(path, link, kOldSuffix));
}

// A journal is input from disk, and the folder may be one that others can write to: it may only
// steer renames and deletions below its own folder (and of the shortcut), and the removal of
// empty folders there or above it.
bool StaysInItsFolder(platform::Env& env, const Journal& journal) {
  platform::FileSystem& files = env.Files();
  const std::string folder_slash = WithTrailingBackslash(journal.folder);
  const auto file_ok = [&](const std::string& path) {
    return IsReachableInside(files, folder_slash, path) || IsOurShortcut(env, path);
  };
  const auto folder_ok = [&](const std::string& path) {
    return EqualsIgnoreCaseAscii(WithTrailingBackslash(path), folder_slash) ||
           IsReachableInside(files, folder_slash, path);
  };
  const auto above_ok = [&](const std::string& path) {
    return folder_ok(path) || IsFolderOrAbove(journal.folder, path);
  };
  const bool shortcut_ok = journal.shortcut.empty() ||
                           EqualsIgnoreCaseAscii(journal.shortcut, StartMenuShortcutPath(env));
  return shortcut_ok &&
         std::all_of(journal.staged.begin(), journal.staged.end(),
                     [&](const JournalStagedFile& staged) { return file_ok(staged.path); }) &&
         std::all_of(journal.renames.begin(), journal.renames.end(),
                     [&](const JournalRename& rename) {
                       return file_ok(rename.from) && file_ok(rename.to);
                     }) &&
         std::all_of(journal.deletes.begin(), journal.deletes.end(), file_ok) &&
         std::all_of(journal.remove_folders.begin(), journal.remove_folders.end(), folder_ok) &&
         std::all_of(journal.made.begin(), journal.made.end(), above_ok);
}

}  // namespace

// A rename between two folders of which a power cut kept only the target's list: the file has
// both names. Its bytes at both tell it (dropping either name then loses nothing), unless a later
// rename has put another file at the old name already (its source is gone): a re-installation
// of the same version puts the same bytes there.
bool HalfDone(platform::FileSystem& files, const Journal& journal, std::size_t index) {
  const JournalRename& rename = journal.renames[index];
  if (EqualsIgnoreCaseAscii(FolderPart(rename.from), FolderPart(rename.to)) ||
      !FileExists(files, rename.from) || !FileExists(files, rename.to) ||
      IsLink(files, rename.from) || IsLink(files, rename.to)) {
    return false;
  }
  for (std::size_t later = index + 1; later < journal.renames.size(); ++later) {
    const JournalRename& next = journal.renames[later];
    if (EqualsIgnoreCaseAscii(next.to, rename.from) && !Exists(files, next.from)) return false;
  }
  const std::optional<std::string> from = ReadWholeFile(files, rename.from);
  return from && from == ReadWholeFile(files, rename.to);
}

std::size_t FirstPendingRename(platform::FileSystem& files, const Journal& journal) {
  for (std::size_t i = 0; i < journal.renames.size(); ++i) {
    const JournalRename& rename = journal.renames[i];
    const bool source_ready = Exists(files, rename.from) || IsShortcutIntoPlace(journal, rename);
    if (source_ready && (!Exists(files, rename.to) || HalfDone(files, journal, i))) return i;
  }
  return journal.renames.size();
}

bool StagedFilesWhole(platform::FileSystem& files, const Journal& journal) {
  return std::all_of(
      journal.staged.begin(), journal.staged.end(), [&](const JournalStagedFile& staged) {
        if (HoldsStaged(files, staged.path, staged)) return true;
        return std::any_of(
            journal.renames.begin(), journal.renames.end(), [&](const JournalRename& rename) {
              return rename.from == staged.path && HoldsStaged(files, rename.to, staged);
            });
      });
}

std::unique_ptr<platform::FolderHold> HoldFolder(platform::FileSystem& files,
                                                 const std::string& folder) {
  std::error_code error;
  std::unique_ptr<platform::FolderHold> hold = files.Confine(folder, error);
  if (!hold) {
    throw EInOutError("Cannot work in " + WithoutTrailingBackslash(folder) + ": " +
                      ErrorText(error));
  }
  return hold;
}

std::error_code CommitChange(platform::Env& env, Journal& journal, const RenameRetry& retry,
                             platform::FolderHold* hold) {
  platform::FileSystem& files = env.Files();
  if (journal.shortcut_unplanned) {
    journal.shortcut_unplanned = false;
    // Without a folder for it, no shortcut of ours can be made; the rest goes on.
    if (const std::string link = StartMenuShortcutPath(env); !link.empty()) {
      const bool link_exists = Exists(files, link);
      PlanShortcut(journal, link, link_exists,
                   link_exists ? FreeAsideName(files, link, kOldSuffix) : std::string());
    }
  }
  // The folders the renames need (Backup, and its own below it), made after the journal names
  // them, so that taking back removes them again.
  for (const std::string& folder : journal.made) {
    if (DirectoryExists(files, folder)) continue;
    if (const std::error_code error = files.CreateDir(folder)) return error;
    // Held right away, so that it cannot be swapped for a link before the renames into it.
    if (hold != nullptr && IsPlainPathInside(WithTrailingBackslash(journal.folder), folder)) {
      if (const std::error_code error = hold->Add(folder)) return error;
    }
  }
  for (std::size_t i = FirstPendingRename(files, journal); i < journal.renames.size(); ++i) {
    const JournalRename& rename = journal.renames[i];
    if (IsShortcutIntoPlace(journal, rename)) SaveShortcut(env, journal);
    const bool half_done = HalfDone(files, journal, i);
    for (;;) {
      const std::error_code error =
          half_done ? files.RemoveFile(rename.from) : files.Rename(rename.from, rename.to);
      if (!error) break;
      if (!retry || !retry(rename.from, error)) return error;
    }
  }
  // The new names on the device before the journal says they are done: each folder once, those
  // that renames from another folder lead into first. A power cut between two flushes then
  // leaves a file moved into Backup under both names (HalfDone), never under neither.
  std::vector<std::string> folders;
  const auto add = [&](const std::string& path) {
    const std::string folder = WithoutTrailingBackslash(FolderPart(path));
    const bool seen = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
      return EqualsIgnoreCaseAscii(f, folder);
    });
    if (!seen) folders.push_back(folder);
  };
  for (const JournalRename& rename : journal.renames) {
    if (!EqualsIgnoreCaseAscii(FolderPart(rename.from), FolderPart(rename.to))) add(rename.to);
  }
  for (const JournalRename& rename : journal.renames) {
    add(rename.to);
    add(rename.from);
  }
  for (const std::string& folder : folders) {
    if (const std::error_code error = files.FlushFolder(folder)) return error;
  }
  return {};
}

bool TakeBack(platform::FileSystem& files, Journal journal, std::vector<JournalRename>* stuck) {
  const std::string journal_path = JournalPath(journal.folder);
  const bool on_disk = Exists(files, journal_path);
  if (on_disk && journal.phase != JournalPhase::kUndoing) {
    journal.phase = JournalPhase::kUndoing;
    // Should this fail, a later start may still go forward instead: either way the folder ends
    // whole.
    WriteJournal(files, journal);
  }
  bool whole = true;
  const std::size_t pending = FirstPendingRename(files, journal);
  // Half done, the file is back at its old name once the new one goes.
  if (pending < journal.renames.size() && HalfDone(files, journal, pending) &&
      files.RemoveFile(journal.renames[pending].to)) {
    whole = false;
    if (stuck != nullptr) stuck->push_back(journal.renames[pending]);
  }
  for (std::size_t i = pending; i-- > 0;) {
    const JournalRename& rename = journal.renames[i];
    if (!Exists(files, rename.to)) continue;
    if (Exists(files, rename.from)) {
      // Something stands at the old name: both stay as they are.
      if (stuck != nullptr) stuck->push_back(rename);
      continue;
    }
    if (files.Rename(rename.to, rename.from)) {
      whole = false;
      if (stuck != nullptr) stuck->push_back(rename);
    }
  }
  if (!whole) return false;
  for (const JournalStagedFile& staged : journal.staged) RemovePartialFile(files, staged.path);
  if (!journal.shortcut.empty()) RemovePartialFile(files, PartialName(journal.shortcut));
  RemovePartialFile(files, PartialName(journal_path));
  // Each folder stays when anything is in it. Those below the installation folder go while the
  // journal still names them; the folder itself and those above it hold the journal, and go
  // after it (a process that dies in between leaves them empty).
  const std::string folder_slash = WithTrailingBackslash(journal.folder);
  for (auto folder = journal.made.rbegin(); folder != journal.made.rend(); ++folder) {
    if (IsPlainPathInside(folder_slash, *folder)) files.RemoveDir(*folder);
  }
  if (on_disk && files.RemoveFile(journal_path)) return false;
  for (auto folder = journal.made.rbegin(); folder != journal.made.rend(); ++folder) {
    if (!IsPlainPathInside(folder_slash, *folder)) files.RemoveDir(*folder);
  }
  return true;
}

void TakeBackOrRaise(platform::FileSystem& files, const Journal& journal,
                     const std::string& cause) {
  std::vector<JournalRename> stuck;
  if (TakeBack(files, journal, &stuck)) return;
  std::string text = cause.empty() ? std::string() : cause + ". ";
  text += "Brontel could not undo everything it changed in " + journal.folder + ":";
  for (const JournalRename& rename : stuck) {
    text += " " + rename.to + " stays where it is, instead of " + rename.from + ";";
  }
  text += " the journal " + JournalPath(journal.folder) +
          " stays, and the next start of the installer or the uninstaller tries again";
  throw EInOutError(text);
}

void RefuseLeftJournal(platform::FileSystem& files, const std::string& folder) {
  const std::string path = JournalPath(folder);
  if (!Exists(files, path)) return;
  throw EInOutError("An interrupted change of Brontel in " + WithoutTrailingBackslash(folder) +
                    " can be neither finished nor undone, and its journal " + path +
                    " stays; nothing was changed. Remove the journal and start again");
}

EntryChange FinishForward(platform::Env& env, Journal journal, const TransactionWarn& warn) {
  platform::FileSystem& files = env.Files();
  if (journal.phase != JournalPhase::kCommitted) {
    journal.phase = JournalPhase::kCommitted;
    // Without it a later start could take a deleted file for a rename not yet done, or a file
    // the user changed since for a staged file that was damaged, and take back a change that is
    // complete: from here on the change only goes forward.
    if (const std::error_code error = WriteJournal(files, journal)) {
      warn("The journal " + JournalPath(journal.folder) + " cannot say that the change is " +
           "complete (" + error.message() + "); the next start of the installer or the " +
           "uninstaller finishes it.");
      return EntryChange::kNone;
    }
  }
  EntryChange entry =
      journal.entry && WriteEntry(env, journal, warn) ? EntryChange::kWritten : EntryChange::kNone;
  bool all_deleted = true;
  for (const std::string& path : journal.deletes) {
    const bool link = IsLink(files, path);
    if (const std::error_code error = RemoveAside(files, path)) {
      if (link) {
        // A link of the user's that the removal could not take: it stays, as a folder the
        // user made would, and is not tried again.
        warn(RemoveRefusal(path, error) + " It stays.");
        continue;
      }
      all_deleted = false;
      warn(RemoveRefusal(path, error) +
           " The next run of the installer or the uninstaller tries again.");
    }
  }
  for (const std::string& folder : journal.remove_folders) files.RemoveDir(folder);
  if (journal.drop_entry && UninstallEntryNamesFolder(env, WithTrailingBackslash(journal.folder))) {
    try {
      DeleteUninstallEntry(env);
      entry = EntryChange::kRemoved;
    } catch (const ERegistryException& failure) {
      warn("Brontel could not be removed from the list of installed programs: " +
           std::string(failure.what()) + ".");
    }
  }
  // While a file put aside is left, the journal stays for the next start to delete it.
  if (all_deleted) files.RemoveFile(JournalPath(journal.folder));
  return entry;
}

std::optional<Recovery> RecoverInterruptedChange(platform::Env& env, const std::string& folder,
                                                 const TransactionWarn& warn) {
  platform::FileSystem& files = env.Files();
  const std::string folder_slash = WithTrailingBackslash(folder);
  // A journal that was never put in place: no rename had started.
  RemovePartialFile(files, PartialName(folder_slash + kJournalName));
  Journal journal;
  switch (ReadJournal(files, folder_slash, journal)) {
    case JournalState::kMissing:
      return std::nullopt;
    case JournalState::kDamaged:
      warn("The journal " + folder_slash + kJournalName +
           " cannot be read; it is removed, and the folder is left as it is.");
      RemovePartialFile(files, folder_slash + kJournalName);
      return std::nullopt;
    case JournalState::kFound:
      break;
  }
  // The journal speaks of the folder it lies in, whatever it says.
  SpellAsFound(files, folder_slash, journal);
  journal.folder = WithoutTrailingBackslash(folder_slash);
  if (!StaysInItsFolder(env, journal)) {
    // Not ours to carry out, nor to delete: it may be the evidence of what someone tried.
    throw EInOutError("The journal " + folder_slash + kJournalName +
                      " names something outside its folder. Brontel leaves it untouched; remove "
                      "it and start again.");
  }
  const std::unique_ptr<platform::FolderHold> hold = HoldFolder(files, journal.folder);
  Recovery recovery;
  recovery.kind = journal.kind;
  bool forward = journal.phase == JournalPhase::kCommitted;
  if (journal.phase == JournalPhase::kCommitting && StagedFilesWhole(files, journal)) {
    try {
      forward = !CommitChange(env, journal, nullptr, hold.get());
    } catch (const std::exception& failure) {
      warn("The interrupted " + ChangeName(journal.kind) + " of Brontel in " + journal.folder +
           " could not be finished: " + failure.what() + ".");
    }
  }
  if (forward) {
    FinishForward(env, journal, warn);
    recovery.finished = true;
    recovery.text = "Finished an interrupted " + ChangeName(journal.kind) + " of Brontel in " +
                    journal.folder + ".";
    return recovery;
  }
  if (!TakeBack(files, journal)) {
    throw EInOutError("An interrupted " + ChangeName(journal.kind) + " of Brontel in " +
                      journal.folder + " can be neither finished nor undone; its journal " +
                      JournalPath(journal.folder) + " stays.");
  }
  recovery.text =
      "Undid an interrupted " + ChangeName(journal.kind) + " of Brontel in " + journal.folder + ".";
  return recovery;
}

}  // namespace brontel
