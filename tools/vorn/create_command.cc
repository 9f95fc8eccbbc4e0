/*
 * Turns the host files named on the command line into archive entries and writes the archive.
 * RunCreate reads each path through ReadSourceFile, which takes the stored name from StoredName,
 * the bytes and write permission from the host file helpers, and the date from EntryDateTime. Only
 * after every file has been read does WriteArchive code them all, so a bad name or an unreadable
 * file stops the command before the archive is written. Warnings about trailing empty files come
 * after the write.
 */
#include "tools/vorn/create_command.h"

#include <algorithm>

#include "archive/entry_checks.h"
#include "base/exception.h"
#include "base/windows_names.h"
#include "platform/ansi_code_page.h"
#include "platform/dos_time.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/host_files.h"
#include "tools/vorn/utc_dos_time.h"

namespace brontel::vorn {

namespace {
constexpr std::uint32_t kFirstDosDateTime = 0x00210000;  // 1980-01-01 00:00:00
constexpr std::uint32_t kLastDosDateTime = 0xFF9FBF7D;   // 2107-12-31 23:59:58
constexpr std::time_t kDosEpochGuess = 315532800;        // 1980-01-01 in UTC
}  // namespace

std::string StoredName(const std::string& path) {
  std::string name = path;
  // Slashes become backslashes before the checks, so the checks see the form the archive stores;
  // for example "docs/a.txt" is checked and stored as "docs\a.txt".
  std::replace(name.begin(), name.end(), '/', '\\');
  if (name.empty() || name[0] == '\\' || !EntryNameStaysInside(name)) {
    throw Exception("Cannot store " + path +
                    ": names must be relative paths that stay below their folder");
  }
  if (const auto bad = FindBadWindowsName(name)) {
    throw Exception("Cannot store " + path + ": " + DescribeBadWindowsName(*bad));
  }
  // Only the success of the conversion is used here; the returned name stays UTF-8.
  if (!platform::Utf8ToAnsi(name)) {
    throw Exception("Cannot store " + path +
                    ": the name holds characters that the archive's code page (Windows-1252) "
                    "lacks");
  }
  return name;
}

std::uint32_t DosDateTimeOf(std::time_t time) {
  if (const auto dos = platform::TimeToDosDateTime(time)) return *dos;
  // When the platform cannot express the instant, the comparison with the 1980 epoch picks the
  // side of the range. A time before it maps to the first moment, and any other time maps to the
  // last.
  return time < kDosEpochGuess ? kFirstDosDateTime : kLastDosDateTime;
}

// kSet ignores the file's own time, and kClamp takes the earlier of the two: a file written at
// 1700000000 with date 1600000000 is dated 1600000000. Both are converted in UTC, while kFileTimes
// falls through to the local-time conversion after the switch.
std::uint32_t EntryDateTime(std::time_t last_write, DateRule rule, std::int64_t date) {
  switch (rule) {
    case DateRule::kSet:
      return UtcDosDateTime(date);
    case DateRule::kClamp:
      return UtcDosDateTime(std::min<std::int64_t>(last_write, date));
    case DateRule::kFileTimes:
      break;
  }
  return DosDateTimeOf(last_write);
}

SourceFile ReadSourceFile(const std::string& path, DateRule rule, std::int64_t date) {
  SourceFile file;
  file.name = StoredName(path);
  const HostFileStatus status = StatHostFile(path);
  file.content = ReadHostFile(path);
  file.dos_date_time = EntryDateTime(status.last_write, rule, date);
  file.attributes = status.writable ? 0x20 : 0x21;
  return file;
}

int RunCreate(const Options& options, Console& console) {
  std::vector<SourceFile> files;
  for (const auto& path : options.files) {
    console.Status("reading " + path);
    files.push_back(ReadSourceFile(path, options.date_rule, options.date));
  }
  // Every file is already in memory here; the callback only reports each name as WriteArchive
  // reaches it.
  const auto archive =
      WriteArchive(files, options.method, options.key,
                   [&](const std::string& name) { console.Status("packing " + name); });
  console.EndProgress();
  WriteHostFile(options.archive, archive);

  // Expansion ends once the sizes passed reach the archive's total, so empty files after the
  // last non-empty one (or in an archive of empty files only) are never reached.
  for (auto it = files.rbegin(); it != files.rend() && it->content.empty(); ++it) {
    console.Err() << "vorn: warning: " << it->name
                  << " is empty and comes after the last non-empty file; it will not be "
                     "expanded (put empty files first)\n";
  }
  // The warnings leave the exit code at 0.
  return 0;
}

}  // namespace brontel::vorn
