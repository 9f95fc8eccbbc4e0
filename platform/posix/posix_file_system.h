// The file system over a POSIX host, translating Windows paths through the drive map the way
// Wine does.
//
// Path translation. A path is first made absolute (FullPath), then its drive is looked up in a
// drive map read afresh from the environment, then each component is found in its folder as
// spelled or else among the folder's entries without regard to case (the byte-wise smallest of
// several matches); components that do not exist are used as spelled.
//
// Attributes. Directory comes from the host. Read-only is a file whose owner may not write it;
// setting it clears every write bit, clearing it gives the owner write permission back. The
// read-only bit of folders is neither reported nor set, since on the host it would stop files
// from being created inside. Hidden, system and archive live in the extended attribute
// "user.DOSATTRIB" as text ("0x22"); where the file system has no extended attributes they read
// as clear and setting them is silently skipped. Nothing is invented: a file without the
// extended attribute reports only its read-only and directory bits (no archive bit).
//
// Windows rules that the host would not enforce by itself, kept here because the system relies
// on them (and the host's superuser would bypass permission bits): a read-only file cannot be
// opened for writing, replaced by CreateWritableFile or Copy, or deleted (permission_denied). A
// file opened by CreateWritableFile holds an exclusive flock and every other open a shared one, so
// an open that would conflict fails with device_or_resource_busy; Copy takes the same locks on its
// source (shared) and target (exclusive), RenameReplacing an exclusive one on the file it
// replaces, RemoveFile a shared one on the file it removes (so a file held by CreateWritableFile
// stays, as on Windows). Rename ignores them.
//
// Links. A symbolic link reports kAttrLink, with kAttrDirectory when it leads to a folder; it is
// listed among the subfolders then, else among the files (also when it leads nowhere).
// RemoveLink and RemoveFile unlink the link itself.
//
// Identity. The host's device and inode number of the entry (lstat): a drive mapped onto a
// folder that another drive holds too, or a second hard link, names the same file.
//
// Confined folders. Confine opens the folder by walking from the host's root with
// O_NOFOLLOW|O_DIRECTORY, part by part, and keeps the descriptor; every call on a path below it
// opens the folders under it the same way from that descriptor and ends with the *at() call on
// the last one, so a folder swapped for a link after the check, or the held folder renamed
// away, never leads a call elsewhere.
//
// Folder locks are flock on the folder itself (posix_folder_lock.h): nothing is written into it,
// and it can be removed while locked.
#pragma once

#include <memory>

#include "platform/file_system.h"
#include "platform/posix/held_folders.h"

namespace brontel::platform::posix {

class PosixFileSystem : public FileSystem {
 public:
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override;
  std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) override;
  std::error_code CreateDir(const std::string& path) override;
  std::unique_ptr<FileHandle> CreateWritableFile(const std::string& path,
                                                 std::error_code& error) override;
  std::unique_ptr<FileHandle> CreateNewFile(const std::string& path,
                                            std::error_code& error) override;
  // The file is judged once it is open (O_NOFOLLOW), so nothing can take its name in between.
  std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string& path,
                                                     std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFile(const std::string& path, std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFileForReading(const std::string& path,
                                                 std::error_code& error) override;
  // Same file as source and target fails with device_or_resource_busy rather than emptying it.
  // A failed copy leaves no partial target behind.
  std::error_code Copy(const std::string& from, const std::string& to) override;
  // Also renames folders, and changes only the letter case of a name. A file moved to another
  // host file system is copied and then deleted.
  std::error_code Rename(const std::string& from, const std::string& to) override;
  // An existing target is found without regard to case and keeps its spelling. A target that
  // someone holds open has a lock this takes no share of (see above).
  std::error_code RenameReplacing(const std::string& from, const std::string& to) override;
  std::error_code CheckReplaceable(const std::string& path) override;
  // Removes a file or a symbolic link; a folder is refused (is_a_directory).
  std::error_code RemoveFile(const std::string& path) override;
  std::error_code RemoveLink(const std::string& path) override;
  std::optional<std::string> LinkTarget(const std::string& path) override;
  std::error_code RemoveDir(const std::string& path) override;
  std::error_code FlushFolder(const std::string& path) override;
  std::unique_ptr<FolderLock> LockFolder(const std::string& folder,
                                         std::error_code& error) override;
  // The bytes an unprivileged user may still write on the file system of the drive's root.
  std::int64_t FreeBytes(int drive) override;
  std::string CurrentDirectory() override;
  std::error_code ChangeDirectory(const std::string& path) override;
  // Mapped drives whether or not their root can be reached.
  std::vector<char> Drives() override;
  std::vector<std::string> Subdirectories(const std::string& path) override;
  std::vector<std::string> FileNames(const std::string& path) override;
  // Empty for an empty path, and for a path relative to a current folder that no drive holds.
  std::string FullPath(const std::string& path) override;
  std::string HostPath(const std::string& path) override;
  std::string FromHostPath(const std::string& host_path) override;
  std::optional<FileIdentity> Identity(const std::string& path) override;
  // no_such_file_or_directory when the drive's host root cannot be reached.
  std::unique_ptr<FolderHold> Confine(const std::string& folder, std::error_code& error) override;

 private:
  class Hold;

  HeldFolders held_;
};

}  // namespace brontel::platform::posix
