// The folders that a PosixFileSystem holds open for FileSystem::Confine, and the walk down
// from an open folder that never follows a link. A held folder is kept by its descriptor, so a
// call below it reaches the folder that was checked, whatever has been done to its path since.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows_path.h"

namespace brontel::platform::posix {

// Owns a descriptor (or nothing, -1) and closes it on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// The name under which the open folder `folder` holds `name`: `name` itself when an entry has
// that spelling, else the byte-wise smallest entry that matches it without regard to case, else
// `name` (nothing has it). Works on an O_PATH descriptor too.
std::string EntryName(int folder, const std::string& name);

// Opens the folder that `names` lead to from the open folder `from`, one name at a time, each
// found as EntryName finds it and opened O_RDONLY|O_DIRECTORY|O_NOFOLLOW, so no link is
// followed on the way. No names give a new descriptor of `from` itself. Returns an empty
// UniqueFd with errno set on failure: ELOOP when one of them is a link, ENOENT or ENOTDIR when
// one is missing or no folder.
UniqueFd OpenFolderBelow(int from, const std::vector<std::string>& names);

// A folder held for FileSystem::Confine: its full Windows path as the caller spelled it and its
// open descriptor (O_RDONLY|O_DIRECTORY).
struct HeldFolder {
  char drive = 0;                       // capital
  std::vector<std::string> components;  // below the drive's root
  UniqueFd fd;
};

// The held folders of one file system. Thread-safe.
class HeldFolders {
 public:
  void Insert(std::shared_ptr<const HeldFolder> folder);
  // Takes `folder` out, if it is in; its descriptor lives on with the other owners.
  void Erase(const HeldFolder* folder);
  // The deepest held folder that is `path` or lies above it, or null; `path` is a full path.
  std::shared_ptr<const HeldFolder> Covering(const WindowsPath& path) const;
  // The held folder that is `path` itself, or null.
  std::shared_ptr<const HeldFolder> Exactly(const WindowsPath& path) const;
  // Whether `path` is a held folder or a folder above one.
  bool HeldOrAbove(const WindowsPath& path) const;
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const HeldFolder>> folders_;
};

// Whether `held` is `path` or lies above it (letters compared without regard to case).
bool Covers(const HeldFolder& held, const WindowsPath& path);

}  // namespace brontel::platform::posix
