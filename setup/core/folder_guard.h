// The lock of one installation folder (platform::FileSystem::LockFolder), which every run holds
// while it changes the folder or carries out its journal. The install lock keeps runs apart
// only within one session; this one keeps out a run of any session or user, such as a
// deployment that runs as the system while a user's run is in the middle of its change.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/env.h"
#include "setup/core/transaction.h"

namespace brontel {

// Another run of the installer or the uninstaller holds the lock of the folder this run is to
// change (lock_texts.h: FolderInUseText). Every mode ends with kExitAlreadyRunning on it.
BRONTEL_DECLARE_EXCEPTION(EFolderInUse);

class FolderGuard {
 public:
  // For the folder `folder` (a full path) on `files`, which must outlive this object. Holds
  // nothing yet; whatever it takes goes with it.
  FolderGuard(platform::FileSystem& files, std::string folder);
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

  const std::string& folder() const { return folder_; }
  bool held() const { return lock_ != nullptr; }

  // Takes the folder's lock unless this guard holds it already: true. False, holding nothing,
  // when there is no folder to lock (nothing at its path, or a file). Raises EFolderInUse when
  // another run holds it, EInOutError naming the folder and the reason when the system refuses
  // it (a link in its place, no access).
  bool Take();
  // Makes the folder when it is missing, with the missing folders above it (outermost first,
  // each appended to `made`, where it is not yet), then takes the lock as Take does. Raises
  // EInOutError when a folder cannot be made (those made here are removed again) or the lock
  // is refused; EFolderInUse when another run holds it, leaving the folders made here to it.
  void MakeAndTake(std::vector<std::string>& made);
  // Lets the lock go; nothing when none is held. The folder itself can be removed only after
  // this: on Windows the lock keeps a file in it.
  void Release();
  // Lets the lock go, then removes each of `folders` that is empty, the last first: what a
  // take-back could not remove while the lock kept the folder.
  void ReleaseAndRemoveEmpty(const std::vector<std::string>& folders);

 private:
  platform::FileSystem& files_;
  std::string folder_;
  std::unique_ptr<platform::FolderLock> lock_;
};

// Ends the change that a process left in the guard's folder (RecoverInterruptedChange) under
// the folder's lock: nothing (nullopt), and no lock taken, when no journal lies there (nor one
// being written). Otherwise takes the lock (raising as FolderGuard::Take does, with nothing
// touched) and keeps it, except after a take-back, which lets it go to remove the folders the
// installation had made. Raises what RecoverInterruptedChange raises.
std::optional<Recovery> RecoverUnderLock(platform::Env& env, FolderGuard& guard,
                                         const TransactionWarn& warn);

}  // namespace brontel
