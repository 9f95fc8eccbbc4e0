#include "setup/core/install_record.h"

#include <algorithm>
#include <charconv>

#include "base/sha256.h"
#include "base/strings.h"
#include "setup/core/file_checks.h"
#include "setup/core/path_checks.h"
#include "setup/paths.h"

namespace brontel {

namespace {

constexpr std::string_view kHeader = "Brontel installation record 1";
// Larger records are no records of ours; the bound keeps a stray huge file out of memory.
constexpr std::int64_t kLargestRecord = std::int64_t{1} << 20;

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoreCaseAscii(a, b); }

bool IsDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The word at the start of `line` and the rest after its blank; false when there is no blank.
bool SplitWord(std::string_view line, std::string_view& word, std::string_view& rest) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  word = line.substr(0, blank);
  rest = line.substr(blank + 1);
  return true;
}

}  // namespace

void InstallRecord::AddFile(RecordedFile file) {
  for (RecordedFile& known : files) {
    if (SameName(known.name, file.name)) {
      known = std::move(file);
      return;
    }
  }
  files.push_back(std::move(file));
}

void InstallRecord::AddFolder(const std::string& path) {
  const bool known =
      std::any_of(folders.begin(), folders.end(),
                  [&path](const std::string& folder) { return SameName(folder, path); });
  if (!known) folders.push_back(path);
}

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
    if (SameName(file.name, name)) return &file;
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
    text += "file " + std::to_string(file.size) + " " + file.sha256 + " " + file.name + "\n";
  }
  return text;
}

std::optional<InstallRecord> ParseInstallRecord(std::string_view text) {
  if (!text.ends_with('\n')) return std::nullopt;
  InstallRecord record;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    std::string_view word, rest;
    if (line == "backup") {
      record.backup_created = true;
    } else if (!SplitWord(line, word, rest) || rest.empty()) {
      return std::nullopt;
    } else if (word == "folder") {
      record.AddFolder(std::string(rest));
    } else if (word == "file") {
      std::string_view size_text, after_size, digest, name;
      if (!SplitWord(rest, size_text, after_size) || !SplitWord(after_size, digest, name) ||
          name.empty() || !IsDigest(digest)) {
        return std::nullopt;
      }
      RecordedFile file;
      const auto [end_of_size, error] =
          std::from_chars(size_text.data(), size_text.data() + size_text.size(), file.size);
      if (error != std::errc() || end_of_size != size_text.data() + size_text.size() ||
          file.size < 0) {
        return std::nullopt;
      }
      file.sha256 = std::string(digest);
      file.name = std::string(name);
      record.AddFile(std::move(file));
    } else {
      return std::nullopt;
    }
  }
  if (first) return std::nullopt;
  return record;
}

RecordState ReadInstallRecord(platform::FileSystem& files, const std::string& folder_slash,
                              InstallRecord& record) {
  const std::string path = folder_slash + kInstallRecordName;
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
  record = std::move(*parsed);
  return RecordState::kFound;
}

std::error_code WriteInstallRecord(platform::FileSystem& files, const std::string& folder_slash,
                                   const InstallRecord& record) {
  return WriteFileInOneStep(files, folder_slash + kInstallRecordName, FormatInstallRecord(record));
}

}  // namespace brontel
