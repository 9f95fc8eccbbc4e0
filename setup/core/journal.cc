#include "setup/core/journal.h"

#include <algorithm>
#include <charconv>

#include "setup/core/file_checks.h"
#include "setup/paths.h"

namespace brontel {

namespace {

constexpr std::string_view kHeader = "Brontel setup journal 1";
// Larger files are no journals of ours; the bound keeps a stray huge file out of memory.
constexpr std::int64_t kLargestJournal = std::int64_t{1} << 20;

bool IsDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The word at the start of `line` and the rest after its blank (empty without one).
std::string_view SplitWord(std::string_view line, std::string_view& rest) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    rest = {};
    return line;
  }
  rest = line.substr(blank + 1);
  return line.substr(0, blank);
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A full path on a line of its own: not empty, no control characters.
bool IsPath(std::string_view text) {
  return !text.empty() && std::none_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

std::string JournalPath(const std::string& folder) {
  return WithTrailingBackslash(folder) + kJournalName;
}

std::string FormatJournal(const Journal& journal) {
  std::string text(kHeader);
  text += '\n';
  text += journal.kind == JournalKind::kInstallation ? "installation\n" : "removal\n";
  text += "folder " + journal.folder + "\n";
  if (journal.undo) text += "undo\n";
  if (journal.committed) text += "committed\n";
  for (const std::string& folder : journal.made) text += "made " + folder + "\n";
  for (const JournalStagedFile& file : journal.staged) {
    text += "new " + std::to_string(file.size) + " " + file.sha256 + " " + file.path + "\n";
  }
  for (const JournalRename& rename : journal.renames) {
    text += "rename " + rename.from + "\t" + rename.to + "\n";
  }
  if (journal.shortcut) text += "shortcut\n";
  if (journal.entry) {
    text += "entry " + std::to_string(journal.entry->estimated_kib) + " " +
            journal.entry->install_date + "\n";
  }
  for (const std::string& path : journal.deletes) text += "delete " + path + "\n";
  for (const std::string& folder : journal.remove_folders) text += "rmdir " + folder + "\n";
  if (journal.drop_entry) text += "drop-entry\n";
  return text;
}

std::optional<Journal> ParseJournal(std::string_view text) {
  Journal journal;
  bool header = false;
  bool kind = false;
  bool folder = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    std::string_view rest;
    const std::string_view word = SplitWord(line, rest);
    if (!kind) {
      if (line == "installation") {
        journal.kind = JournalKind::kInstallation;
      } else if (line == "removal") {
        journal.kind = JournalKind::kRemoval;
      } else {
        return std::nullopt;
      }
      kind = true;
    } else if (word == "folder" && !folder && IsPath(rest)) {
      journal.folder = std::string(rest);
      folder = true;
    } else if (line == "undo") {
      journal.undo = true;
    } else if (line == "committed") {
      journal.committed = true;
    } else if (word == "made" && IsPath(rest)) {
      journal.made.emplace_back(rest);
    } else if (word == "new") {
      std::string_view size_text, after_size, digest, path;
      size_text = SplitWord(rest, after_size);
      digest = SplitWord(after_size, path);
      JournalStagedFile file;
      if (!ParseNumber(size_text, file.size) || file.size < 0 || !IsDigest(digest) ||
          !IsPath(path)) {
        return std::nullopt;
      }
      file.sha256 = std::string(digest);
      file.path = std::string(path);
      journal.staged.push_back(std::move(file));
    } else if (word == "rename") {
      const std::size_t tab = rest.find('\t');
      if (tab == std::string_view::npos) return std::nullopt;
      JournalRename rename{std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1))};
      if (!IsPath(rename.from) || !IsPath(rename.to)) return std::nullopt;
      journal.renames.push_back(std::move(rename));
    } else if (line == "shortcut") {
      journal.shortcut = true;
    } else if (word == "entry") {
      std::string_view date;
      const std::string_view kib = SplitWord(rest, date);
      JournalEntryValues values;
      if (!ParseNumber(kib, values.estimated_kib) || date.size() != 8) return std::nullopt;
      values.install_date = std::string(date);
      journal.entry = std::move(values);
    } else if (word == "delete" && IsPath(rest)) {
      journal.deletes.emplace_back(rest);
    } else if (word == "rmdir" && IsPath(rest)) {
      journal.remove_folders.emplace_back(rest);
    } else if (line == "drop-entry") {
      journal.drop_entry = true;
    } else {
      return std::nullopt;
    }
  }
  if (!folder) return std::nullopt;
  return journal;
}

JournalState ReadJournal(platform::FileSystem& files, const std::string& folder_slash,
                         Journal& journal) {
  const std::string path = folder_slash + kJournalName;
  if (!files.GetAttributes(path)) return JournalState::kMissing;
  const std::optional<std::string> text = ReadWholeFile(files, path, kLargestJournal);
  if (!text) return JournalState::kDamaged;
  std::optional<Journal> parsed = ParseJournal(*text);
  if (!parsed) return JournalState::kDamaged;
  journal = std::move(*parsed);
  return JournalState::kFound;
}

std::error_code WriteJournal(platform::FileSystem& files, const Journal& journal) {
  return WriteFileInOneStep(files, JournalPath(journal.folder), FormatJournal(journal));
}

void ForEachPath(Journal& journal, const std::function<void(std::string& path)>& visit) {
  visit(journal.folder);
  for (std::string& path : journal.made) visit(path);
  for (JournalStagedFile& staged : journal.staged) visit(staged.path);
  for (JournalRename& rename : journal.renames) {
    visit(rename.from);
    visit(rename.to);
  }
  for (std::string& path : journal.deletes) visit(path);
  for (std::string& path : journal.remove_folders) visit(path);
}

}  // namespace brontel
