// A lock held on a folder itself, which keeps every other holder out whatever process, session
// or user it runs in: the lock that runs changing one installation folder take, so that a run
// never carries out a journal another one is writing.
#pragma once

namespace brontel::platform {

// Held from FileSystem::LockFolder until the object is destroyed, which lets it go; the system
// lets go of it too when the holding process ends, however it ends.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
};

// The file that a held lock keeps in its folder where the system needs one to lock a folder
// (Windows); it goes with the lock. Not a file of anyone's to count as the folder's contents.
inline constexpr char kFolderLockFileName[] = "install.lck";

}  // namespace brontel::platform
