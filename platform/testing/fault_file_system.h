// A file system for tests that passes everything to another one but can be told to fail in the
// ways a real disk fails, so that every error path can be shown without a broken disk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/file_system_wrapper.h"

namespace brontel::platform::testing {

// The calls of a file system that change what is on the disk.
enum class Change {
  kCreateDir,
  kCreateFile,  // CreateWritableFile, CreateNewFile and CreateOrEmptyPlainFile
  kWrite,       // Write through a handle
  kSetTime,     // SetDosDateTime through a handle
  kSetAttributes,
  kCopy,
  kRename,
  kRenameReplacing,
  kRemoveFile,  // RemoveFile and RemoveLink
  kRemoveDir,
};
inline constexpr int kChangeKinds = 10;

enum class WriteFault {
  kShort,        // the write takes half of its bytes (none of a single byte); errno EIO
  kDeviceError,  // the write takes nothing and reports -1; errno EIO
};

// Wraps `base` (not owned; it must outlive this object). Starts without faults; each setter
// takes effect for the calls that follow it. A refused operation returns permission_denied and
// leaves the base untouched. The handles it gives out share its fault settings and may outlive
// it. Not thread-safe.
class FaultFileSystem : public FileSystemWrapper {
 public:
  explicit FaultFileSystem(FileSystem* base);

  // The `n`-th Write from now on (1 for the next), counted over every handle this file system
  // has opened, fails as `kind` says; later writes pass again. n <= 0 cancels.
  void FailWrite(int n, WriteFault kind = WriteFault::kShort);
  // A disk with `free_bytes` left: FreeBytes reports that much for every drive the base can
  // query (-1 stays -1), and writes through the handles take bytes only until that many more
  // have been written, then return short with errno ENOSPC.
  void SetDiskFull(std::int64_t free_bytes = 0);
  void RefuseCreateFile(bool refuse = true) { refuse_create_file_ = refuse; }
  void RefuseCreateDirectory(bool refuse = true) { refuse_create_directory_ = refuse; }
  // Refuses Rename, RenameReplacing, Copy, RemoveFile, RemoveLink and RemoveDir alike.
  void RefuseMoveCopyDelete(bool refuse = true) { refuse_move_copy_delete_ = refuse; }
  // Writes seen so far through this file system's handles.
  int WriteCount() const;

  // The `n`-th call of kind `call` from now on (1 for the next) fails with `error` without
  // reaching the base; later calls pass again. n <= 0 cancels. For kWrite the write takes
  // nothing and reports -1 with errno set from `error`; for kSetTime it reports false.
  void FailCall(Change call, int n, std::errc error = std::errc::io_error);
  // `count` calls of kind `call` in a row, from the next one, fail with `error`.
  void FailCalls(Change call, int count, std::errc error);
  // Calls of kind `call` seen so far, failed ones included.
  int CallCount(Change call) const;
  // Called before every changing call, failed or not, with its kind: a test can stop the
  // process there. Empty to remove.
  void OnChange(std::function<void(Change)> hook);

  std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) override;
  std::error_code CreateDir(const std::string& path) override;
  std::unique_ptr<FileHandle> CreateWritableFile(const std::string& path,
                                                 std::error_code& error) override;
  std::unique_ptr<FileHandle> CreateNewFile(const std::string& path,
                                            std::error_code& error) override;
  std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string& path,
                                                     std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFile(const std::string& path, std::error_code& error) override;
  std::unique_ptr<FileHandle> OpenFileForReading(const std::string& path,
                                                 std::error_code& error) override;
  std::error_code Copy(const std::string& from, const std::string& to) override;
  std::error_code Rename(const std::string& from, const std::string& to) override;
  std::error_code RenameReplacing(const std::string& from, const std::string& to) override;
  std::error_code RemoveFile(const std::string& path) override;
  std::error_code RemoveLink(const std::string& path) override;
  std::error_code RemoveDir(const std::string& path) override;
  std::int64_t FreeBytes(int drive) override;

  struct Faults;  // shared with the handles

 private:
  std::unique_ptr<FileHandle> Wrap(std::unique_ptr<FileHandle> handle);
  // Counts a call of `call`, runs the hook, and gives the error it is to fail with, if any.
  std::error_code Enter(Change call);

  std::shared_ptr<Faults> faults_;
  bool refuse_create_file_ = false;
  bool refuse_create_directory_ = false;
  bool refuse_move_copy_delete_ = false;
};

}  // namespace brontel::platform::testing
