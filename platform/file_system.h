// The file system as the system sees it: Windows paths (drive letters, "\" separators, letters
// compared without regard to case). Implementations translate to the host at their boundary.
// None of these operations raises; failures come back as results for the caller to judge.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_stream.h"
#include "platform/folder_lock.h"

namespace brontel::platform {

// File attribute bits in the Windows numbering.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
// A link (a POSIX symbolic link, a Windows reparse point): the entry itself, whatever it leads
// to. A link that leads to a folder reports kAttrDirectory as well.
inline constexpr std::uint32_t kAttrLink = 0x400;

// Which file or folder a path names, as the system tells them apart: the volume and the file's
// number on it (a device and an inode on POSIX). Two spellings of one folder (a short name,
// another letter case, another drive mapped onto it) have the same identity. Compare them only
// within one run: numbers may be given again once a file is gone.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t file_high = 0;  // the rest of a file number that takes 128 bits; 0 elsewhere
  bool operator==(const FileIdentity&) const = default;
};

// Keeps the folders that FileSystem::Confine checked in place while it lives. It must be
// destroyed before the file system that gave it.
class FolderHold {
 public:
  virtual ~FolderHold() = default;
  // Holds `folder` too: a folder below the confined one (Backup, say, right after the caller
  // made it), checked from the confined folder down as Confine checks its folder, with the
  // same errors; invalid_argument when it does not lie below the confined folder. Holding a
  // folder that is held already changes nothing.
  virtual std::error_code Add(const std::string& folder) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The process-wide instance for this host. Never null; owned by the library, lives for the
  // whole run. It reads its drive map from the environment on each path translation, so tests
  // may point WINEPREFIX at a folder of their own.
  static FileSystem* Default();

