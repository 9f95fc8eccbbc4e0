// A journal names its folder as the run that wrote it spelled the folder; a later start may reach
// the same folder by another spelling (a short name, a letter outside ASCII in another case,
// another drive mapped onto it). Whether a journal is its folder's is a question of identity on
// disk, never of spelling.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "setup/core/journal.h"

namespace brontel {

// When the folder that `journal` names on its folder line (a full path) is the folder
// `folder_slash` (a full path ending in "\", where the journal was found), by its text (ASCII
// letter case aside) or by FileSystem::Identity, rewrites every path of the journal that is that
// folder or lies below it (ASCII letter case aside, at a "\") to begin with `folder_slash`'s
// spelling instead, and likewise each path that is one of the folders above it whose counterpart
// above `folder_slash`, as many levels up, is the same folder. Otherwise the journal stays as it
// is, and its paths are judged as they are written. Never raises; only asks the file system.
void SpellAsFound(platform::FileSystem& files, const std::string& folder_slash, Journal& journal);

}  // namespace brontel
