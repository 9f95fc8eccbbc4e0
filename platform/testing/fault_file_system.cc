/*
 * Forwards every call to the wrapped file system, but first passes each disk-changing call through
 * one shared Faults record. That record counts the call by kind, runs the test's hook and decides
 * from the armed numbers whether the call fails before it reaches the base. Each handle opened
 * here is wrapped in a FaultyHandle that shares the same record, so write and time-setting faults
 * count across all handles. Setters arm a fault relative to the counts already seen, so with n > 0
 * the fault lands on a call made after the setter.
 */
#include "platform/testing/fault_file_system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace brontel::platform::testing {

// Held through shared_ptr by the file system and by every FaultyHandle, so a handle still finds
// its counters after the FaultFileSystem is destroyed.
struct FaultFileSystem::Faults {
  // Counts only writes that got past Enter: a write failed through FailCall(kWrite, ...) raises
  // CallCount(kWrite) but not this number, so FailWrite's numbering skips it.
  int writes = 0;
  int fail_at = 0;  // number of the write that fails; 0 for none
  WriteFault kind = WriteFault::kShort;
  // Lowered by every byte a wrapped handle writes; FreeBytes reports it instead of the base's
  // figure.
  std::optional<std::int64_t> free_bytes;  // set while the disk is full

  // The counter and the armed window for one kind of call; a window with fail_from 0 is disarmed.
  struct Calls {
    int seen = 0;
    int fail_from = 0;  // numbers fail_from .. fail_to of this kind fail; 0 for none
    int fail_to = 0;
    std::errc error = std::errc::io_error;
  };
  // Indexed by the Change value cast to an index, so kChangeKinds has to cover every Change
  // enumerator.
  std::array<Calls, kChangeKinds> calls;
  std::function<void(Change)> hook;

  // Counts a call, runs the hook, and gives the error it fails with (none: empty).
  std::error_code Enter(Change call) {
    Calls& c = calls[static_cast<std::size_t>(call)];
    // The count rises before the window is checked, so a window armed at seen + n catches exactly
    // the n-th call after the setter.
    ++c.seen;
    if (hook) hook(call);
    // Example: with seen at 3, FailCalls(kRename, 2, ...) arms 4..5; the fourth and fifth renames
    // fail and the sixth passes again.
    if (c.fail_from != 0 && c.seen >= c.fail_from && c.seen <= c.fail_to) {
      return std::make_error_code(c.error);
    }
    return {};
  }
};

namespace {

std::error_code Refused() { return std::make_error_code(std::errc::permission_denied); }

class FaultyHandle : public FileHandle {
 public:
  FaultyHandle(std::unique_ptr<FileHandle> base, std::shared_ptr<FaultFileSystem::Faults> faults)
      : base_(std::move(base)), faults_(std::move(faults)) {}

  // Reads are not counted or failed: only calls that change the disk are.
  std::int32_t Read(void* buffer, std::int32_t count) override {
    return base_->Read(buffer, count);
  }

  std::int32_t Write(const void* buffer, std::int32_t count) override {
    FaultFileSystem::Faults& faults = *faults_;
    // Checked first, so a FailCall fault returns before the write counter and the disk-full budget
    // are touched.
    if (const std::error_code error = faults.Enter(Change::kWrite)) {
      errno = error.value();
      return -1;
    }
    ++faults.writes;
    std::int32_t allowed = count;
    int fault_errno = 0;
    // A kShort fault keeps half of the request: 10 bytes become 5, and 1 byte becomes 0, which
    // leaves the base uncalled.
    if (faults.writes == faults.fail_at) {
      if (faults.kind == WriteFault::kDeviceError) {
        errno = EIO;
        return -1;
      }
      allowed = count / 2;
      fault_errno = EIO;
    }
    // Applied after the short-write cut, so the smaller limit wins; with 3 bytes free and a short
    // write of 10 requested, 3 bytes go through and errno is ENOSPC.
    if (faults.free_bytes && *faults.free_bytes < allowed) {
      allowed = static_cast<std::int32_t>(std::max<std::int64_t>(*faults.free_bytes, 0));
      fault_errno = ENOSPC;
    }
    const std::int32_t written = allowed > 0 ? base_->Write(buffer, allowed) : 0;
    if (written > 0 && faults.free_bytes) *faults.free_bytes -= written;
    // Set after the base call so the base cannot overwrite the fault's errno; when the base itself
    // returned -1 its own errno stays.
    if (fault_errno != 0 && written >= 0) errno = fault_errno;
    return written;
  }

  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    return base_->Seek(offset, origin);
  }
  std::int64_t Size() override { return base_->Size(); }
  bool SetDosDateTime(std::uint32_t dos_date_time) override {
    // An armed kSetTime fault reports false without calling the base, so the stored time is left
    // unchanged.
    if (faults_->Enter(Change::kSetTime)) return false;
    return base_->SetDosDateTime(dos_date_time);
  }
  bool Flush() override { return base_->Flush(); }

 private:
  std::unique_ptr<FileHandle> base_;
  std::shared_ptr<FaultFileSystem::Faults> faults_;
};

}  // namespace

FaultFileSystem::FaultFileSystem(FileSystem* base)
    : FileSystemWrapper(base), faults_(std::make_shared<Faults>()) {}

void FaultFileSystem::FailWrite(int n, WriteFault kind) {
  // Example: after 4 writes, FailWrite(2) sets fail_at to 6, the second write from now; n <= 0
  // stores 0, which no write count ever equals.
  faults_->fail_at = n > 0 ? faults_->writes + n : 0;
  faults_->kind = kind;
}

