// The record of what installations wrote into their folder: the files they placed, with the size
// and SHA-256 of each as written, the folders they made, and whether one of them made Backup.
// The uninstaller removes, or offers, only what the record names.
//
// It lies in the installation folder as kInstallRecordName, UTF-8 text, one item a line, lines
// ending in "\n":
//
//   Brontel installation record 1
//   folder C:\Tools
//   backup
//   file 5120 <64 small hex digits> Brontel.exe
//
// The first line names the format and its version. "folder <full path>" is a folder an
// installation made (outermost first); "backup" says an installation made the folder's Backup;
// "file <size> <sha256> <name>" is a file it wrote, the name relative to the folder (it may hold
// blanks: it is the rest of the line). Each name appears once, letter case aside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace brontel {

inline constexpr char kInstallRecordName[] = "install.rec";

struct RecordedFile {
  std::string name;  // relative to the installation folder
  std::int64_t size = 0;
  std::string sha256;  // 64 small hexadecimal digits
};

struct InstallRecord {
  std::vector<RecordedFile> files;   // in the order they were first written
  std::vector<std::string> folders;  // full paths without a trailing "\", outermost first
  bool backup_created = false;

  // Adds `file`, or replaces the entry of that name (letter case aside) in its place.
  void AddFile(RecordedFile file);
  // Adds the folder `path` unless it is there already (letter case aside).
  void AddFolder(const std::string& path);
  // Takes in what a later installation recorded: its files replace those of the same name,
  // its folders and its Backup add to these.
  void Merge(const InstallRecord& later);
  // The entry of `name` (letter case aside); null when there is none.
  const RecordedFile* Find(const std::string& name) const;
};

// The record of `bytes` as an installation writes it.
RecordedFile RecordFile(const std::string& name, std::string_view bytes);

// The text form described above, and back; nullopt for a text that is not such a record.
std::string FormatInstallRecord(const InstallRecord& record);
std::optional<InstallRecord> ParseInstallRecord(std::string_view text);

// The record in the folder `folder_slash` (ending in "\"): kMissing when there is no file of that
// name, kDamaged when there is one that cannot be read or is no record, or one that names a file
// by anything but a plain relative name or a folder other than `folder_slash` and those above it
// (setup/core/path_checks.h).
enum class RecordState { kFound, kMissing, kDamaged };
RecordState ReadInstallRecord(platform::FileSystem& files, const std::string& folder_slash,
                              InstallRecord& record);

}  // namespace brontel
