// Carrying out a journal (setup/core/journal.h): its renames, taking them back, the steps after
// them, and ending at a later start a change that a process left in the middle.
//
// A rename is done when its source is gone and its target there. The renames are done in order,
// so the first one whose source is there and whose target is not is where the change stands.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/env.h"
#include "setup/core/journal.h"

namespace brontel {

// Asked when the file at `path` cannot be renamed for `error`: true to try again.
using RenameRetry = std::function<bool(const std::string& path, std::error_code error)>;
// Told what the user should know, as a whole sentence.
using TransactionWarn = std::function<void(const std::string& text)>;

// The index of the first rename not yet done (see above); renames.size() when all are. The
// rename that puts the shortcut in place is not done while its target is missing: its source is
// saved only just before it.
std::size_t FirstPendingRename(platform::FileSystem& files, const Journal& journal);

// Whether every staged file still holds what the journal says, at its own path or where its
// rename has put it.
bool StagedFilesWhole(platform::FileSystem& files, const Journal& journal);

// Carries a change forward up to its commitment, the same way in a live run and at a later
// start: plans the shortcut of a first-form journal, makes the folders of `made` that are
// missing, does the renames from FirstPendingRename on, in order (saving the shortcut under its
// partial name, anew, just before its rename), asking `retry` (may be empty: no retry) about
// each that fails, and flushes every folder they changed; FinishForward then marks it committed.
// Returns the error that stopped it (a rename given up, a folder, a flush): the change is then
// the caller's to take back. What saving the shortcut raises (EShellOleError,
// ERegistryException, EInOutError) and what `retry` raises pass through, likewise.
// `hold` (may be null) is the hold of the installation folder: each folder the change makes is
// added to it as soon as it is made.
std::error_code CommitChange(platform::Env& env, Journal& journal, const RenameRetry& retry,
                             platform::FolderHold* hold = nullptr);

// Holds `folder` (platform::FileSystem::Confine) for the run that changes it: nothing planted
// among its folders can lead a later call elsewhere. Raises EInOutError, naming the folder and
// the reason, when it cannot be held (a link on its path, among others).
std::unique_ptr<platform::FolderHold> HoldFolder(platform::FileSystem& files,
                                                 const std::string& folder);

// Takes the change back: writes the journal in kUndoing (when one is on disk), renames back the
// renames that are done, last first, removes the staged files and the shortcut's partial file,
// then each folder of `made` that is empty (innermost first), then the journal. A rename back
// never replaces a file. Returns false when something could not be taken back: the journal then
// stays for the next start. `stuck` (when given) receives each rename that stays done, a failed
// one or one whose old name something else holds now.
bool TakeBack(platform::FileSystem& files, Journal journal,
              std::vector<JournalRename>* stuck = nullptr);

// Takes a change of a live run back (TakeBack) and raises EInOutError when that fails, saying
// which files stay where and that the journal stays: the folder is then not as it was, and the
// run must not end as if nothing had changed. `cause`, when not empty, is what ended the run.
void TakeBackOrRaise(platform::FileSystem& files, const Journal& journal, const std::string& cause);

// Raises EInOutError when a journal lies in `folder`: one that the start could neither finish nor
// undo, which a new change must not write over. Says so, naming it.
void RefuseLeftJournal(platform::FileSystem& files, const std::string& folder);

// The steps after the commitment, which never undo it: writes the journal in kCommitted if it is
// not yet (should that fail, `warn` is told, nothing more is done and a later start ends the
// change), writes the entry of an installation, deletes the files put aside, removes the folders
// to go (each when empty), the entry when `drop_entry` and it names the folder, then the journal.
// Failures are passed over: the change itself is complete. A file put aside that cannot be
// deleted keeps the journal, for a later start to try again; a link that cannot be deleted stays
// for good. `warn` is told of each, and of an entry that cannot be written or removed. Returns
// what became of the entry.
enum class EntryChange { kNone, kWritten, kRemoved };
EntryChange FinishForward(platform::Env& env, Journal journal, const TransactionWarn& warn);

// What a start found and did with a journal in a folder.
struct Recovery {
  JournalKind kind = JournalKind::kInstallation;
  bool finished = false;  // gone forward; else taken back
  std::string text;       // for a box or the log: "Finished an interrupted installation ..."
};

// Ends a change that a process left in `folder`: nothing (nullopt) without a journal. Goes
// forward (CommitChange, FinishForward) when the journal is in kCommitted, or in kCommitting with
// every staged file whole, and takes it back otherwise or when going forward stops before the
// commitment (`warn` told why, when a step raised). A journal that cannot be read is taken as no
// change at all and removed (it is only written whole), `warn` told. Raises EInOutError when the
// change can be neither finished nor taken back, and, leaving the journal untouched, when it names
// anything but plain names in its folder (path_checks.h), the Start Menu shortcut, or a folder
// above the folder that an installation made, or a path through a link.
std::optional<Recovery> RecoverInterruptedChange(platform::Env& env, const std::string& folder,
                                                 const TransactionWarn& warn);

}  // namespace brontel
