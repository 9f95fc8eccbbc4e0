/*
 * Turns a Journal into its text form and back, and reads it from or writes it to the installation
 * folder. FormatJournal always writes the second form. ParseJournal takes either header, then
 * passes each later line to ReadLine. ReadLine wants the kind line first, then tries the lines of
 * the header's own form before the lines both forms share, all filling one JournalReading. Any
 * line that no reader takes makes the whole text no journal, so a foreign or damaged file is never
 * half read. ForEachPath lets a caller such as SpellAsFound rewrite every path in place.
 */
#include "setup/core/journal.h"

#include <algorithm>
#include <iterator>

#include "archive/partial_name.h"
#include "setup/core/aside_name.h"
#include "setup/core/file_io.h"
#include "setup/core/line_text.h"
#include "setup/core/paths.h"

namespace brontel {

namespace {

// The header FormatJournal writes; ParseJournal also takes kFirstHeader.
constexpr std::string_view kHeader = "Brontel setup journal 2";
// The first form: flags for the phase, renames without a purpose, a bare shortcut line.
constexpr std::string_view kFirstHeader = "Brontel setup journal 1";
// Larger files are no journals of ours; the bound keeps a stray huge file out of memory.
constexpr std::int64_t kLargestJournal = std::int64_t{1} << 20;

// A full path on a line of its own: not empty, no control characters.
bool IsPath(std::string_view text) {
  // Bytes below 0x20 are refused, so a tab, carriage return or newline cannot hide inside a path;
  // bytes from 0x80 up pass, as UTF-8 text needs.
  return !text.empty() && std::none_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

struct PurposeWord {
  RenamePurpose purpose;
  std::string_view word;
};
// One word per purpose: FormatJournal writes it and FindWord maps it back, so both directions use
// this one table.
constexpr PurposeWord kPurposeWords[] = {
    {RenamePurpose::kIntoBackup, "into-backup"},
    {RenamePurpose::kAside, "aside"},
    {RenamePurpose::kIntoPlace, "into-place"},
    {RenamePurpose::kGoing, "going"},
};

struct PhaseWord {
  JournalPhase phase;
  std::string_view word;
};
constexpr PhaseWord kPhaseWords[] = {
    {JournalPhase::kCommitting, "committing"},
    {JournalPhase::kCommitted, "committed"},
    {JournalPhase::kUndoing, "undoing"},
};

// The row of `rows` (PurposeWord or PhaseWord) whose word is `word`; null when none is.
template <typename Row, std::size_t N>
const Row* FindWord(const Row (&rows)[N], std::string_view word) {
  const Row* found = std::find_if(std::begin(rows), std::end(rows),
                                  [&](const Row& row) { return row.word == word; });
  return found == std::end(rows) ? nullptr : found;
}

// A rename of the first form was for what its names show.
RenamePurpose FirstFormPurpose(const JournalRename& rename) {
  // The partial suffix is tested first, so a staged file's rename counts as into place whatever
  // its target looks like. Example: "a.exe.~partial" to "a.exe" gives kIntoPlace; "a.exe" to a
  // name IsAsideNameOf takes for its kOldSuffix aside gives kAside; a move into Backup matches
  // none and falls to kIntoBackup.
  if (rename.from.ends_with(kPartialSuffix)) return RenamePurpose::kIntoPlace;
  if (IsAsideNameOf(rename.to, rename.from, kGoneSuffix)) return RenamePurpose::kGoing;
  if (IsAsideNameOf(rename.to, rename.from, kOldSuffix)) return RenamePurpose::kAside;
  return RenamePurpose::kIntoBackup;
}

// The rename after `rest`'s word: two paths parted by a tab.
std::optional<JournalRename> ParseRename(std::string_view rest, RenamePurpose purpose) {
  // Only the first tab parts the two paths; a further tab stays in `to`, IsPath then fails, and
  // the line is refused.
  const std::size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  JournalRename rename{std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1)),
                       purpose};
  if (!IsPath(rename.from) || !IsPath(rename.to)) return std::nullopt;
  return rename;
}

}  // namespace

void PlanShortcut(Journal& journal, const std::string& link, bool link_exists,
                  const std::string& aside) {
  journal.shortcut = link;
  // The aside name is also queued for deletion, so the old link goes once the change is committed;
  // the partial link is renamed into place after it.
  if (link_exists) {
    journal.renames.push_back({link, aside, RenamePurpose::kAside});
    journal.deletes.push_back(aside);
  }
  journal.renames.push_back({PartialName(link), link, RenamePurpose::kIntoPlace});
}

std::string JournalPath(const std::string& folder) {
  return WithTrailingBackslash(folder) + kJournalName;
}

