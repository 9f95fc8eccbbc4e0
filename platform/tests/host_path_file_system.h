// A file system for tests that only answers FromHostPath, with a function the test gives; every
// other operation fails. Lets code that names host folders be tested without the drive map.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"

namespace brontel::platform::testing {

// Every FileSystem call except FromHostPath fails or comes back empty. Calls that return an error
// code give operation_not_supported, and calls that return a handle give null with that error set.
// Queries give nullopt, an empty string or an empty list. FromHostPath alone runs the mapping
// passed in, so the test decides what each host path becomes.
class HostPathFileSystem : public FileSystem {
 public:
  using Mapping = std::function<std::string(const std::string&)>;
  // The mapping is moved in and called on every FromHostPath. It must not be an empty
  // std::function, since calling one throws std::bad_function_call.
  explicit HostPathFileSystem(Mapping from_host) : from_host_(std::move(from_host)) {}

  // "Z:" followed by the host path with "/" turned into "\", as a Wine prefix's Z: drive gives.
  static std::string ThroughDriveZ(const std::string& host_path) {
    std::string path = "Z:" + host_path;
    for (char& c : path) {
      // Only forward slashes are swapped, and backslashes already in the host path stay as they
      // are.
      if (c == '/') c = '\\';
    }
    return path;
  }

  // The mapping's answer is returned as it is, with no case or separator changes.
  std::string FromHostPath(const std::string& host_path) override { return from_host_(host_path); }

  // An empty optional tells callers the path does not exist, so to any code asking, every path
  // looks absent.
  std::optional<std::uint32_t> GetAttributes(const std::string&) override { return {}; }
  std::error_code SetAttributes(const std::string&, std::uint32_t) override { return Refused(); }
  std::error_code CreateDir(const std::string&) override { return Refused(); }
  std::unique_ptr<FileHandle> CreateWritableFile(const std::string&,
                                                 std::error_code& error) override {
    error = Refused();
    return nullptr;
  }
  std::unique_ptr<FileHandle> CreateNewFile(const std::string&, std::error_code& error) override {
    error = Refused();
    return nullptr;
  }
  std::unique_ptr<FileHandle> CreateOrEmptyPlainFile(const std::string&,
                                                     std::error_code& error) override {
    error = Refused();
    return nullptr;
  }
  std::unique_ptr<FileHandle> OpenFile(const std::string&, std::error_code& error) override {
    error = Refused();
    return nullptr;
  }
  std::unique_ptr<FileHandle> OpenFileForReading(const std::string&,
                                                 std::error_code& error) override {
    error = Refused();
    return nullptr;
  }
  std::error_code Copy(const std::string&, const std::string&) override { return Refused(); }
  std::error_code Rename(const std::string&, const std::string&) override { return Refused(); }
  std::error_code RenameReplacing(const std::string&, const std::string&) override {
    return Refused();
  }
  std::error_code CheckReplaceable(const std::string&) override { return Refused(); }
  std::error_code RemoveFile(const std::string&) override { return Refused(); }
  std::error_code RemoveLink(const std::string&) override { return Refused(); }
  std::optional<std::string> LinkTarget(const std::string&) override { return std::nullopt; }
  std::error_code RemoveDir(const std::string&) override { return Refused(); }
  // This is the one mutating call that reports success instead of operation_not_supported, so
  // flushing any folder never fails here.
  std::error_code FlushFolder(const std::string&) override { return {}; }
  std::unique_ptr<FolderLock> LockFolder(const std::string&, std::error_code& error) override {
    error = Refused();
    return nullptr;
  }
  // The result is -1 for every drive number, including 0 (the current drive).
  std::int64_t FreeBytes(int) override { return -1; }
  std::string CurrentDirectory() override { return {}; }
  std::error_code ChangeDirectory(const std::string&) override { return Refused(); }
  std::vector<char> Drives() override { return {}; }
  std::vector<std::string> Subdirectories(const std::string&) override { return {}; }
  std::vector<std::string> FileNames(const std::string&) override { return {}; }
  // The path is handed back unchanged rather than resolved, so relative paths stay relative.
  std::string FullPath(const std::string& path) override { return path; }
  std::string HostPath(const std::string&) override { return {}; }
  std::optional<FileIdentity> Identity(const std::string&) override { return std::nullopt; }
  std::unique_ptr<FolderHold> Confine(const std::string&, std::error_code& error) override {
    error = Refused();
    return nullptr;
  }

 private:
  // This is the single error that every refused call shares, so a test can compare against
  // operation_not_supported.
  static std::error_code Refused() {
    return std::make_error_code(std::errc::operation_not_supported);
  }
  Mapping from_host_;
};

}  // namespace brontel::platform::testing
