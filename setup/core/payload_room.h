// Whether the destination drive can hold an installation at all, asked before anything is
// written: every new file is written whole beside the one it replaces, and the old ones go (into
// the backup folder, or away) only once all the new ones are in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/vondral.h"
#include "setup/core/payload_survey.h"

namespace brontel {

// The first target, in order, at which the files could not fit in `free_bytes`; empty when they
// fit. Counted in bytes, so only what certainly cannot fit is refused: the new files add up, and
// a replaced file gives back nothing (it stays until the end, and a backup is that very file).
// A file that may be kept (SurveyedFile::may_be_kept) counts as kept when that needs less; kept
// with `backups`, its backup is a copy of its old size. `free_bytes` below 0 (a drive that cannot
// be queried) refuses the first file.
std::string FirstFileWithoutRoom(const std::vector<SurveyedFile>& files, bool backups,
                                 std::int64_t free_bytes);

// Raises EInsufficientDiskSpace ("Not enough disk space to expand " followed by the target)
// when FirstFileWithoutRoom finds one, taking the free space from `vondral`'s file system for
// the drive of the first target's folder.
void CheckRoomForFiles(TVondral& vondral, const std::vector<SurveyedFile>& files, bool backups);

}  // namespace brontel
