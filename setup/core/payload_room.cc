#include "setup/core/payload_room.h"

#include <algorithm>
#include <vector>

#include "archive/archive_exceptions.h"
#include "archive/path_parts.h"

namespace brontel {

namespace {

// The target at which the files overflow when each that may be kept is kept (`keep`) or not.
std::string Overflow(const std::vector<SurveyedFile>& files, bool backups, std::int64_t free_bytes,
                     bool keep) {
  std::int64_t used = 0;
  for (const SurveyedFile& file : files) {
    used += keep && file.may_be_kept ? (backups ? file.old_size : 0) : file.new_size;
    if (used > free_bytes) return file.target;
  }
  return {};
}

}  // namespace

std::string FirstFileWithoutRoom(const std::vector<SurveyedFile>& files, bool backups,
                                 std::int64_t free_bytes) {
  if (files.empty()) return {};
  if (free_bytes < 0) return files.front().target;
  std::string replaced = Overflow(files, backups, free_bytes, /*keep=*/false);
  if (replaced.empty()) return {};
  const bool any_choice =
      std::any_of(files.begin(), files.end(), [](const SurveyedFile& f) { return f.may_be_kept; });
  if (any_choice && Overflow(files, backups, free_bytes, /*keep=*/true).empty()) return {};
  return replaced;
}

void CheckRoomForFiles(TVondral& vondral, const std::vector<SurveyedFile>& files, bool backups) {
  if (files.empty()) return;
  // The free space of the drive alone, asked of the first file's folder (not of a file, whose
  // size the component would add): what replacements free is counted above.
  const std::int64_t free_bytes = vondral.AvailableSpace(FolderPart(files.front().target));
  const std::string target = FirstFileWithoutRoom(files, backups, free_bytes);
  if (!target.empty()) throw EInsufficientDiskSpace(kMsgInsufficientDiskSpace + target);
}

}  // namespace brontel