void FaultFileSystem::SetDiskFull(std::int64_t free_bytes) {
  // A negative amount is stored as 0, so every later write through a handle is cut to nothing.
  faults_->free_bytes = std::max<std::int64_t>(free_bytes, 0);
}

int FaultFileSystem::WriteCount() const { return faults_->writes; }

void FaultFileSystem::FailCall(Change call, int n, std::errc error) {
  Faults::Calls& c = faults_->calls[static_cast<std::size_t>(call)];
  // Both ends of the window get the same number, so exactly one call fails; n <= 0 stores 0, which
  // Enter reads as disarmed.
  c.fail_from = c.fail_to = n > 0 ? c.seen + n : 0;
  c.error = error;
}

void FaultFileSystem::FailCalls(Change call, int count, std::errc error) {
  Faults::Calls& c = faults_->calls[static_cast<std::size_t>(call)];
  // With count <= 0, fail_from is 0, and the window is disarmed whatever fail_to holds.
  c.fail_from = count > 0 ? c.seen + 1 : 0;
  c.fail_to = c.seen + count;
  c.error = error;
}

int FaultFileSystem::CallCount(Change call) const {
  return faults_->calls[static_cast<std::size_t>(call)].seen;
}

void FaultFileSystem::OnChange(std::function<void(Change)> hook) {
  faults_->hook = std::move(hook);
}

std::error_code FaultFileSystem::Enter(Change call) { return faults_->Enter(call); }

std::unique_ptr<FileHandle> FaultFileSystem::Wrap(std::unique_ptr<FileHandle> handle) {
  // A failed open passes its null through untouched, so the caller sees the base's error.
  if (!handle) return handle;
  return std::make_unique<FaultyHandle>(std::move(handle), faults_);
}

std::error_code FaultFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  if (const std::error_code error = Enter(Change::kSetAttributes)) return error;
  return target()->SetAttributes(path, attributes);
}

std::error_code FaultFileSystem::CreateDir(const std::string& path) {
  if (const std::error_code error = Enter(Change::kCreateDir)) return error;
  // Enter runs before the refusal flag, so a refused call is still counted and still reaches the
  // hook.
  if (refuse_create_directory_) return Refused();
  return target()->CreateDir(path);
}

std::unique_ptr<FileHandle> FaultFileSystem::CreateWritableFile(const std::string& path,
                                                                std::error_code& error) {
  if ((error = Enter(Change::kCreateFile))) return nullptr;
  if (refuse_create_file_) {
    error = Refused();
    return nullptr;
  }
  return Wrap(target()->CreateWritableFile(path, error));
}

std::unique_ptr<FileHandle> FaultFileSystem::CreateNewFile(const std::string& path,
                                                           std::error_code& error) {
  if ((error = Enter(Change::kCreateFile))) return nullptr;
  if (refuse_create_file_) {
    error = Refused();
    return nullptr;
  }
  return Wrap(target()->CreateNewFile(path, error));
}

std::unique_ptr<FileHandle> FaultFileSystem::CreateOrEmptyPlainFile(const std::string& path,
                                                                    std::error_code& error) {
  if ((error = Enter(Change::kCreateFile))) return nullptr;
  if (refuse_create_file_) {
    error = Refused();
    return nullptr;
  }
  return Wrap(target()->CreateOrEmptyPlainFile(path, error));
}

std::unique_ptr<FileHandle> FaultFileSystem::OpenFile(const std::string& path,
                                                      std::error_code& error) {
  // Opening an existing file is no change kind, but the handle is still wrapped, so its writes are
  // counted and can fail.
  return Wrap(target()->OpenFile(path, error));
}

std::unique_ptr<FileHandle> FaultFileSystem::OpenFileForReading(const std::string& path,
                                                                std::error_code& error) {
  return Wrap(target()->OpenFileForReading(path, error));
}

std::error_code FaultFileSystem::Copy(const std::string& from, const std::string& to) {
  if (const std::error_code error = Enter(Change::kCopy)) return error;
  if (refuse_move_copy_delete_) return Refused();
  return target()->Copy(from, to);
}

std::error_code FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  if (const std::error_code error = Enter(Change::kRename)) return error;
  if (refuse_move_copy_delete_) return Refused();
  return target()->Rename(from, to);
}

std::error_code FaultFileSystem::RenameReplacing(const std::string& from, const std::string& to) {
  if (const std::error_code error = Enter(Change::kRenameReplacing)) return error;
  if (refuse_move_copy_delete_) return Refused();
  return target()->RenameReplacing(from, to);
}

std::error_code FaultFileSystem::RemoveFile(const std::string& path) {
  if (const std::error_code error = Enter(Change::kRemoveFile)) return error;
  if (refuse_move_copy_delete_) return Refused();
  return target()->RemoveFile(path);
}

std::error_code FaultFileSystem::RemoveLink(const std::string& path) {
  // Shares the kRemoveFile counter and window with RemoveFile.
  if (const std::error_code error = Enter(Change::kRemoveFile)) return error;
  if (refuse_move_copy_delete_) return Refused();
  return target()->RemoveLink(path);
}

std::error_code FaultFileSystem::RemoveDir(const std::string& path) {
  if (const std::error_code error = Enter(Change::kRemoveDir)) return error;
  if (refuse_move_copy_delete_) return Refused();
  return target()->RemoveDir(path);
}

std::int64_t FaultFileSystem::FreeBytes(int drive) {
  const std::int64_t real = target()->FreeBytes(drive);
  // A negative figure from the base is returned unchanged, so a drive the base cannot query stays
  // -1 even while a full disk is set.
  if (real < 0 || !faults_->free_bytes) return real;
  return *faults_->free_bytes;
}

}  // namespace brontel::platform::testing
