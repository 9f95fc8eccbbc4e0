// A file system that passes every call to another one. Derive from it to change only some
// operations (a test double that breaks writes, say) and keep the rest as the target does them.
#pragma once

#include "platform/file_system.h"

namespace brontel::platform {

// Each override passes its arguments unchanged to the target and returns the target's result as it
// is, out-parameters included. A derived class that overrides one call therefore still reaches the
// target for all the others, and can reach it through target() from inside its own overrides.
class FileSystemWrapper : public FileSystem {
 public:
  // `target` is not owned and must outlive this object.
  explicit FileSystemWrapper(FileSystem* target) : target_(target) {}

  // Lets an override run the real operation before or after changing its behaviour.
  FileSystem* target() const { return target_; }

  std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
    return target_->GetAttributes(path);
  }
  std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return target_->SetAttributes(path, attributes);
  }
  std::error_code CreateDir(const std::string& path) override { return target_->CreateDir(path); }
  // The error code is written by the target alone: this layer neither clears nor sets it, so after
  // a call it holds whatever the target left there.
  std::unique_ptr<FileHandle> CreateWritableFile(const std::string& path,
                                                 std::error_code& error) override {
    return target_->CreateWritableFile(path, error);
  }
  std::unique_ptr<FileHandle> CreateNewFile(const std::string& path,
                                            std::error_code& error) override {
    return target_->CreateNewFile(path, error);
  }
  std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string& path,
                                                     std::error_code& error) override {
    return target_->CreateOrEmptyPlainFile(path, error);
  }
  std::unique_ptr<FileHandle> OpenFile(const std::string& path, std::error_code& error) override {
    return target_->OpenFile(path, error);
  }
  std::unique_ptr<FileHandle> OpenFileForReading(const std::string& path,
                                                 std::error_code& error) override {
    return target_->OpenFileForReading(path, error);
  }
  std::error_code Copy(const std::string& from, const std::string& to) override {
    return target_->Copy(from, to);
  }
  std::error_code Rename(const std::string& from, const std::string& to) override {
    return target_->Rename(from, to);
  }
  // The one-step replacement and the error cases in the interface's contract come entirely from
  // the target; an override of RenameReplacing has to keep them itself.
  std::error_code RenameReplacing(const std::string& from, const std::string& to) override {
    return target_->RenameReplacing(from, to);
  }
  // Still forwarded when RenameReplacing is overridden, so the check then reports the target's
  // answer, not the override's.
  std::error_code CheckReplaceable(const std::string& path) override {
    return target_->CheckReplaceable(path);
  }
  std::error_code RemoveFile(const std::string& path) override { return target_->RemoveFile(path); }
  std::error_code RemoveLink(const std::string& path) override { return target_->RemoveLink(path); }
  std::optional<std::string> LinkTarget(const std::string& path) override {
    return target_->LinkTarget(path);
  }
  std::error_code RemoveDir(const std::string& path) override { return target_->RemoveDir(path); }
  std::error_code FlushFolder(const std::string& path) override {
    return target_->FlushFolder(path);
  }
  // The lock and its errors are the target's, with the same rules on links, busy folders and
  // missing folders.
  std::unique_ptr<FolderLock> LockFolder(const std::string& folder,
                                         std::error_code& error) override {
    return target_->LockFolder(folder, error);
  }
  std::int64_t FreeBytes(int drive) override { return target_->FreeBytes(drive); }
  std::string CurrentDirectory() override { return target_->CurrentDirectory(); }
  std::error_code ChangeDirectory(const std::string& path) override {
    return target_->ChangeDirectory(path);
  }
  std::vector<char> Drives() override { return target_->Drives(); }
  std::vector<std::string> Subdirectories(const std::string& path) override {
    return target_->Subdirectories(path);
  }
  std::vector<std::string> FileNames(const std::string& path) override {
    return target_->FileNames(path);
  }
  // Path translation stays with the target too, so a wrapper that redirects opens does not change
  // what FullPath, HostPath or FromHostPath report.
  std::string FullPath(const std::string& path) override { return target_->FullPath(path); }
  std::string HostPath(const std::string& path) override { return target_->HostPath(path); }
  std::string FromHostPath(const std::string& host_path) override {
    return target_->FromHostPath(host_path);
  }
  std::optional<FileIdentity> Identity(const std::string& path) override {
    return target_->Identity(path);
  }
  // The hold is the target's: its calls keep the folder for the target and for this wrapper.
  std::unique_ptr<FolderHold> Confine(const std::string& folder, std::error_code& error) override {
    return target_->Confine(folder, error);
  }

 private:
  // Every call dereferences it without a check; destroying the wrapper leaves the target alone.
  FileSystem* target_;
};

}  // namespace brontel::platform
