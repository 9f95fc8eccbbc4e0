/*
 * Guards one installation folder with the platform folder lock, whose handle lock_ is the guard's
 * only state: held() is its being set, Release drops it. Take asks LockFolder once and sorts the
 * outcome into held, no folder, in use or refused. MakeAndTake creates the missing folders
 * outermost first, then takes the lock, undoing only what it created when a step fails.
 * RecoverUnderLock looks for a journal without the lock, then takes it, reads which made folders a
 * take-back may remove, runs the recovery and, after a take-back, releases the lock to remove
 * them.
 */
#include "setup/core/folder_guard.h"

#include <algorithm>
#include <utility>

#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "base/error_text.h"
#include "base/strings.h"
#include "setup/core/file_io.h"
#include "setup/core/journal.h"
#include "setup/core/journal_folder.h"
#include "setup/core/lock_texts.h"
#include "setup/core/path_checks.h"
#include "setup/core/paths.h"

namespace brontel {

FolderGuard::FolderGuard(platform::FileSystem& files, std::string folder)
    : files_(files), folder_(WithoutTrailingBackslash(std::move(folder))) {}

bool FolderGuard::Take() {
  if (held()) return true;
  std::error_code error;
  lock_ = files_.LockFolder(folder_, error);
  if (lock_ != nullptr) return true;
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
    return false;
  }
  if (error == std::errc::device_or_resource_busy) throw EFolderInUse(FolderInUseText(folder_));
  throw EInOutError("Cannot lock the folder " + folder_ + ": " + ErrorText(error));
}

void FolderGuard::MakeAndTake(std::vector<std::string>& made) {
  if (held()) return;
  std::vector<std::string> missing;
  for (std::string dir = folder_; dir.size() > 3 && !DirectoryExists(files_, dir);
       dir = WithoutTrailingBackslash(FolderPart(dir))) {
    missing.push_back(dir);
  }
  std::vector<std::string> made_here;
  const auto remove_made_here = [&] {
    for (auto dir = made_here.rbegin(); dir != made_here.rend(); ++dir) files_.RemoveDir(*dir);
  };
  // Reversed, so each folder is made only after the one that holds it.
  for (auto dir = missing.rbegin(); dir != missing.rend(); ++dir) {
    const std::error_code error = files_.CreateDir(*dir);
    // Made by another run meanwhile: the lock tells whose turn it is.
    if (error == std::errc::file_exists && DirectoryExists(files_, *dir)) continue;
    if (error) {
      remove_made_here();
      throw EInOutError("Cannot create the folder " + *dir + ": " + ErrorText(error));
    }
    made_here.push_back(*dir);
    // made is shared across calls, so a folder is recorded once, letter case aside.
    const bool known = std::any_of(made.begin(), made.end(), [&](const std::string& earlier) {
      return EqualsIgnoreCaseAscii(earlier, *dir);
    });
    if (!known) made.push_back(*dir);
  }
  bool taken = false;
  try {
    taken = Take();
  } catch (const EInOutError&) {
    remove_made_here();
    throw;
  }
  // False means the folder just made is gone again; the folders made here are removed and the
  // failure reported as a missing folder.
  if (!taken) {
    remove_made_here();
    throw EInOutError("Cannot lock the folder " + folder_ + ": " +
                      ErrorText(std::make_error_code(std::errc::no_such_file_or_directory)));
  }
}

void FolderGuard::Release() { lock_.reset(); }

void FolderGuard::ReleaseAndRemoveEmpty(const std::vector<std::string>& folders) {
  Release();
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    files_.RemoveDir(*folder);  // stays when anything is in it
  }
}

std::optional<Recovery> RecoverUnderLock(platform::Env& env, FolderGuard& guard,
                                         const TransactionWarn& warn) {
  platform::FileSystem& files = env.Files();
  const std::string journal_path = JournalPath(guard.folder());
  // Looked at without the lock, which only reads: a folder without a journal needs none.
  if (!files.GetAttributes(journal_path) && !files.GetAttributes(PartialName(journal_path))) {
    return std::nullopt;
  }
  if (!guard.Take()) return std::nullopt;
  // The folders that a take-back removes, of which the lock keeps the folder itself and those
  // above it; read here, as the recovery reads them, and only ever those.
  std::vector<std::string> made;
  Journal journal;
  const std::string folder_slash = WithTrailingBackslash(guard.folder());
  // Any other outcome leaves made empty, so a take-back then removes no folder here.
  if (ReadJournal(files, folder_slash, journal) == JournalState::kFound) {
    SpellAsFound(files, folder_slash, journal);
    for (const std::string& folder : journal.made) {
      if (IsFolderOrAbove(guard.folder(), folder)) made.push_back(folder);
    }
  }
  std::optional<Recovery> recovery = RecoverInterruptedChange(env, guard.folder(), warn);
  // A finished recovery keeps the lock for the caller's own change; after a take-back it goes,
  // since the folder can be removed only without it.
  if (recovery && !recovery->finished) guard.ReleaseAndRemoveEmpty(made);
  return recovery;
}

}  // namespace brontel
