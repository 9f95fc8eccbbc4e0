// A whole file system held in memory, for tests of the layers above the platform that must run
// the same on every host. It keeps the rules that the system relies on from the host's file
// system, as the POSIX one does:
//
// Paths are Windows paths, made absolute and normal as FullPath describes. Names are found
// without regard to the case of ASCII letters and keep the spelling they were made with (a
// rename may change it). Drives are the letters given at construction, each an empty root.
//
// A drive without a medium (AddMissingDrive) is listed among the drives, but nothing on it can
// be reached: every path there leads nowhere (no_such_file_or_directory) and its free bytes
// are -1.
//
// Attributes: folders report kAttrDirectory and keep hidden, system and archive; files keep
// read-only, hidden, system and archive. A new file has none. A read-only file cannot be opened
// for writing, replaced by CreateWritableFile or Copy, or removed (permission_denied).
//
// Sharing: a file opened by CreateWritableFile is held exclusively and every other open shares,
// so an open that would conflict fails with device_or_resource_busy; Copy shares its source and
// needs its target free, RemoveFile a file that CreateWritableFile does not hold. Rename, and
// RemoveFile of a file opened only to share, ignore open handles, which keep the contents they
// opened.
//
// Links (MakeLink): a link names another path. A path through a link goes on where the link
// leads; a link as the last component is the link itself for GetAttributes (kAttrLink, with
// kAttrDirectory when it leads to a folder), RemoveLink, RemoveFile, RemoveDir (not_a_directory)
// and Rename, and is followed by every other call. Listings show a link among the folders when
// it leads to one, else among the files.
//
// Folder locks: a folder has one holder at a time among the locks of this file system; the lock
// goes with its object, which may outlive the file system. As the lock's file keeps it on
// Windows, a locked folder cannot be removed (directory_not_empty), though nothing is listed in
// it.
//
// Times: each file carries a DOS date-time, the local time of its creation or of its last
// write unless a handle set it; Copy keeps it.
//
// Space: each drive has its own count of free bytes (kDefaultFreeBytes at first). A write that
// would grow files past it takes what fits and comes back short, leaving errno at ENOSPC, as a
// full disk does; Copy and a Rename between drives fail with no_space_on_device. Bytes come
// back to their drive when a file shrinks or when the last handle of a removed file closes.
//
// Identity: each file, folder and link has a number of its own for as long as it lives (kept
// through renames, never given again), and the volume is its drive's letter.
//
// Confine holds folders by their place in the tree: a call whose path passes a held folder (as
// spelled, no link followed before it) meets every link below it as FileSystem::Confine says,
// so a test can swap a folder for a link after the check and see the call refused.
//
// There is no host behind it: HostPath and FromHostPath always give "". Errors are
// std::error_code values of the generic category. Thread-safe; handles may outlive the file
// system.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace brontel::platform::testing {

class MemoryFileSystem : public FileSystem {
 public:
  static constexpr std::int64_t kDefaultFreeBytes = std::int64_t{1} << 40;

  // One drive for each letter of `drive_letters` (either case). The current folder is the root
  // of the alphabetically first; with no drives there is none. Raises std::invalid_argument for
  // a character that is no letter.
  explicit MemoryFileSystem(std::string_view drive_letters = "C");
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Sets the free bytes of drive `letter` (either case; ignored when it is not a drive);
  // negative counts as 0.
  void SetFreeBytes(char letter, std::int64_t bytes);
  // Lists `letter` (either case) among the drives as a drive without a medium. Ignored when it
  // is a drive already; raises std::invalid_argument for a character that is no letter.
  void AddMissingDrive(char letter);
  // Makes a link at `path` (its folder must exist, the name be free) that leads to `target`, a
  // full path that need not exist. Returns what CreateDir would for the name.
  std::error_code MakeLink(const std::string& path, const std::string& target);
  // The DOS date-time of the file at `path`; nullopt when there is no such file.
  std::optional<std::uint32_t> DosDateTime(const std::string& path);

