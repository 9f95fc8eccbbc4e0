// The file system on Windows: paths are the system's own, so translation is the identity. Paths
// are UTF-8 inside the system and UTF-16 at the wide API; long paths take the "\\?\" form (see
// wide_path.h), so a deep or non-English destination works.
//
// Sharing follows the contract: CreateWritableFile opens without sharing, the other opens share
// reading, writing and deleting with each other, so an open that would conflict fails with
// device_or_resource_busy. Attributes, times, read-only protection and free space are the
// system's own. Failures are reported as generic error codes (win32_error.h).
//
// Confined folders are held open as themselves without delete sharing, with every folder above
// them (folder_holds.h): the system then refuses every process, this one included, to rename or
// remove them or to put a link in their place, and Rename reports that as
// device_or_resource_busy. Calls below them go by name as ever; the holds are what keep a
// link out of their way.
//
// A folder's lock is a file of its own in the folder (win32_folder_lock.h).
#pragma once

#include <memory>

#include "platform/file_system.h"
#include "platform/win32/folder_holds.h"

namespace brontel::platform::win32 {

class Win32FileSystem : public FileSystem {
 public:
  // Only read-only, hidden, system, directory, archive and reparse point (kAttrLink) are
  // reported.
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override;
  std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) override;
  std::error_code CreateDir(const std::string& path) override;
  // An existing file keeps its attributes; it is emptied only once it is open.
  std::unique_ptr<FileHandle> CreateWritableFile(const std::string& path,
                                                 std::error_code& error) override;
  // A folder fails with is_a_directory.
  std::unique_ptr<FileHandle> CreateNewFile(const std::string& path,
                                            std::error_code& error) override;
  // The reparse point itself is opened (FILE_FLAG_OPEN_REPARSE_POINT) and judged by its handle,
  // so nothing can take the name between the look and the emptying.
  std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string& path,
                                                     std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFile(const std::string& path, std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFileForReading(const std::string& path,
                                                 std::error_code& error) override;
  // CopyFileW; a folder as source or target fails with is_a_directory, a file onto itself with
  // device_or_resource_busy.
  std::error_code Copy(const std::string& from, const std::string& to) override;
  // Also renames folders, changes only the letter case of a name, and moves a file to another
  // volume by copying it.
  std::error_code Rename(const std::string& from, const std::string& to) override;
  // MoveFileExW replacing an existing file; a file held open without delete sharing is refused
  // by the system (device_or_resource_busy).
  std::error_code RenameReplacing(const std::string& from, const std::string& to) override;
  std::error_code CheckReplaceable(const std::string& path) override;
  // A folder is refused (is_a_directory); a file held open without delete sharing by the
  // system (device_or_resource_busy).
  std::error_code RemoveFile(const std::string& path) override;
  // A reparse point: DeleteFileW, or RemoveDirectoryW for one that is a folder.
  std::error_code RemoveLink(const std::string& path) override;
  std::optional<std::string> LinkTarget(const std::string& path) override;
  std::error_code RemoveDir(const std::string& path) override;
  std::error_code FlushFolder(const std::string& path) override;
  std::unique_ptr<FolderLock> LockFolder(const std::string& folder,
                                         std::error_code& error) override;
  // The bytes the calling user may still write on the drive.
  std::int64_t FreeBytes(int drive) override;
  std::string CurrentDirectory() override;
  std::error_code ChangeDirectory(const std::string& path) override;
  // GetLogicalDrives: every drive the system knows, whether or not a medium is in it.
  std::vector<char> Drives() override;
  std::vector<std::string> Subdirectories(const std::string& path) override;
  std::vector<std::string> FileNames(const std::string& path) override;
  // GetFullPathNameW, with a capital drive letter and no separator at the end except at a
  // drive root; empty for an empty path.
  std::string FullPath(const std::string& path) override;
  // The identity: on Windows the system's paths are the host's.
  std::string HostPath(const std::string& path) override;
  std::string FromHostPath(const std::string& host_path) override;
  // The volume's serial number and the file's 128-bit number (FileIdInfo) where the system has
  // them, else the serial and file index of GetFileInformationByHandle.
  std::optional<FileIdentity> Identity(const std::string& path) override;
  // A folder to add to the hold is found by its full path, spelled as the confined one is.
  std::unique_ptr<FolderHold> Confine(const std::string& folder, std::error_code& error) override;

 private:
  class Hold;

  FolderHolds holds_;
};

}  // namespace brontel::platform::win32