  // Attributes of a file or folder, or nullopt when it does not exist or cannot be read.
  virtual std::optional<std::uint32_t> GetAttributes(const std::string& path) = 0;
  // Sets read-only, hidden, system and archive as given; the directory bit is ignored.
  virtual std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) = 0;

  // Creates one folder; its parent must exist. Fails when it exists already.
  virtual std::error_code CreateDir(const std::string& path) = 0;
  // Creates a file, or empties an existing one, open for reading and writing without sharing.
  // Returns null and sets `error` on failure.
  virtual std::unique_ptr<FileHandle> CreateWritableFile(const std::string& path,
                                                         std::error_code& error) = 0;
  // Creates a file that is not there yet, open for reading and writing without sharing. Fails
  // with file_exists when anything has the name already (a file, a folder, a link, even one that
  // leads nowhere): what someone put at the name is never opened or written through. Returns
  // null and sets `error` on failure.
  virtual std::unique_ptr<FileHandle> CreateNewFile(const std::string& path,
                                                    std::error_code& error) = 0;
  // Creates a file, or empties an existing one, where the name comes from outside (a log the
  // user names): a link at `path` is never followed (too_many_symbolic_link_levels, even one that
  // leads nowhere), and an existing file is emptied only when it is a plain file that no other
  // hard link shares (too_many_links; permission_denied for a read-only file or anything else that
  // is not a plain file, is_a_directory for a folder). A refused file is left as it was. Open for
  // reading and writing without sharing, as CreateWritableFile. Returns null and sets `error` on
  // failure.
  virtual std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string& path,
                                                             std::error_code& error) = 0;
  // Opens an existing file for reading and writing. Returns null and sets `error` on failure.
  virtual std::unique_ptr<FileHandle> OpenFile(const std::string& path, std::error_code& error) = 0;
  // Opens an existing file for reading only. Returns null and sets `error` on failure.
  virtual std::unique_ptr<FileHandle> OpenFileForReading(const std::string& path,
                                                         std::error_code& error) = 0;
  // Copies a file with its contents, time and attributes, replacing an existing target. The copy
  // is flushed to the device (see FileHandle::Flush) before this returns.
  virtual std::error_code Copy(const std::string& from, const std::string& to) = 0;
  // Renames a file in one step; fails when the target exists, and with cross_device_link when
  // the two lie on different volumes (a copy would not be one step).
  virtual std::error_code Rename(const std::string& from, const std::string& to) = 0;
  // Renames the file `from` onto `to` in one step, replacing a file there: at every instant
  // `to` names either the old file or the whole new one, also if the process dies. Both must
  // lie in the same folder or at least on the same volume (cross_device_link otherwise). Fails,
  // leaving both untouched, when `to` is a folder (is_a_directory), a read-only file
  // (permission_denied) or a file someone holds open (device_or_resource_busy).
  virtual std::error_code RenameReplacing(const std::string& from, const std::string& to) = 0;
  // Whether RenameReplacing could put a file in place of `path` now, asked without changing
  // anything: no error when nothing is there or a file that can be replaced; otherwise the error
  // RenameReplacing would give (is_a_directory, permission_denied for a read-only file,
  // device_or_resource_busy for a file someone holds open).
  virtual std::error_code CheckReplaceable(const std::string& path) = 0;
  // Removes a file. A file held open by a handle of CreateWritableFile (which shares nothing)
  // is refused with device_or_resource_busy, as Windows refuses it; a read-only one with
  // permission_denied.
  virtual std::error_code RemoveFile(const std::string& path) = 0;
  // Removes the link `path` itself, never anything it leads to: invalid_argument when `path` is
  // no link (kAttrLink), no_such_file_or_directory when nothing is there.
  virtual std::error_code RemoveLink(const std::string& path) = 0;
  // Where the link `path` leads, as a full Windows path (or the link's own text when it leads
  // off every drive); nullopt when `path` is no link or cannot be read.
  virtual std::optional<std::string> LinkTarget(const std::string& path) = 0;
  // Removes the empty folder `path`: directory_not_empty when anything is in it, not_a_directory
  // for a file.
  virtual std::error_code RemoveDir(const std::string& path) = 0;
  // Writes the folder's entries (the names made, renamed and removed in it) to the device, so
  // that they survive a power cut. Windows cannot flush a folder; its renames that matter are
  // written through, and there this does nothing.
  virtual std::error_code FlushFolder(const std::string& path) = 0;
  // Locks the folder `folder` for the caller: the lock (see FolderLock), or null with `error`
  // set. device_or_resource_busy when another holder has it (another process, or another lock
  // of this one); no_such_file_or_directory when nothing is there; not_a_directory for a file;
  // too_many_symbolic_link_levels when the folder (or the lock's file, see kFolderLockFileName)
  // is a link, which is never locked through; other errors as the system gives them. Where the
  // lock keeps a file in the folder, the folder cannot be removed while it is held: destroy the
  // lock first.
  virtual std::unique_ptr<FolderLock> LockFolder(const std::string& folder,
                                                 std::error_code& error) = 0;

  // Free bytes on drive `drive` (1 = A, 2 = B, ..., 0 = the current drive), -1 when it cannot
  // be queried (no such drive, or its root cannot be reached).
  virtual std::int64_t FreeBytes(int drive) = 0;

  // The process's current folder as a Windows path (for instance "C:\users\me"), found through
  // the reverse drive map; empty when no drive holds it.
  virtual std::string CurrentDirectory() = 0;
  virtual std::error_code ChangeDirectory(const std::string& path) = 0;

  // The mapped drive letters, small, in alphabetical order.
  virtual std::vector<char> Drives() = 0;
  // Names of the subfolders of `path`, sorted without regard to case; "." and ".." left out.
  // A link that leads to a folder is listed here, as Windows lists it; GetAttributes tells it
  // apart.
  virtual std::vector<std::string> Subdirectories(const std::string& path) = 0;
  // Names of the files (everything but folders, links that lead nowhere among them) in `path`,
  // in the same order; empty when it is no folder.
  virtual std::vector<std::string> FileNames(const std::string& path) = 0;

  // The Windows path made absolute and normal: "." and ".." resolved, drive root a boundary,
  // a relative path joined to the current folder, a leading "\" to the current drive.
  virtual std::string FullPath(const std::string& path) = 0;

  // The host path that a Windows path maps to (existing components found without regard to
  // case, missing ones as spelled); empty when its drive is not mapped.
  virtual std::string HostPath(const std::string& path) = 0;
  // The Windows path of a host path through the reverse drive map (the drive whose host root is
  // the longest prefix); empty when no drive holds it.
  virtual std::string FromHostPath(const std::string& host_path) = 0;

  // The identity of the file, folder or link at `path`: a link as the last part is the link
  // itself, never what it leads to (links on the way there are followed, but below a confined
  // folder: see Confine); nullopt when nothing
  // is there or the system cannot say. Changes nothing and asks for no access to the contents,
  // so a file someone holds open without sharing has one too.
  virtual std::optional<FileIdentity> Identity(const std::string& path) = 0;
  // Confines the work below `folder`, an existing folder, for as long as the returned hold
  // lives, so that nothing planted among its folders leads a call elsewhere. First `folder` is
  // checked from its drive's root down: when a part of its path (itself included) is a link,
  // nothing is held and `error` is too_many_symbolic_link_levels; no_such_file_or_directory or
  // not_a_directory when it is missing or no folder. Returns null with `error` set on failure.
  //
  // While the hold lives, the held folders (`folder` and those added) and the folders above
  // them keep their place: Rename of any of them fails with device_or_resource_busy, and
  // RemoveDir of a held folder lets go of it just before it removes it (an empty folder only,
  // as ever). Paths are matched to a held folder by their Windows spelling (letters without
  // regard to case); outside every held folder calls go as without a hold, links followed.
  //
  // Below a held folder no call follows a link on the way: a link among the folders below fails
  // the call with too_many_symbolic_link_levels and leaves what it leads to untouched. A link
  // as the last part is the link itself for GetAttributes, LinkTarget, RemoveLink, RemoveFile,
  // CheckReplaceable, the source of Rename and the target of RenameReplacing; every other call
  // that would go through it (the opens, SetAttributes, Copy, the source of RenameReplacing,
  // the listings, FlushFolder, ChangeDirectory) fails with too_many_symbolic_link_levels.
  // On Windows only the holds stand behind this paragraph (see Win32FileSystem): below them
  // calls go as without a hold, so work below a held folder keeps to the entries of held
  // folders (Add the folders made on the way).
  virtual std::unique_ptr<FolderHold> Confine(const std::string& folder,
                                              std::error_code& error) = 0;
};

}  // namespace brontel::platform