  std::optional<std::uint32_t> GetAttributes(const std::string& path) override;
  std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) override;
  std::error_code CreateDir(const std::string& path) override;
  std::unique_ptr<FileHandle> CreateWritableFile(const std::string& path,
                                                 std::error_code& error) override;
  std::unique_ptr<FileHandle> CreateNewFile(const std::string& path,
                                            std::error_code& error) override;
  // A link at the name is refused; there are no hard links here.
  std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string& path,
                                                     std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFile(const std::string& path, std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFileForReading(const std::string& path,
                                                 std::error_code& error) override;
  // Same file as source and target fails with device_or_resource_busy. A copy that does not fit
  // leaves an existing target as it was.
  std::error_code Copy(const std::string& from, const std::string& to) override;
  // Also renames folders (within their drive; to another drive is cross_device_link, into
  // themselves invalid_argument), and changes only the letter case of a name.
  std::error_code Rename(const std::string& from, const std::string& to) override;
  // Within one drive only; an existing target keeps its spelling. Refuses as FileSystem says,
  // a target held open by any handle being in use.
  std::error_code RenameReplacing(const std::string& from, const std::string& to) override;
  std::error_code CheckReplaceable(const std::string& path) override;
  // Removes a file or a link; a folder is refused (is_a_directory).
  std::error_code RemoveFile(const std::string& path) override;
  std::error_code RemoveLink(const std::string& path) override;
  // A drive root and the current folder are refused (permission_denied, device_or_resource_busy).
  std::optional<std::string> LinkTarget(const std::string& path) override;
  std::error_code RemoveDir(const std::string& path) override;
  std::error_code FlushFolder(const std::string& path) override;
  std::unique_ptr<FolderLock> LockFolder(const std::string& folder,
                                         std::error_code& error) override;
  std::int64_t FreeBytes(int drive) override;
  // Follows the current folder when it or a folder above it is renamed.
  std::string CurrentDirectory() override;
  std::error_code ChangeDirectory(const std::string& path) override;
  std::vector<char> Drives() override;
  std::vector<std::string> Subdirectories(const std::string& path) override;
  std::vector<std::string> FileNames(const std::string& path) override;
  // Empty for an empty path, and for a relative path when there is no current folder.
  std::string FullPath(const std::string& path) override;
  std::string HostPath(const std::string& path) override;
  std::string FromHostPath(const std::string& host_path) override;
  std::optional<FileIdentity> Identity(const std::string& path) override;
  std::unique_ptr<FolderHold> Confine(const std::string& folder, std::error_code& error) override;

 private:
  struct Volume;    // a drive's free bytes
  struct Contents;  // a file's bytes, time and sharing, shared with its handles
  struct Node;      // a file or a folder in the tree
  struct Drive;
  struct Location;
  class Handle;
  class HeldFolder;

  // kCreatePlain: kCreate that takes a link at the name as itself, and refuses it.
  enum class OpenMode { kCreate, kCreateNew, kCreatePlain, kReadWrite, kRead };
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode, std::error_code& error);

  // Callers hold mutex_.
  std::string FullPathLocked(const std::string& path) const;
  // `follow_last`: a link as the last component is followed rather than taken as itself.
  Location Locate(const std::string& path, bool follow_last = true, int depth = 0) const;
  static std::string PathOf(const Node* node);
  // A folder, or a link that leads to one.
  bool LeadsToFolder(const Node& node) const;

  class Hold;
  // The entry itself when the path lies below a held folder, else as Locate(path) finds it.
  Location LocateEntry(const std::string& path) const;
  // The folder `path` names, reached from its drive's root through no link at all.
  Location LocateWithoutLinks(const std::string& path) const;
  bool IsHeld(const Node* node) const;
  // Whether `node` is a held folder or lies above one.
  bool HeldOrAbove(const Node* node) const;

  mutable std::mutex mutex_;
  std::map<char, std::unique_ptr<Drive>> drives_;  // by capital letter
  std::set<char> missing_drives_;                  // capital letters, none of them in drives_
  Node* current_ = nullptr;               // a folder of some drive, which RemoveDir never takes
  std::multimap<const Node*, int> held_;  // each held folder with the number of its hold
  int holds_made_ = 0;
};

}  // namespace brontel::platform::testing
