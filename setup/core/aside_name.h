// The names under which a change puts files aside until it is committed: an installation the
// files it replaces, a removal the files it takes. Only a journal that names such a file lets it
// be deleted, so an aside name is always one that nothing has yet.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace brontel {

inline constexpr char kOldSuffix[] = ".~old";    // replaced by an installation
inline constexpr char kGoneSuffix[] = ".~gone";  // taken by a removal

// `path` followed by `suffix`, or by `suffix` and the smallest number from 1 up (".~old1",
// ".~old2", ...), whichever no file, folder or link has yet.
std::string FreeAsideName(platform::FileSystem& files, const std::string& path,
                          std::string_view suffix);

// True when `aside` is a name FreeAsideName may give `path` for `suffix`, letter case aside.
bool IsAsideNameOf(std::string_view aside, std::string_view path, std::string_view suffix);

}  // namespace brontel
