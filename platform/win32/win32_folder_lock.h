// The folder lock of the Windows file system: a file of the lock's own in the folder
// (kFolderLockFileName), made new and held open without sharing, which the system deletes when
// its handle closes, also when the holding process is killed.
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "platform/folder_lock.h"

namespace brontel::platform::win32 {

// Locks the folder `folder` (a Windows path) as FileSystem::LockFolder says. Another holder's
// file refuses to be opened (busy); a file that a holder left behind (a power cut) is a plain
// file with one link, and is deleted and made anew; anything else at the name (a link, a
// folder, a file with other links) is never opened for the lock: too_many_symbolic_link_levels
// for a link, file_exists otherwise. While the lock is held its file keeps the folder from
// being removed. Returns null and sets `error` on failure.
std::unique_ptr<FolderLock> LockFolderWithFile(const std::string& folder, std::error_code& error);

}  // namespace brontel::platform::win32
