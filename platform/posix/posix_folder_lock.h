// The folder lock of the POSIX file system: flock on the folder itself, so that nothing is
// written into it and the kernel lets go when the holder's last descriptor closes, at the
// latest when its process ends.
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "platform/folder_lock.h"

namespace brontel::platform::posix {

// Locks the folder at the host path `host` as FileSystem::LockFolder says: the folder itself is
// opened without following a link at its name, and locked exclusively without waiting. A host
// file system that cannot lock at all (some network ones) keeps nobody out, and the lock is
// then granted: only a real conflict fails. Returns null and sets `error` on failure.
std::unique_ptr<FolderLock> LockHostFolder(const std::string& host, std::error_code& error);

}  // namespace brontel::platform::posix
