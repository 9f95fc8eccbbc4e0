// What "vorn create" stores for each file.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "tools/vorn/archive_writer.h"
#include "tools/vorn/options.h"

namespace brontel::vorn {

// The name stored for a file given as `path` (UTF-8, as host names are): the path as given, "/"
// written "\". Raises Exception for an absolute path or one whose ".." climbs above its start,
// since the entry could not be expanded below a target folder; for a name Windows cannot hold
// (base/windows_names.h); and for a character that the archive's code page lacks.
std::string StoredName(const std::string& path);

// The DOS date-time of `time` in local time; instants the form cannot hold are clamped to its
// first (1980-01-01 00:00:00) or last moment.
std::uint32_t DosDateTimeOf(std::time_t time);

// The DOS date-time stored for a file last written at `last_write` under `rule` and `date`
// (seconds since 1970-01-01 UTC): its own time in local time, `date` in UTC, or the earlier of
// the two in UTC.
std::uint32_t EntryDateTime(std::time_t last_write, DateRule rule, std::int64_t date);

// Reads the host file `path` with its name, date (under `rule` and `date`, see EntryDateTime)
// and attributes (0x20, plus 0x01 when the owner may not write it).
SourceFile ReadSourceFile(const std::string& path, DateRule rule, std::int64_t date);

}  // namespace brontel::vorn
