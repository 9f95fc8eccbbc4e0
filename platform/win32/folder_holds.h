// The folders that a Win32FileSystem holds open for FileSystem::Confine. Each is opened as
// itself (a reparse point is not followed but found) with read and write sharing and no delete
// sharing, so while the handle lives no process can rename or remove the folder or put a link
// in its place; the folders above it are held the same way. The run itself removes a held
// folder through RemoveFolder, which lets go of it just before.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace brontel::platform::win32 {

class FolderHolds {
 public:
  FolderHolds() = default;
  ~FolderHolds();
  FolderHolds(const FolderHolds&) = delete;
  FolderHolds& operator=(const FolderHolds&) = delete;

  // A number for a new hold, under which its folders are kept.
  int NewHold();
  // Holds every folder from the root of `full_path` (a full path as FullPath gives it:
  // "C:\a\b" or "\\server\share\a") down to it, under `hold`. Each must be a folder and no
  // reparse point: not_a_directory, too_many_symbolic_link_levels, or the system's error when
  // it cannot be opened, and then nothing new stays held.
  std::error_code HoldPath(int hold, const std::string& full_path);
  // Holds the folders from the deepest folder of `hold` above `full_path` down to it, that
  // HoldPath or HoldBelow was given (not one above those); nothing when it is held already.
  // invalid_argument when no such folder lies above it (paths compared as spelled, letters
  // without regard to case); otherwise as HoldPath.
  std::error_code HoldBelow(int hold, const std::string& full_path);
  // Lets go of every folder of `hold`.
  void Release(int hold);
  // Removes the empty folder `path` (RemoveDirectoryW). A held folder is let go of just before;
  // when it stays (not empty, say), it is held again if it is still the same folder.
  std::error_code RemoveFolder(const std::string& path);

 private:
  struct Held {
    void* handle;      // a HANDLE
    std::string path;  // full, as held
    std::uint32_t volume;
    std::uint64_t index;
    int hold;
    bool confined;  // the folder a hold was made for or one added, not one above it
  };

  // Opens and checks one folder; the handle in `held`, or the error.
  static std::error_code Open(const std::string& path, Held* held);
  // Holds the folders of `chain` from the `first`-th on under `hold`; on failure lets go of
  // those it took. Caller holds mutex_.
  std::error_code HoldChainLocked(int hold, const std::vector<std::string>& chain,
                                  std::size_t first);

  mutable std::mutex mutex_;
  std::vector<Held> held_;
  int holds_made_ = 0;
};

}  // namespace brontel::platform::win32