std::string FormatJournal(const Journal& journal) {
  std::string text(kHeader);
  text += '\n';
  // The kind line must come straight after the header, as ReadLine demands before any other line.
  text += journal.kind == JournalKind::kInstallation ? "installation\n" : "removal\n";
  text += "folder " + journal.folder + "\n";
  // Every JournalPhase has a row here, so exactly one phase line is written, which ParseJournal
  // requires of the second form.
  for (const PhaseWord& phase : kPhaseWords) {
    if (phase.phase == journal.phase) text += "phase " + std::string(phase.word) + "\n";
  }
  for (const std::string& folder : journal.made) text += "made " + folder + "\n";
  for (const JournalStagedFile& file : journal.staged) {
    text += "new " + std::to_string(file.size) + " " + file.sha256 + " " + file.path + "\n";
  }
  for (const JournalRename& rename : journal.renames) {
    for (const PurposeWord& purpose : kPurposeWords) {
      if (purpose.purpose == rename.purpose) text += std::string(purpose.word) + " ";
    }
    text += rename.from + "\t" + rename.to + "\n";
  }
  // An empty shortcut means none, and the second-form reader likewise takes only a non-empty path.
  if (!journal.shortcut.empty()) text += "shortcut " + journal.shortcut + "\n";
  if (journal.entry) {
    // Example: 465 KiB gives "entry 465 " followed by the yyyymmdd date; the reader refuses a date
    // that is not exactly eight characters.
    text += "entry " + std::to_string(journal.entry->estimated_kib) + " " +
            journal.entry->install_date + "\n";
  }
  for (const std::string& path : journal.deletes) text += "delete " + path + "\n";
  for (const std::string& folder : journal.remove_folders) text += "rmdir " + folder + "\n";
  if (journal.drop_entry) text += "drop-entry\n";
  return text;
}

namespace {

// What the lines read so far have told.
struct JournalReading {
  Journal journal;
  bool first_form = false;
  // Each once-only line sets its flag, so a repeat is refused and ParseJournal can demand the
  // folder, and in the second form the phase, at the end.
  bool kind = false;
  bool folder = false;
  bool phase = false;
};

// kNotThisForm lets ReadLine fall through to the common lines; kBad refuses the whole journal at
// once.
enum class LineRead { kRead, kNotThisForm, kBad };

// The lines only the first form has: its flags, its renames without a purpose, a bare shortcut.
LineRead ReadFirstFormLine(std::string_view line, JournalReading& reading) {
  Journal& journal = reading.journal;
  std::string_view rest;
  const std::string_view word = SplitWord(line, rest);
  // Whole-line flags are compared to `line`, since "undo" and "committed" carry no rest.
  if (line == "undo") {
    journal.phase = JournalPhase::kUndoing;
  } else if (line == "committed") {
    // An undo is written only over a journal not yet committed.
    if (journal.phase != JournalPhase::kUndoing) journal.phase = JournalPhase::kCommitted;
  } else if (word == "rename") {
    // The purpose passed here is replaced at once by what the names show.
    std::optional<JournalRename> rename = ParseRename(rest, RenamePurpose::kIntoPlace);
    if (!rename) return LineRead::kBad;
    rename->purpose = FirstFormPurpose(*rename);
    journal.renames.push_back(std::move(*rename));
  } else if (line == "shortcut") {
    // A bare line names no path; going forward plans the steps with PlanShortcut.
    journal.shortcut_unplanned = true;
  } else {
    return LineRead::kNotThisForm;
  }
  return LineRead::kRead;
}

// The lines only the second form has: its phase, the renames by purpose, the shortcut's path.
LineRead ReadSecondFormLine(std::string_view line, JournalReading& reading) {
  Journal& journal = reading.journal;
  std::string_view rest;
  const std::string_view word = SplitWord(line, rest);
  // Looked up before branching, so that every purpose word is matched by one table lookup.
  const PurposeWord* purpose = FindWord(kPurposeWords, word);
  // A second phase line is not taken here, falls through to the common lines and is refused there.
  if (word == "phase" && !reading.phase) {
    const PhaseWord* phase = FindWord(kPhaseWords, rest);
    if (phase == nullptr) return LineRead::kBad;
    journal.phase = phase->phase;
    reading.phase = true;
  } else if (purpose != nullptr) {
    std::optional<JournalRename> rename = ParseRename(rest, purpose->purpose);
    if (!rename) return LineRead::kBad;
    journal.renames.push_back(std::move(*rename));
  } else if (word == "shortcut" && journal.shortcut.empty() && IsPath(rest)) {
    journal.shortcut = std::string(rest);
  } else {
    return LineRead::kNotThisForm;
  }
  return LineRead::kRead;
}

// The lines both forms have.
LineRead ReadCommonLine(std::string_view line, JournalReading& reading) {
  Journal& journal = reading.journal;
  std::string_view rest;
  const std::string_view word = SplitWord(line, rest);
  // A second folder line, or one with a bad path, reaches the final else and is refused.
  if (word == "folder" && !reading.folder && IsPath(rest)) {
    journal.folder = std::string(rest);
    reading.folder = true;
  } else if (word == "made" && IsPath(rest)) {
    journal.made.emplace_back(rest);
  } else if (word == "new") {
    const std::optional<SizedText> sized = ParseSizeAndDigest(rest);
    if (!sized || !IsPath(sized->rest)) return LineRead::kBad;
    journal.staged.push_back({std::string(sized->rest), sized->size, sized->sha256});
  } else if (word == "entry") {
    std::string_view date;
    const std::string_view kib = SplitWord(rest, date);
    JournalEntryValues values;
    // A size ParseNumber refuses or a date of the wrong length refuses the journal; a later entry
    // line replaces an earlier one.
    if (!ParseNumber(kib, values.estimated_kib) || date.size() != 8) return LineRead::kBad;
    values.install_date = std::string(date);
    journal.entry = std::move(values);
  } else if (word == "delete" && IsPath(rest)) {
    journal.deletes.emplace_back(rest);
  } else if (word == "rmdir" && IsPath(rest)) {
    journal.remove_folders.emplace_back(rest);
  } else if (line == "drop-entry") {
    journal.drop_entry = true;
  } else {
    // No line is skipped: anything unknown makes the whole text no journal.
    return LineRead::kBad;
  }
  return LineRead::kRead;
}

// Takes in one line after the header; false for a line that is no journal's.
bool ReadLine(std::string_view line, JournalReading& reading) {
  if (!reading.kind) {
    // The first line after the header must name the kind.
    if (line != "installation" && line != "removal") return false;
    reading.journal.kind =
        line == "installation" ? JournalKind::kInstallation : JournalKind::kRemoval;
    reading.kind = true;
    return true;
  }
  const LineRead read =
      reading.first_form ? ReadFirstFormLine(line, reading) : ReadSecondFormLine(line, reading);
  // kRead or kBad from the form's reader is final; only kNotThisForm goes on to the common lines.
  if (read != LineRead::kNotThisForm) return read == LineRead::kRead;
  return ReadCommonLine(line, reading) == LineRead::kRead;
}

}  // namespace

