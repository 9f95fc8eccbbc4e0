// Our own link object: it keeps the link's properties and reads and writes them as a shell link
// file through the file system it was given. It is the link object of hosts without a shell, and
// on every host the one that tests use over files in memory.
#include "platform/shell_link.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "base/utf8.h"
#include "platform/shell_link_file.h"
#include "platform/shell_link_host_calls.h"
#include "platform/shell_link_unknown.h"

namespace brontel::platform {

namespace {

// Files larger than this are no links; refusing them keeps a stray large file from being read
// into memory.
constexpr std::int64_t kMaxLinkFileSize = 16 * 1024 * 1024;
constexpr std::uint32_t kAttrNormal = 0x80;

// The result code of a failed file operation; the reason is also left as the thread's last
// system error.
HResult FromErrorCode(const std::error_code& error) {
  SetLastFileError(error);
  if (error == std::errc::no_such_file_or_directory) return HResultFromWin32(kErrorFileNotFound);
  if (error == std::errc::not_a_directory) return HResultFromWin32(kErrorPathNotFound);
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
      error == std::errc::read_only_file_system) {
    return HResultFromWin32(kErrorAccessDenied);
  }
  if (error == std::errc::no_space_on_device) return HResultFromWin32(kErrorDiskFull);
  return kE_FAIL;
}

// Copies a setter's text, refusing what a link file cannot hold.
HResult TakeText(const char* text, std::string& into) {
  if (text == nullptr) return kE_INVALIDARG;
  const std::size_t length = std::strlen(text);
  if (Utf16Length(std::string_view(text, length)) > kMaxLinkString) return kE_INVALIDARG;
  into.assign(text, length);
  return kS_OK;
}

class ShellLinkObject final : public ShellLinkUnknown {
 public:
  explicit ShellLinkObject(FileSystem* file_system) : file_system_(file_system) {}

  // IShellLinkA.
  HResult SetPath(const char* path) override { return Set(path, link_.target); }
  HResult SetArguments(const char* arguments) override { return Set(arguments, link_.arguments); }
  HResult SetDescription(const char* description) override {
    return Set(description, link_.description);
  }
  HResult SetWorkingDirectory(const char* directory) override {
    return Set(directory, link_.working_directory);
  }
  HResult SetIconLocation(const char* icon_path, std::int32_t icon_index) override {
    const HResult result = Set(icon_path, link_.icon_location);
    if (Succeeded(result)) link_.icon_index = icon_index;
    return result;
  }
  HResult SetShowCmd(std::int32_t show_command) override {
    link_.show_command = show_command;
    dirty_ = true;
    return kS_OK;
  }
  HResult SetHotkey(std::uint16_t hotkey) override {
    link_.hotkey = hotkey;
    dirty_ = true;
    return kS_OK;
  }
  HResult Resolve(WindowHandle /*window*/, std::uint32_t flags) override {
    if (link_.target.empty()) return kE_FAIL;
    if ((flags & kSLR_UPDATE) && RefreshTarget()) dirty_ = true;
    return kS_OK;
  }
  HResult GetPath(std::string& path) override { return Get(link_.target, path); }
  HResult GetArguments(std::string& arguments) override { return Get(link_.arguments, arguments); }
  HResult GetDescription(std::string& description) override {
    return Get(link_.description, description);
  }
  HResult GetWorkingDirectory(std::string& directory) override {
    return Get(link_.working_directory, directory);
  }
  HResult GetIconLocation(std::string& icon_path, std::int32_t& icon_index) override {
    icon_index = link_.icon_index;
    return Get(link_.icon_location, icon_path);
  }
  HResult GetShowCmd(std::int32_t& show_command) override {
    show_command = link_.show_command;
    return kS_OK;
  }
  HResult GetHotkey(std::uint16_t& hotkey) override {
    hotkey = link_.hotkey;
    return kS_OK;
  }

