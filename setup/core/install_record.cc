/*
 * Keeps the record of installed files and made folders, and turns it to and from its text form.
 * AddFile and AddFolder keep each name once, ignoring ASCII letter case. Merge folds a later run's
 * record into the current one. ReadInstallRecord checks that the file exists, reads it within a
 * size bound and parses it. It then refuses any record that names a file or folder outside the
 * installation folder.
 */
#include "setup/core/install_record.h"

#include <algorithm>

#include "base/sha256.h"
#include "base/strings.h"
#include "setup/core/file_io.h"
#include "setup/core/line_text.h"
#include "setup/core/path_checks.h"
#include "setup/core/paths.h"

namespace brontel {

namespace {

// The first line must match this exactly; any other text, another version included, makes the
// whole record unreadable.
constexpr std::string_view kHeader = "Brontel installation record 1";
// Larger records are no records of ours; the bound keeps a stray huge file out of memory.
constexpr std::int64_t kLargestRecord = std::int64_t{1} << 20;

}  // namespace

void InstallRecord::AddFile(RecordedFile file) {
  for (RecordedFile& known : files) {
    if (EqualsIgnoreCaseAscii(known.name, file.name)) {
      // Replacing in place keeps the first position of the name, so a rewritten file stays where
      // it was first listed.
      known = std::move(file);
      return;
    }
  }
  files.push_back(std::move(file));
}

void InstallRecord::AddFolder(const std::string& path) {
  const bool known = std::any_of(
      folders.begin(), folders.end(),
      [&path](const std::string& folder) { return EqualsIgnoreCaseAscii(folder, path); });
  if (!known) folders.push_back(path);
}

// The stable sort by length puts "C:\Tools" (8 characters) before "C:\Tools\Sub" (12 characters),
// because a folder is always shorter than anything inside it; paths of equal length keep their
// merged order.
void InstallRecord::Merge(const InstallRecord& later) {
  for (const RecordedFile& file : later.files) AddFile(file);
  for (const std::string& folder : later.folders) AddFolder(folder);
  backup_created = backup_created || later.backup_created;
  // Outermost first, whichever installation made them.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
}

const RecordedFile* InstallRecord::Find(const std::string& name) const {
  for (const RecordedFile& file : files) {
    if (EqualsIgnoreCaseAscii(file.name, name)) return &file;
  }
  return nullptr;
}

RecordedFile RecordFile(const std::string& name, std::string_view bytes) {
  return {name, static_cast<std::int64_t>(bytes.size()), Sha256Hex(bytes)};
}

std::string FormatInstallRecord(const InstallRecord& record) {
  std::string text = std::string(kHeader) + "\n";
  for (const std::string& folder : record.folders) text += "folder " + folder + "\n";
  if (record.backup_created) text += "backup\n";
  for (const RecordedFile& file : record.files) {
    // The name goes last because it may hold blanks; the parser takes the rest of the line for it.
    text += "file " + std::to_string(file.size) + " " + file.sha256 + " " + file.name + "\n";
  }
  return text;
}

std::optional<InstallRecord> ParseInstallRecord(std::string_view text) {
  LineReader lines(text);
  std::string_view line;
  // Empty text, or a wrong first line, refuses the record. After the first line, items may come in
  // any order.
  if (!lines.Next(line) || line != kHeader) return std::nullopt;
  InstallRecord record;
  while (lines.Next(line)) {
    std::string_view rest;
    const std::string_view word = SplitWord(line, rest);
    // The whole line is compared, so "backup" followed by more text matches no branch and refuses
    // the record.
    if (line == "backup") {
      record.backup_created = true;
    } else if (word == "folder" && !rest.empty()) {
      record.AddFolder(std::string(rest));
    } else if (const auto sized = ParseSizeAndDigest(rest); word == "file" && sized) {
      record.AddFile({std::string(sized->rest), sized->size, sized->sha256});
    } else {
      return std::nullopt;
    }
  }
  if (lines.CutShort()) return std::nullopt;
  return record;
}

RecordState ReadInstallRecord(platform::FileSystem& files, const std::string& folder_slash,
                              InstallRecord& record) {
  const std::string path = folder_slash + kInstallRecordName;
  // Only a missing file counts as kMissing; any failure after this point is kDamaged.
  if (!files.GetAttributes(path)) return RecordState::kMissing;
  const std::optional<std::string> text = ReadWholeFile(files, path, kLargestRecord);
  if (!text) return RecordState::kDamaged;
  std::optional<InstallRecord> parsed = ParseInstallRecord(*text);
  if (!parsed) return RecordState::kDamaged;
  // The folder may be writable by others: a record that names anything but plain names in the
  // folder, or folders other than it and those above it, is no record of ours.
  const std::string folder = WithoutTrailingBackslash(folder_slash);
  const bool names_ok =
      std::all_of(parsed->files.begin(), parsed->files.end(),
                  [](const RecordedFile& file) { return IsPlainRelativeName(file.name); });
  const bool folders_ok =
      std::all_of(parsed->folders.begin(), parsed->folders.end(),
                  [&](const std::string& made) { return IsFolderOrAbove(folder, made); });
  if (!names_ok || !folders_ok) return RecordState::kDamaged;
  // `record` is written only on kFound; with kMissing or kDamaged it keeps what the caller passed
  // in.
  record = std::move(*parsed);
  return RecordState::kFound;
}

}  // namespace brontel
