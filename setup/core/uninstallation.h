// Removing Brontel from one installation folder, apart from any window: what the installation
// put there and nothing the user made, unless the user says so.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/env.h"
#include "setup/core/install_record.h"
#include "setup/core/journal.h"

namespace brontel {

// What the uninstaller may remove only when the user says so: files an installation wrote that
// have changed since (or have been replaced by a link), and a Backup folder an installation made.
struct RemovalOffer {
  std::vector<std::string> changed;  // full paths, in the order of the record
  std::string backup;                // full path of Backup; empty when it is not offered
  bool empty() const { return changed.empty() && backup.empty(); }
};

// What an uninstallation asks, and tells, whoever watches it. Calls come on the calling thread.
class UninstallObserver {
 public:
  virtual ~UninstallObserver() = default;

  // `offer` would stay: true removes it as well (a folder with everything below it, a link as
  // the link alone).
  virtual bool AskRemoveKept(const RemovalOffer& offer) = 0;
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
  // Whether what is offered (RemovalOffer) goes too; unset: the observer is asked.
  std::optional<bool> remove_kept;
};

enum class UninstallOutcome {
  kRemoved,
  // A file that could not be removed was given up: nothing was removed.
  kCancelled,
  // The folder holds neither a record nor a payload file as this program carries it: nothing
  // was touched.
  kNotInstalled,
};

class Uninstallation {
 public:
  // `env` and `observer` must outlive this object.
  Uninstallation(platform::Env& env, UninstallPlan plan, UninstallObserver& observer);

  // Whether the folder holds an installation: a record (install_record.h), or, from before
  // records, a payload file byte for byte as this program carries it. Raises what reading the
  // payload raises.
  bool Installed();

  // Removes, on the calling thread, holding the folder's lock (folder_guard.h) until the folder
  // itself is to go, in phases, each a function of its own below:
  //  1. Survey: with a record, each recorded file that is byte for byte as written (size and
  //     SHA-256) is to go; a recorded file that changed, or became a link, and a Backup that an
  //     installation made are offered. Without one (an installation from before records): each
  //     payload file that is byte for byte the one this program carries is to go, and nothing
  //     is offered. Always: the partial files (".~partial") of the payload's, the record's and
  //     the uninstaller's names, here and in a Backup that is a folder, and the uninstaller.
  //     Nothing else is ever removed or offered: it is not Brontel's. A link is never looked
  //     into: it goes as the link, when it goes;
  //  2. Ask: what is offered goes too when the plan or AskRemoveKept says so (a folder with
  //     everything below it, a link as the link alone);
  //  3. Check: every file to go can go, asking AskRetryRemove about each that cannot (in use,
  //     or a folder in its place, whatever its read-only bit); nothing is removed before all
  //     can be;
  //  4. Commit, all or nothing (transaction.h): renames each of those files and links, the
  //     user's Start Menu shortcut when it leads to this folder's BRONTEL.EXE (letter case
  //     aside), and the record to "<name>.~gone", under a journal (journal.h); a rename refused
  //     and given up (AskRetryRemove false) renames everything back. Then deletes them, the
  //     folders below that were offered and chosen, and the entry in the list of installed
  //     programs when it names this folder (a failure there is only a Warn), and the journal;
  //  5. Remove folders: with the lock let go, hands the uninstaller's own file (the running
  //     program, when it lies in the folder), the folder and the folders above it that an
  //     installation made to Process::RemoveAfterExit, or removes those folders; the folder
  //     goes only when it is then empty and an installation made it (or, without a record,
  //     whenever it is empty), and each one above once the one below it has gone and nothing
  //     else is in it.
  // Returns kNotInstalled, with nothing touched, when Installed() is false, and kCancelled with
  // nothing removed when a file was given up. Raises, with nothing removed, what reading the
  // payload raises (a damaged program), EInOutError when the journal cannot be written, and
  // what AskRetryRemove raises; EFolderInUse, before anything, when another run holds the
  // folder's lock.
  UninstallOutcome Run();

  // What was offered and stays (full paths), known once Run has surveyed the folder.
  const std::vector<std::string>& Kept() const { return kept_; }
  // Whether the folder holds anything no installation wrote, which keeps the folder; known once
  // Run has surveyed it.
  bool HoldsOthers() const { return holds_others_; }

 private:
  // What the survey found, for the phases after it.
  struct RemovalSurvey {
    InstallRecord record;
    RecordState record_state = RecordState::kMissing;
    RemovalOffer offer;
    std::vector<std::string> brontel_names;  // the names in the folder that are Brontel's
  };

  // 1. Fills the lists to remove and returns what else the survey found; nullopt, with nothing
  // touched, when the folder holds no installation. Raises what reading the payload raises, and
  // EInOutError when a Backup that is a folder cannot be held with `hold`.
  std::optional<RemovalSurvey> Survey(platform::FolderHold& hold);
  // Adds the partial files of `names` (relative), here and in a Backup that is a folder, which
  // `hold` then holds.
  void AddPartialFiles(const std::vector<std::string>& names, RemovalSurvey& survey,
                       platform::FolderHold& hold);
  // Adds each recorded file as written to the files to remove, and offers the changed ones and
  // a Backup an installation made.
  void SurveyRecordedFiles(RemovalSurvey& survey);
  // 2. Adds what `offer` holds to what goes, or to Kept(), as the plan or the user says.
  void Ask(const RemovalOffer& offer);
  // Whether the folder holds a name not in `brontel_names`, nor the running uninstaller.
  bool FolderHoldsOthers(const std::vector<std::string>& brontel_names);
  // 3. Finds the shortcut that goes; false when the user gave up a file that cannot go.
  bool Check();
  // Every one of `paths` can be removed now; false when the user gave one up.
  bool AllRemovable(const std::vector<std::string>& paths);
  // The shortcut file when it leads to this folder's program, else "".
  std::string OurShortcut();
  // 4. The journal that puts aside everything that goes, the record too when `record_state`
  // says one is there.
  Journal PlanRemoval(RecordState record_state);
  // Writes `journal` and carries it out; false, with everything put back, when a rename was
  // given up. Raises EInOutError when the journal cannot be written or a rename failed (put
  // back by then), and what AskRetryRemove raises.
  bool Commit(Journal& journal, platform::FolderHold& hold);
  // 5. Removes the folder and those above it that an installation made (`record`, or without
  // one the folder alone), the running uninstaller last.
  void RemoveFolders(const RemovalSurvey& survey);
  // Adds every file below the folder `path` to the files to remove, every link to the links to
  // remove (never looking into one), and the folder with those below it, deepest first, to the
  // folders to remove.
  void AddTree(const std::string& path);
  // Adds `path` to the files or the links to remove, when it is one.
  void AddIfPresent(const std::string& path);

  platform::Env& env_;
  platform::FileSystem& files_;
  UninstallPlan plan_;
  UninstallObserver& observer_;
  std::string dest_dir_slash_;
  std::string self_;          // the running uninstaller
  bool self_inside_ = false;  // ... lies in the folder
  std::string shortcut_;      // the Start Menu shortcut that goes; empty when none does
  std::vector<std::string> files_to_remove_;
  std::vector<std::string> links_to_remove_;
  std::vector<std::string> folders_to_remove_;
  std::vector<std::string> kept_;
  bool holds_others_ = false;
};

}  // namespace brontel