  // IPersistFile.
  HResult GetClassID(Guid& clsid) override {
    clsid = kCLSID_ShellLink;
    return kS_OK;
  }
  HResult IsDirty() override { return dirty_ ? kS_OK : kS_FALSE; }
  HResult Load(const char16_t* file_name, std::uint32_t /*mode*/) override {
    if (file_name == nullptr || *file_name == 0) return kE_INVALIDARG;
    std::error_code error;
    auto file = file_system_->OpenFileForReading(Utf16ToUtf8(file_name), error);
    if (file == nullptr) return FromErrorCode(error);
    const std::int64_t size = file->Size();
    if (size < 0) return kE_FAIL;
    if (size > kMaxLinkFileSize) return HResultFromWin32(kErrorBadFormat);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::int32_t got =
          file->Read(bytes.data() + done, static_cast<std::int32_t>(bytes.size() - done));
      if (got < 0) return kE_FAIL;
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    auto link = DecodeShellLink(bytes);
    if (!link) return HResultFromWin32(kErrorBadFormat);
    link_ = std::move(*link);
    current_file_ = file_name;
    dirty_ = false;
    return kS_OK;
  }
  HResult Save(const char16_t* file_name, bool remember) override {
    std::u16string name = file_name != nullptr ? std::u16string(file_name) : current_file_;
    if (name.empty()) return kE_INVALIDARG;
    RefreshTarget();
    const std::vector<std::uint8_t> bytes = EncodeShellLink(link_);
    const std::string path = Utf16ToUtf8(name);
    std::error_code error;
    auto file = file_system_->CreateWritableFile(path, error);
    if (file == nullptr) return FromErrorCode(error);
    const auto count = static_cast<std::int32_t>(bytes.size());
    const std::int32_t written = file->Write(bytes.data(), count);
    if (written != count) {
      // A short count is a full disk; either way no broken link is left behind.
      const std::error_code reason = written < 0
                                         ? std::error_code(errno, std::generic_category())
                                         : std::make_error_code(std::errc::no_space_on_device);
      file.reset();
      file_system_->RemoveFile(path);
      return FromErrorCode(reason);
    }
    if (remember || file_name == nullptr) {
      current_file_ = std::move(name);
      dirty_ = false;
    }
    return kS_OK;
  }
  HResult SaveCompleted(const char16_t* /*file_name*/) override { return kS_OK; }
  HResult GetCurFile(std::u16string& file_name) override {
    file_name = current_file_;
    return current_file_.empty() ? kS_FALSE : kS_OK;
  }

 private:
  ~ShellLinkObject() override = default;

  HResult Set(const char* text, std::string& into) {
    const HResult result = TakeText(text, into);
    if (Succeeded(result)) dirty_ = true;
    return result;
  }
  static HResult Get(const std::string& from, std::string& out) {
    out = from;
    return kS_OK;
  }

  // Records the attributes, size and times of a target that exists on a drive; returns whether
  // anything changed. A missing target keeps what was recorded before.
  bool RefreshTarget() {
    if (!IsDrivePath(link_.target)) return false;
    const auto attributes = file_system_->GetAttributes(link_.target);
    if (!attributes) return false;
    ShellLinkData seen = link_;
    seen.file_attributes = *attributes == 0 ? kAttrNormal : *attributes;
    seen.file_size = 0;
    if ((*attributes & kAttrDirectory) == 0) {
      std::error_code error;
      if (auto file = file_system_->OpenFileForReading(link_.target, error)) {
        const std::int64_t size = file->Size();
        if (size > 0) seen.file_size = static_cast<std::uint32_t>(size);
      }
    }
    // A file system without a host behind it (files in memory) has no times to record.
    if (const auto times = ReadHostFileTimes(file_system_->HostPath(link_.target))) {
      seen.write_time = times->write;
      seen.access_time = times->access;
      seen.creation_time = times->creation;
    }
    if (seen == link_) return false;
    link_ = std::move(seen);
    return true;
  }

  FileSystem* file_system_;
  ShellLinkData link_;
  bool dirty_ = false;
  std::u16string current_file_;
};

}  // namespace

HResult CreateShellLinkObject(FileSystem* file_system, const Guid& iid, void** object) {
  if (object == nullptr) return kE_POINTER;
  *object = nullptr;
  if (file_system == nullptr) return kE_INVALIDARG;
  auto* link = new (std::nothrow) ShellLinkObject(file_system);
  if (link == nullptr) return kE_OUTOFMEMORY;
  const HResult result = link->QueryInterface(iid, object);
  link->Release();  // the interface handed out now holds the only reference
  return result;
}

HResult CreateShellLinkInstance(FileSystem* file_system, IUnknown* outer, std::uint32_t context,
                                const Guid& iid, void** object) {
  if (object == nullptr) return kE_POINTER;
  *object = nullptr;
  if (!OleInitialized()) return kCO_E_NOTINITIALIZED;
  if (outer != nullptr) return kCLASS_E_NOAGGREGATION;
  if ((context & kCLSCTX_INPROC_SERVER) == 0) return kREGDB_E_CLASSNOTREG;
  return CreateShellLinkObject(file_system, iid, object);
}

}  // namespace brontel::platform
