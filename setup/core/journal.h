// The journal of one change to an installation folder that must happen whole or not at all: an
// installation putting its staged files in place, or a removal putting the chosen files aside.
// It is written, whole, before the first rename, and goes when the change has ended; a journal
// found later means a process died in between, and names everything needed to end the change
// one way or the other (setup/core/transaction.h).
//
// It lies in the installation folder as kJournalName, UTF-8 text, one item a line, lines ending
// in "\n", paths full:
//
//   Brontel setup journal 1
//   installation                  (or "removal")
//   folder C:\Program Files\Brontel
//   undo                          (the change is being taken back)
//   committed                     (every rename is done; only the deletions are left)
//   made C:\Program Files\Brontel\Backup
//   new 5120 <64 small hex digits> C:\Program Files\Brontel\Brontel.exe.~partial
//   rename C:\...\Brontel.exe<TAB>C:\...\Backup\Brontel.exe
//   rename C:\...\Brontel.exe.~partial<TAB>C:\...\Brontel.exe
//   shortcut
//   entry 465 20231114
//   delete C:\...\Uninstall.exe.~old
//   rmdir C:\...\Backup\old
//   drop-entry
//
// A tab cannot be part of a Windows file name, so it parts the two paths of a rename.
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

struct JournalRename {
  std::string from;
  std::string to;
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
  // Set once the change is being taken back: whatever happens next, it is taken back.
  bool undo = false;
  // Set once every rename is done, before anything put aside is deleted: from then on a rename
  // no longer shows whether it is done (its target may be deleted), and the change only goes
  // forward.
  bool committed = false;
  // Folders the change made (outermost first): removed, when empty, if it is taken back.
  std::vector<std::string> made;
  std::vector<JournalStagedFile> staged;
  // In order. No rename's target is the source of a later one, so that a rename that is done
  // stays visible as done: its source is gone and its target there.
  std::vector<JournalRename> renames;
  // What going forward does after the last rename, in this order.
  bool shortcut = false;                    // the Start Menu shortcut to the program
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

// The journal's path for the folder `folder` (with or without its trailing "\").
std::string JournalPath(const std::string& folder);

// Calls `visit` once with each path `journal` holds, which it may change in place: the folder,
// the folders made, the staged files, both sides of each rename, the deletions and the folders
// to remove.
void ForEachPath(Journal& journal, const std::function<void(std::string& path)>& visit);

}  // namespace brontel
