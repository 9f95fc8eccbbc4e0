// Removing Brontel from one installation folder, apart from any window: what the installation
// put there and nothing the user made, unless the user says so.
#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/env.h"

namespace brontel {

// What an uninstallation asks, and tells, whoever watches it. Calls come on the calling thread.
class UninstallObserver {
 public:
  virtual ~UninstallObserver() = default;

  // `kept` (full paths, in the folder's order; a folder stands for everything below it) were
  // changed or added since the installation and would stay: true removes them as well.
  virtual bool AskRemoveKept(const std::vector<std::string>& kept) = 0;
  // The file at `path` cannot be removed, for the reason `error`: true to try again, false to
  // give up, which cancels the removal. May raise instead, which fails it.
  virtual bool AskRetryRemove(const std::string& path, std::error_code error) = 0;
  // One line of what the uninstallation did, for a log.
  virtual void Note(const std::string& line) { (void)line; }
  // Something the user should know that does not stop the removal (a whole sentence).
  virtual void Warn(const std::string& text) { Note("Warning: " + text); }
};

struct UninstallPlan {
  // The installation folder, a full path: the uninstaller's own folder.
  std::string folder;
  // Whether what the user changed or added goes too; unset: the observer is asked.
  std::optional<bool> RemoveKept;
};

enum class UninstallOutcome {
  kRemoved,
  // A file that could not be removed was given up: with nothing removed when the check before
  // the first removal found it, else with the files before it removed.
  kCancelled,
};

class Uninstallation {
 public:
  // `env` and `observer` must outlive this object.
  Uninstallation(platform::Env& env, UninstallPlan plan, UninstallObserver& observer);

  // Removes, on the calling thread:
  //  1. surveys the folder: each payload file that is byte for byte the one this program
  //     carries, the partial files (".~partial") of the payload's and the uninstaller's names
  //     here and in Backup; everything else in the folder is kept unless the plan or
  //     AskRemoveKept says otherwise (a changed site database, Backup, the user's own files);
  //  2. checks that every file to go can go, asking AskRetryRemove about each that cannot;
  //     nothing is removed before all can be;
  //  3. removes those files, the emptied folders below, the user's Start Menu shortcut when it
  //     leads to this folder's BRONTEL.EXE (letter case aside), and the entry in the list of
  //     installed programs when it names this folder (a failure there is only a Warn);
  //  4. last, hands the uninstaller's own file (the running program, when it lies in the
  //     folder) and the folder, if it is then empty, to Process::RemoveAfterExit; otherwise
  //     removes the folder when empty.
  // Raises, with nothing removed, what reading the payload raises (a damaged program); later
  // EInOutError when a removal fails for good, and what AskRetryRemove raises.
  UninstallOutcome Run();

  // What stays in the folder (full paths), known once Run has surveyed it.
  const std::vector<std::string>& Kept() const { return kept_; }

 private:
  // Every one of `paths` can be removed now; false when the user gave one up.
  bool AllRemovable(const std::vector<std::string>& paths);
  // Removes the file at `path`, read-only or not, asking while it fails; false when given up.
  bool RemoveOne(const std::string& path);
  // The shortcut file when it leads to this folder's program, else "".
  std::string OurShortcut();
  // Adds every file below the folder `path` to the files to remove, and the folder with those
  // below it, deepest first, to the folders to remove.
  void AddTree(const std::string& path);

  platform::Env& env_;
  platform::FileSystem& files_;
  UninstallPlan plan_;
  UninstallObserver& observer_;
  std::string folder_slash_;
  std::vector<std::string> files_to_remove_;
  std::vector<std::string> folders_to_remove_;
  std::vector<std::string> kept_;
};

}  // namespace brontel
