/*
 * Describes one file to be written from its name, the target folder and what is on disk now,
 * leaving the site-database fields to the plan.
 */
#include "setup/core/payload_survey.h"

#include <algorithm>
#include <system_error>

#include "archive/entry_checks.h"
#include "base/strings.h"
#include "setup/core/file_io.h"

namespace brontel {

SurveyedFile SurveyFile(platform::FileSystem& files, const std::string& folder_slash,
                        const std::string& name, std::int64_t new_size, BackupPolicy backup) {
  SurveyedFile file;
  file.name = name;
  file.target = folder_slash + name;
  file.new_size = new_size;
  file.replaces = FileExists(files, file.target);
  // Only an existing target is sized; one that exists but cannot be opened counts as 0 bytes.
  if (file.replaces) file.old_size = SizeOrZero(files, file.target);
  file.stays_inside = EntryNameStaysInside(name);
  file.backup = backup;
  return file;
}

std::int64_t SizeOrZero(platform::FileSystem& files, const std::string& path) {
  std::error_code error;
  const auto handle = files.OpenFileForReading(path, error);
  // A negative size from the handle also becomes 0.
  return handle ? std::max<std::int64_t>(handle->Size(), 0) : 0;
}

bool IsSiteDatabase(const std::string& name) { return UpperAscii(name) == "SITES.INI"; }

}  // namespace brontel