std::optional<Journal> ParseJournal(std::string_view text) {
  LineReader lines(text);
  std::string_view line;
  // An empty text, or one whose first line is neither header, is no journal.
  if (!lines.Next(line) || (line != kHeader && line != kFirstHeader)) return std::nullopt;
  JournalReading reading;
  reading.first_form = line == kFirstHeader;
  while (lines.Next(line)) {
    if (!ReadLine(line, reading)) return std::nullopt;
  }
  // The first form may lack its flags, which leaves the phase at kCommitting; the second form must
  // state its phase.
  if (lines.CutShort() || !reading.folder || (!reading.first_form && !reading.phase)) {
    return std::nullopt;
  }
  Journal& journal = reading.journal;
  if (reading.first_form && journal.phase == JournalPhase::kCommitted) {
    // The first form made the shortcut and the entry before it marked the journal committed.
    journal.shortcut_unplanned = false;
    journal.entry.reset();
  }
  return std::move(journal);
}

JournalState ReadJournal(platform::FileSystem& files, const std::string& folder_slash,
                         Journal& journal) {
  const std::string path = folder_slash + kJournalName;
  // A missing file is told apart from one that is present but unusable, which alone is kDamaged.
  if (!files.GetAttributes(path)) return JournalState::kMissing;
  const std::optional<std::string> text = ReadWholeFile(files, path, kLargestJournal);
  // A text ReadWholeFile cannot deliver within kLargestJournal counts as damaged, as does one
  // ParseJournal refuses.
  if (!text) return JournalState::kDamaged;
  std::optional<Journal> parsed = ParseJournal(*text);
  if (!parsed) return JournalState::kDamaged;
  // `journal` is changed only when the text parses.
  journal = std::move(*parsed);
  return JournalState::kFound;
}

std::error_code WriteJournal(platform::FileSystem& files, const Journal& journal) {
  // The text always takes the second form; the partial-then-rename step is WriteFileInOneStep's.
  return WriteFileInOneStep(files, JournalPath(journal.folder), FormatJournal(journal));
}

void ForEachPath(Journal& journal, const std::function<void(std::string& path)>& visit) {
  // The entry values and the flags hold no path, and the shortcut is visited only when there is
  // one.
  visit(journal.folder);
  for (std::string& path : journal.made) visit(path);
  for (JournalStagedFile& staged : journal.staged) visit(staged.path);
  for (JournalRename& rename : journal.renames) {
    visit(rename.from);
    visit(rename.to);
  }
  if (!journal.shortcut.empty()) visit(journal.shortcut);
  for (std::string& path : journal.deletes) visit(path);
  for (std::string& path : journal.remove_folders) visit(path);
}

}  // namespace brontel
