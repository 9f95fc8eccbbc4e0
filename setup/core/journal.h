// The journal of one change to an installation folder that must happen whole or not at all: an
// installation putting its staged files in place, or a removal putting the chosen files aside.
// It is written, whole, before the first rename, and goes when the change has ended; a journal
// found later means a process died in between, and names everything needed to end the change
// one way or the other (setup/core/transaction.h).
//
// It lies in the installation folder as kJournalName, UTF-8 text, one item a line, lines ending
// in "\n", paths full:
//
//   Brontel setup journal 2
//   installation                  (or "removal")
//   folder C:\Program Files\Brontel
//   phase committing              (or "committed", "undoing")
//   made C:\Program Files\Brontel\Backup
//   new 5120 <64 small hex digits> C:\Program Files\Brontel\Brontel.exe.~partial
//   into-backup C:\...\Brontel.exe<TAB>C:\...\Backup\Brontel.exe
//   aside C:\...\Uninstall.exe<TAB>C:\...\Uninstall.exe.~old
//   into-place C:\...\Brontel.exe.~partial<TAB>C:\...\Brontel.exe
//   going C:\...\readme.txt<TAB>C:\...\readme.txt.~gone
//   shortcut C:\...\Programs\Brontel.lnk
//   entry 465 20231114
//   delete C:\...\Uninstall.exe.~old
//   rmdir C:\...\Backup\old
//   drop-entry
//
// A tab cannot be part of a Windows file name, so it parts the two paths of a rename. The
// journals of the first form ("... journal 1") still read: flags "undo" and "committed" for the
// phase, "rename" lines whose purpose their names show, and a bare "shortcut" whose steps were
// not yet written down.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace brontel {

inline constexpr char kJournalName[] = "install.jnl";

enum class JournalKind { kInstallation, kRemoval };

// Where a change stands. A journal is written in kCommitting; from kCommitted on the change only
// goes forward, from kUndoing on only back.
enum class JournalPhase { kCommitting, kCommitted, kUndoing };

// What a rename is for, which says what a done rename means to the user and what its target
// becomes once the change is committed.
enum class RenamePurpose {
  kIntoBackup,  // an old file, or an earlier backup, into Backup; it stays
  kAside,       // an old file to a free ".~old" name, deleted once committed
  kIntoPlace,   // a staged file to its name
  kGoing,       // a file a removal takes, to a free ".~gone" name, deleted once committed
};

struct JournalRename {
  std::string from;
  std::string to;
  RenamePurpose purpose = RenamePurpose::kIntoPlace;
};

// A file written whole before the renames; the change can go forward only while it is still
// there, or where its rename put it, with this content.
struct JournalStagedFile {
  std::string path;
  std::int64_t size = 0;
  std::string sha256;
};

struct JournalEntryValues {
  std::uint32_t estimated_kib = 0;
  std::string install_date;  // yyyymmdd
};

struct Journal {
  JournalKind kind = JournalKind::kInstallation;
  std::string folder;  // the installation folder, without a trailing "\"
  // kCommitted once every rename is done, before anything put aside is deleted: from then on a
  // rename no longer shows whether it is done (its target may be deleted). kUndoing once the
  // change is being taken back: whatever happens next, it is taken back.
  JournalPhase phase = JournalPhase::kCommitting;
  // Folders the change made (outermost first): removed, when empty, if it is taken back.
  std::vector<std::string> made;
  std::vector<JournalStagedFile> staged;
  // In order. No rename's target is the source of a later one, so that a rename that is done
  // stays visible as done: its source is gone and its target there.
  std::vector<JournalRename> renames;
  // The Start Menu shortcut to the program, when the change makes one: saved under its partial
  // name just before the kIntoPlace rename that puts it in place (the program it leads to is in
  // place by then), its old link put aside before that like any old file.
  std::string shortcut;
  // A journal of the first form asks for the shortcut without naming its steps: going forward
  // plans them (PlanShortcut) before the first rename.
  bool shortcut_unplanned = false;
  // What going forward does once committed, in this order.
  std::optional<JournalEntryValues> entry;  // the entry in the list of installed programs
  std::vector<std::string> deletes;         // files put aside, and links
  std::vector<std::string> remove_folders;  // folders, deepest first, each when empty
  bool drop_entry = false;                  // the entry goes, when it names the folder
};

// The text form described above, and back; nullopt for a text that is not such a journal.
std::string FormatJournal(const Journal& journal);
std::optional<Journal> ParseJournal(std::string_view text);

// The journal in the folder `folder_slash` (ending in "\"): kMissing when there is no file of
// that name, kDamaged when there is one that cannot be read or is no journal.
enum class JournalState { kFound, kMissing, kDamaged };
JournalState ReadJournal(platform::FileSystem& files, const std::string& folder_slash,
                         Journal& journal);

// Writes `journal` into its folder: whole under its partial name, then put in place in one step.
// Returns the error of the step that failed; the partial file is then removed.
std::error_code WriteJournal(platform::FileSystem& files, const Journal& journal);

// Adds to `journal` the steps that put the Start Menu shortcut `link` in place: its old link (when
// `link_exists`) aside to `aside` and deleted once committed, then its partial name into place.
void PlanShortcut(Journal& journal, const std::string& link, bool link_exists,
                  const std::string& aside);

// The journal's path for the folder `folder` (with or without its trailing "\").
std::string JournalPath(const std::string& folder);

// Calls `visit` once with each path `journal` holds, which it may change in place: the folder,
// the folders made, the staged files, both sides of each rename, the deletions and the folders
// to remove.
void ForEachPath(Journal& journal, const std::function<void(std::string& path)>& visit);

}  // namespace brontel
