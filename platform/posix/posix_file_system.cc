#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/strings.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/held_folders.h"
#include "platform/posix/posix_file_handle.h"
#include "platform/posix/posix_folder_lock.h"
#include "platform/windows_path.h"

namespace brontel::platform {

FileSystem* FileSystem::Default() {
  static posix::PosixFileSystem instance;
  return &instance;
}

namespace posix {

namespace {

constexpr char kDosAttributeName[] = "user.DOSATTRIB";
constexpr std::uint32_t kStoredAttributes = kAttrHidden | kAttrSystem | kAttrArchive;

std::error_code LastError() { return {errno, std::generic_category()}; }
std::error_code Error(std::errc code) { return std::make_error_code(code); }

std::string JoinHost(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool Exists(const std::string& host, struct stat* info) { return ::lstat(host.c_str(), info) == 0; }

bool IsReadOnlyFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

bool XattrUnsupported(int code) { return code == ENOTSUP || code == EOPNOTSUPP; }

// The name of the entry of `folder` that matches `name` without regard to case; the byte-wise
// smallest when several do, so the choice never depends on the listing order. Empty when none.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
  std::string best;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view candidate = entry->d_name;
      if (EqualsIgnoreCaseAscii(candidate, name) && (best.empty() || candidate < best)) {
        best = candidate;
      }
    }
    ::closedir(dir);
  }
  return best;
}

// Only the text form ("0x20") is understood; other writers' binary forms read as nothing set.
std::uint32_t ParseDosAttribute(const char* text, ssize_t length) {
  if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  const std::string value(text, static_cast<std::size_t>(length));
  return static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 16)) & kStoredAttributes;
}

std::uint32_t ReadDosAttribute(const std::string& host) {
  char text[32];
  return ParseDosAttribute(text, ::getxattr(host.c_str(), kDosAttributeName, text, sizeof text));
}

// Stores or removes the extended attribute; a file system without them is no failure.
std::error_code WriteDosAttribute(const std::string& host, std::uint32_t stored) {
  int result;
  if (stored != 0) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "0x%x", stored);
    result = ::setxattr(host.c_str(), kDosAttributeName, text, static_cast<std::size_t>(length), 0);
  } else {
    result = ::removexattr(host.c_str(), kDosAttributeName);
    if (result != 0 && errno == ENODATA) result = 0;
  }
  if (result != 0 && !XattrUnsupported(errno)) return LastError();
  return {};
}

// Gives `to` the extended attribute of `from`, or none when `from` has none.
void CopyDosAttribute(int from, int to) {
  char text[32];
  const ssize_t length = ::fgetxattr(from, kDosAttributeName, text, sizeof text);
  if (length > 0) {
    ::fsetxattr(to, kDosAttributeName, text, static_cast<std::size_t>(length), 0);
  } else {
    ::fremovexattr(to, kDosAttributeName);
  }
}

// Takes the lock that stands for Windows sharing. A host file system without flock support
// cannot enforce sharing, so only a real conflict fails.
bool Lock(int fd, int operation) {
  if (::flock(fd, operation | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

// Copies the bytes of one open file into another; false with errno set on failure.
bool CopyContents(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      const ssize_t written = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (written < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (written == 0) {
        errno = ENOSPC;
        return false;
      }
      done += written;
    }
  }
}

// Writes a copy of the open regular file `from` (described by `info`) to the entry `name` of the
// open folder `folder`, with its times, read-only state and stored attributes. An existing
// target is replaced, or refused when `replace` is false; the source itself
// (device_or_resource_busy) and a read-only file (permission_denied) are refused either way.
// Once the target has been emptied, a failure removes it: a half copy would pass for a whole one.
std::error_code CopyOpenFile(int from, const struct stat& info, int folder, const std::string& name,
                             bool replace) {
  // Never written through a link at the target's name.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (replace ? 0 : O_EXCL);
  UniqueFd to(::openat(folder, name.c_str(), flags, 0666));
  struct stat existing {};
  if (to.get() < 0 || ::fstat(to.get(), &existing) != 0) return LastError();
  // Copying a file onto itself would empty it before reading it.
  if (existing.st_dev == info.st_dev && existing.st_ino == info.st_ino) {
    return Error(std::errc::device_or_resource_busy);
  }
  if (!S_ISREG(existing.st_mode)) return Error(std::errc::permission_denied);
  if (IsReadOnlyFile(existing)) return Error(std::errc::permission_denied);
  // The target is emptied only once it is known that nobody holds it open.
  if (!Lock(to.get(), LOCK_EX)) return Error(std::errc::device_or_resource_busy);
  if (::ftruncate(to.get(), 0) != 0) return LastError();
  std::error_code error;
  if (!CopyContents(from, to.get())) {
    error = LastError();
  } else {
    CopyDosAttribute(from, to.get());
    const timespec times[2] = {info.st_atim, info.st_mtim};
    struct stat target_info {};
    if (::futimens(to.get(), times) != 0 || ::fstat(to.get(), &target_info) != 0) {
      error = LastError();
    } else {
      mode_t mode = target_info.st_mode & 07777;
      // A copy of a program runs as the program does.
      mode |= info.st_mode & 0111;
      if ((info.st_mode & S_IWUSR) == 0) mode &= ~mode_t{0222};
      if (mode != (target_info.st_mode & 07777) && ::fchmod(to.get(), mode) != 0) {
        error = LastError();
      } else if (::fsync(to.get()) != 0) {
        // A copy that a rename puts in place must be on the device first.
        error = LastError();
      }
    }
  }
  if (error) ::unlinkat(folder, name.c_str(), 0);
  return error;
}

// An entry as the calls reach it: the folder that holds it, open, and its name there.
struct Place {
  UniqueFd folder;      // O_PATH, or O_RDONLY below a held folder
  std::string name;     // the entry's own spelling when one matches, else as spelled
  std::string spelled;  // the last component as the caller spelled it
  // Below a held folder: the folder was reached without following a link, and a link at the
  // name is not followed either.
  bool held = false;
};

// A name for the host's path calls that reaches the file open as `fd` itself (also an O_PATH
// descriptor, which the descriptor calls for attributes and modes do not take).
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Everything one operation needs to know about where paths lead; the drive map and the
// current folder are read once when it is made.
class Translator {
 public:
  explicit Translator(const HeldFolders* held = nullptr)
      : map_(DriveMap::FromEnvironment()), held_(held) {}

  const DriveMap& map() const { return map_; }

  std::string Current() {
    if (!current_) {
      current_.emplace();
      std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
      if (cwd) *current_ = FromHost(cwd.get());
    }
    return *current_;
  }

  std::string FromHost(std::string_view host) const {
    const std::optional<DriveMap::Location> where = map_.Locate(host);
    if (!where) return {};
    return JoinWindowsPath(where->letter, where->components);
  }

  std::string Full(const std::string& path) {
    const WindowsPath parts = SplitWindowsPath(path);
    const bool absolute = parts.drive != 0 && parts.rooted;
    return ResolveWindowsPath(path, absolute ? std::string() : Current());
  }

  // The host path of a Windows path; empty when its drive is not mapped.
  std::string Host(const std::string& path) {
    const std::string full = Full(path);
    if (full.empty()) return {};
    const WindowsPath parts = SplitWindowsPath(full);
    const Drive* drive = map_.Find(parts.drive);
    if (drive == nullptr) return {};
    std::string host = drive->host_root;
    bool found = true;
    for (const std::string& component : parts.components) {
      std::string name = component;
      struct stat info {};
      if (found && !Exists(JoinHost(host, component), &info)) {
        name = FindEntryIgnoringCase(host, component);
        if (name.empty()) {
          // Nothing can exist below a missing component: the rest is taken as spelled.
          found = false;
          name = component;
        }
      }
      host = JoinHost(host, name);
    }
    return host;
  }

  // Finds the entry `path` names. Below a held folder its folder is reached from the held one
  // without following a link; elsewhere as the host finds it, links followed. The error of
  // the failing step (no_such_file_or_directory for an unmapped drive).
  std::error_code Locate(const std::string& path, Place* place) {
    const std::string full = Full(path);
    const WindowsPath parts = SplitWindowsPath(full);
    const Drive* drive = full.empty() ? nullptr : map_.Find(parts.drive);
    if (drive == nullptr) return Error(std::errc::no_such_file_or_directory);
    if (parts.components.empty()) {
      // A drive's root is the entry "." of itself.
      place->folder = UniqueFd(::open(drive->host_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (place->folder.get() < 0) return LastError();
      place->name = place->spelled = ".";
      return {};
    }
    place->spelled = parts.components.back();
    std::vector<std::string> folder = parts.components;
    folder.pop_back();
    const std::shared_ptr<const HeldFolder> held =
        held_ != nullptr ? held_->Covering({parts.drive, true, folder}) : nullptr;
    if (held) {
      place->held = true;
      place->folder = OpenFolderBelow(
          held->fd.get(),
          {folder.begin() + static_cast<std::ptrdiff_t>(held->components.size()), folder.end()});
    } else {
      place->folder = UniqueFd(::open(Host(JoinWindowsPath(parts.drive, folder)).c_str(),
                                      O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (place->folder.get() < 0) return LastError();
    place->name = EntryName(place->folder.get(), place->spelled);
    return {};
  }

  // Opens the folder `path` for reading its entries: from a held folder without following a
  // link when it is one or lies below one, else as the host finds it. Empty with errno set on
  // failure.
  UniqueFd OpenFolder(const std::string& path) {
    const std::string full = Full(path);
    const WindowsPath parts = SplitWindowsPath(full);
    if (full.empty() || map_.Find(parts.drive) == nullptr) {
      errno = ENOENT;
      return {};
    }
    if (const std::shared_ptr<const HeldFolder> held =
            held_ != nullptr ? held_->Covering(parts) : nullptr) {
      return OpenFolderBelow(
          held->fd.get(),
          {parts.components.begin() + static_cast<std::ptrdiff_t>(held->components.size()),
           parts.components.end()});
    }
    return UniqueFd(::open(Host(full).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }

 private:
  DriveMap map_;
  const HeldFolders* held_;
  std::optional<std::string> current_;
};

enum class OpenMode { kCreate, kCreateNew, kReadWrite, kRead };

std::unique_ptr<FileHandle> Open(const Place& place, OpenMode mode, std::error_code& error) {
  int flags = O_CLOEXEC | (mode == OpenMode::kRead ? O_RDONLY : O_RDWR);
  if (mode == OpenMode::kCreate) flags |= O_CREAT;
  // O_EXCL never follows a link at the name, not even one that leads nowhere.
  if (mode == OpenMode::kCreateNew) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
  if (place.held) flags |= O_NOFOLLOW;
  UniqueFd fd(::openat(place.folder.get(), place.name.c_str(), flags, 0666));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    error = LastError();
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    error = Error(std::errc::is_a_directory);
    return nullptr;
  }
  // Said here, since the host's superuser would be let through.
  if (!S_ISREG(info.st_mode) || (mode != OpenMode::kRead && IsReadOnlyFile(info))) {
    error = Error(std::errc::permission_denied);
    return nullptr;
  }
  const bool exclusive = mode == OpenMode::kCreate || mode == OpenMode::kCreateNew;
  if (!Lock(fd.get(), exclusive ? LOCK_EX : LOCK_SH)) {
    error = Error(std::errc::device_or_resource_busy);
    return nullptr;
  }
  // Emptied only now, so that a file someone else holds open keeps its contents.
  if (mode == OpenMode::kCreate && ::ftruncate(fd.get(), 0) != 0) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<PosixFileHandle>(fd.release());
}

std::unique_ptr<FileHandle> Open(const HeldFolders& held, const std::string& path, OpenMode mode,
                                 std::error_code& error) {
  error.clear();
  Place place;
  error = Translator(&held).Locate(path, &place);
  return error ? nullptr : Open(place, mode, error);
}

// Renames without replacing: the kernel's no-replace rename where the file system has it, else
// a hard link and unlink, else a test and a rename (which a concurrent writer could race).
std::error_code RenameNoReplace(int from_folder, const std::string& from, int to_folder,
                                const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(from_folder, from.c_str(), to_folder, to.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS) return LastError();
#endif
  if (::linkat(from_folder, from.c_str(), to_folder, to.c_str(), 0) == 0) {
    if (::unlinkat(from_folder, from.c_str(), 0) == 0) return {};
    const std::error_code error = LastError();
    ::unlinkat(to_folder, to.c_str(), 0);
    return error;
  }
  if (errno == EEXIST || errno == ENOENT || errno == EXDEV) return LastError();
  struct stat info {};
  if (::fstatat(to_folder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    return Error(std::errc::file_exists);
  }
  if (::renameat(from_folder, from.c_str(), to_folder, to.c_str()) != 0) return LastError();
  return {};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFolder(int a, int b) {
  struct stat info_a {};
  struct stat info_b {};
  return ::fstat(a, &info_a) == 0 && ::fstat(b, &info_b) == 0 && SameFile(info_a, info_b);
}

}  // namespace

std::optional<std::uint32_t> PosixFileSystem::GetAttributes(const std::string& path) {
  Place place;
  if (Translator(&held_).Locate(path, &place)) return std::nullopt;
  const UniqueFd entry(
      ::openat(place.folder.get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (entry.get() < 0 || ::fstat(entry.get(), &info) != 0) return std::nullopt;
  if (S_ISLNK(info.st_mode)) {
    // What the link leads to is not looked into beyond whether it is a folder.
    const bool folder =
        ::fstatat(place.folder.get(), place.name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
    return folder ? kAttrLink | kAttrDirectory : kAttrLink;
  }
  std::uint32_t attributes = ReadDosAttribute(DescriptorPath(entry.get()));
  if (S_ISDIR(info.st_mode)) attributes |= kAttrDirectory;
  if (IsReadOnlyFile(info)) attributes |= kAttrReadOnly;
  return attributes;
}

std::error_code PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  Place place;
  if (const std::error_code error = Translator(&held_).Locate(path, &place)) return error;
  const int flags = O_PATH | O_CLOEXEC | (place.held ? O_NOFOLLOW : 0);
  const UniqueFd entry(::openat(place.folder.get(), place.name.c_str(), flags));
  struct stat info {};
  if (entry.get() < 0 || ::fstat(entry.get(), &info) != 0) return LastError();
  if (S_ISLNK(info.st_mode)) return Error(std::errc::too_many_symbolic_link_levels);
  const std::string host = DescriptorPath(entry.get());
  const mode_t mode = info.st_mode & 07777;
  if (S_ISDIR(info.st_mode)) return WriteDosAttribute(host, attributes & kStoredAttributes);

  // Extended attributes need write permission, so a read-only file is opened up first and
  // closed again last.
  if ((mode & S_IWUSR) == 0 && ::chmod(host.c_str(), mode | S_IWUSR) != 0) return LastError();
  std::error_code error = WriteDosAttribute(host, attributes & kStoredAttributes);
  mode_t wanted = mode;
  if (attributes & kAttrReadOnly) {
    wanted &= ~mode_t{0222};
  } else {
    wanted |= S_IWUSR;
  }
  if (::chmod(host.c_str(), wanted) != 0 && !error) error = LastError();
  return error;
}

std::error_code PosixFileSystem::CreateDir(const std::string& path) {
  Place place;
  if (const std::error_code error = Translator(&held_).Locate(path, &place)) return error;
  if (::mkdirat(place.folder.get(), place.name.c_str(), 0777) != 0) return LastError();
  return {};
}

std::unique_ptr<FileHandle> PosixFileSystem::CreateWritableFile(const std::string& path,
                                                                std::error_code& error) {
  return Open(held_, path, OpenMode::kCreate, error);
}

std::unique_ptr<FileHandle> PosixFileSystem::CreateNewFile(const std::string& path,
                                                           std::error_code& error) {
  return Open(held_, path, OpenMode::kCreateNew, error);
}

std::unique_ptr<FileHandle> PosixFileSystem::CreateOrEmptyPlainFile(const std::string& path,
                                                                    std::error_code& error) {
  error.clear();
  Place place;
  if ((error = Translator(&held_).Locate(path, &place))) return nullptr;
  // O_NOFOLLOW refuses a link at the name with ELOOP, also with O_CREAT and a link that leads
  // nowhere; O_NONBLOCK keeps a FIFO planted there from holding the open up.
  UniqueFd fd(::openat(place.folder.get(), place.name.c_str(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    error = LastError();
    return nullptr;
  }
  // Judged on what was opened, never on a second look at the name.
  if (!S_ISREG(info.st_mode) || IsReadOnlyFile(info)) {
    error = Error(std::errc::permission_denied);
    return nullptr;
  }
  // Emptying a file that has another name would empty that one too.
  if (info.st_nlink > 1) {
    error = Error(std::errc::too_many_links);
    return nullptr;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = LastError();
    return nullptr;
  }
  if (!Lock(fd.get(), LOCK_EX)) {
    error = Error(std::errc::device_or_resource_busy);
    return nullptr;
  }
  if (::ftruncate(fd.get(), 0) != 0) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<PosixFileHandle>(fd.release());
}

std::unique_ptr<FileHandle> PosixFileSystem::OpenFile(const std::string& path,
                                                      std::error_code& error) {
  return Open(held_, path, OpenMode::kReadWrite, error);
}

std::unique_ptr<FileHandle> PosixFileSystem::OpenFileForReading(const std::string& path,
                                                                std::error_code& error) {
  return Open(held_, path, OpenMode::kRead, error);
}

std::error_code PosixFileSystem::Copy(const std::string& from, const std::string& to) {
  Translator paths(&held_);
  Place source, target;
  if (const std::error_code error = paths.Locate(from, &source)) return error;
  if (const std::error_code error = paths.Locate(to, &target)) return error;

  const int flags = O_RDONLY | O_CLOEXEC | (source.held ? O_NOFOLLOW : 0);
  UniqueFd in(::openat(source.folder.get(), source.name.c_str(), flags));
  struct stat info {};
  if (in.get() < 0 || ::fstat(in.get(), &info) != 0) return LastError();
  if (S_ISDIR(info.st_mode)) return Error(std::errc::is_a_directory);
  if (!S_ISREG(info.st_mode)) return Error(std::errc::permission_denied);
  if (!Lock(in.get(), LOCK_SH)) return Error(std::errc::device_or_resource_busy);
  return CopyOpenFile(in.get(), info, target.folder.get(), target.name, /*replace=*/true);
}

std::error_code PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  Translator paths(&held_);
  if (held_.HeldOrAbove(SplitWindowsPath(paths.Full(from)))) {
    return Error(std::errc::device_or_resource_busy);
  }
  Place source, target;
  if (const std::error_code error = paths.Locate(from, &source)) return error;
  if (const std::error_code error = paths.Locate(to, &target)) return error;
  struct stat info {};
  if (::fstatat(source.folder.get(), source.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return LastError();
  }

  struct stat existing {};
  if (::fstatat(target.folder.get(), target.spelled.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only a host that folds case itself finds the source under the new spelling; the move is
    // then a change of letter case. Anything else there (another file, or another hard link to
    // this one) is in the way.
    const bool case_change =
        SameFile(existing, info) && SameFolder(source.folder.get(), target.folder.get()) &&
        source.name != target.spelled && EqualsIgnoreCaseAscii(source.name, target.spelled);
    if (!case_change) return Error(std::errc::file_exists);
    if (::renameat(source.folder.get(), source.name.c_str(), target.folder.get(),
                   target.spelled.c_str()) != 0) {
      return LastError();
    }
    return {};
  }
  if (target.name != target.spelled) {
    // The target exists under another spelling; only the source itself may stand there (a
    // change of letter case).
    if (::fstatat(target.folder.get(), target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(existing, info)) {
      return Error(std::errc::file_exists);
    }
  }
  std::error_code error =
      RenameNoReplace(source.folder.get(), source.name, target.folder.get(), target.spelled);
  if (error != std::errc::cross_device_link || !S_ISREG(info.st_mode)) return error;

  UniqueFd in(
      ::openat(source.folder.get(), source.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.get() < 0) return LastError();
  error = CopyOpenFile(in.get(), info, target.folder.get(), target.spelled, /*replace=*/false);
  if (error) return error;
  if (::unlinkat(source.folder.get(), source.name.c_str(), 0) != 0) {
    error = LastError();
    ::unlinkat(target.folder.get(), target.spelled.c_str(), 0);
  }
  return error;
}

std::error_code PosixFileSystem::RenameReplacing(const std::string& from, const std::string& to) {
  Translator paths(&held_);
  Place source, target;
  if (const std::error_code error = paths.Locate(from, &source)) return error;
  if (const std::error_code error = paths.Locate(to, &target)) return error;
  struct stat info {};
  if (::fstatat(source.folder.get(), source.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return LastError();
  }
  if (S_ISDIR(info.st_mode)) return Error(std::errc::is_a_directory);
  if (source.held && S_ISLNK(info.st_mode)) return Error(std::errc::too_many_symbolic_link_levels);

  // An existing target keeps its spelling.
  struct stat existing {};
  const bool replaces =
      ::fstatat(target.folder.get(), target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (replaces) {
    if (S_ISDIR(existing.st_mode)) return Error(std::errc::is_a_directory);
    if (IsReadOnlyFile(existing)) return Error(std::errc::permission_denied);
  }
  // The lock is held across the rename, so that nobody opens the old file in between.
  const UniqueFd held(
      replaces && S_ISREG(existing.st_mode)
          ? ::openat(target.folder.get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
          : -1);
  if (held.get() >= 0 && !Lock(held.get(), LOCK_EX)) {
    return Error(std::errc::device_or_resource_busy);
  }
  if (::renameat(source.folder.get(), source.name.c_str(), target.folder.get(),
                 target.name.c_str()) != 0) {
    return LastError();
  }
  return {};
}

std::error_code PosixFileSystem::CheckReplaceable(const std::string& path) {
  Place place;
  struct stat info {};
  if (Translator(&held_).Locate(path, &place) ||
      ::fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return {};
  }
  if (S_ISDIR(info.st_mode)) return Error(std::errc::is_a_directory);
  if (IsReadOnlyFile(info)) return Error(std::errc::permission_denied);
  if (!S_ISREG(info.st_mode)) return {};
  // The exclusive lock RenameReplacing takes, tried and given back at once.
  const UniqueFd probe(
      ::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (probe.get() >= 0 && !Lock(probe.get(), LOCK_EX)) {
    return Error(std::errc::device_or_resource_busy);
  }
  return {};
}

std::error_code PosixFileSystem::RemoveFile(const std::string& path) {
  Place place;
  if (const std::error_code error = Translator(&held_).Locate(path, &place)) return error;
  struct stat info {};
  if (::fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return LastError();
  }
  if (S_ISDIR(info.st_mode)) return Error(std::errc::is_a_directory);
  if (IsReadOnlyFile(info)) return Error(std::errc::permission_denied);
  // The lock is held across the unlink, so that nobody takes the file for writing in between.
  const UniqueFd held(S_ISREG(info.st_mode) ? ::openat(place.folder.get(), place.name.c_str(),
                                                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                                            : -1);
  if (held.get() >= 0 && !Lock(held.get(), LOCK_SH)) {
    return Error(std::errc::device_or_resource_busy);
  }
  if (::unlinkat(place.folder.get(), place.name.c_str(), 0) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::RemoveLink(const std::string& path) {
  Place place;
  if (const std::error_code error = Translator(&held_).Locate(path, &place)) return error;
  struct stat info {};
  if (::fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return LastError();
  }
  if (!S_ISLNK(info.st_mode)) return Error(std::errc::invalid_argument);
  if (::unlinkat(place.folder.get(), place.name.c_str(), 0) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::RemoveDir(const std::string& path) {
  Translator paths(&held_);
  Place place;
  if (const std::error_code error = paths.Locate(path, &place)) return error;
  if (::unlinkat(place.folder.get(), place.name.c_str(), AT_REMOVEDIR) != 0) {
    // Some hosts say "exists" for a folder that is not empty.
    return errno == EEXIST ? Error(std::errc::directory_not_empty) : LastError();
  }
  // A held folder that is gone holds nothing; a new one at its name would not be it.
  if (const std::shared_ptr<const HeldFolder> gone =
          held_.Exactly(SplitWindowsPath(paths.Full(path)))) {
    held_.Erase(gone.get());
  }
  return {};
}

std::optional<std::string> PosixFileSystem::LinkTarget(const std::string& path) {
  Translator paths(&held_);
  Place place;
  if (paths.Locate(path, &place)) return std::nullopt;
  std::string text(4096, '\0');
  const ssize_t length =
      ::readlinkat(place.folder.get(), place.name.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  // A relative link leads on from the folder it lies in.
  const std::string host = paths.Host(path);
  const std::string led = text.starts_with('/') ? text : host.substr(0, host.rfind('/') + 1) + text;
  const std::string windows = paths.FromHost(led);
  return windows.empty() ? text : windows;
}

std::error_code PosixFileSystem::FlushFolder(const std::string& path) {
  const UniqueFd folder = Translator(&held_).OpenFolder(path);
  if (folder.get() < 0 || ::fsync(folder.get()) != 0) return LastError();
  return {};
}

std::unique_ptr<FolderLock> PosixFileSystem::LockFolder(const std::string& folder,
                                                        std::error_code& error) {
  const std::string host = Translator().Host(folder);
  if (host.empty()) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  return LockHostFolder(host, error);
}

std::int64_t PosixFileSystem::FreeBytes(int drive) {
  Translator paths;
  char letter = 0;
  if (drive == 0) {
    const std::string current = paths.Current();
    if (current.empty()) return -1;
    letter = current[0];
  } else if (drive >= 1 && drive <= 26) {
    letter = static_cast<char>('A' + drive - 1);
  } else {
    return -1;
  }
  const Drive* mapped = paths.map().Find(letter);
  struct statvfs info {};
  if (mapped == nullptr || !mapped->reachable || ::statvfs(mapped->host_root.c_str(), &info) != 0) {
    return -1;
  }
  constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
  const unsigned long long block = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  const unsigned long long blocks = info.f_bavail;
  if (block != 0 && blocks > kMax / block) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(blocks * block);
}

std::string PosixFileSystem::CurrentDirectory() { return Translator().Current(); }

std::error_code PosixFileSystem::ChangeDirectory(const std::string& path) {
  Translator paths(&held_);
  const std::string host = paths.Host(path);
  if (host.empty()) return Error(std::errc::no_such_file_or_directory);
  if (held_.Covering(SplitWindowsPath(paths.Full(path)))) {
    const UniqueFd folder = paths.OpenFolder(path);
    if (folder.get() < 0 || ::fchdir(folder.get()) != 0) return LastError();
    return {};
  }
  if (::chdir(host.c_str()) != 0) return LastError();
  return {};
}

std::vector<char> PosixFileSystem::Drives() {
  std::vector<char> letters;
  const DriveMap map = DriveMap::FromEnvironment();
  for (const Drive& drive : map.Drives()) {
    letters.push_back(static_cast<char>(drive.letter - 'A' + 'a'));
  }
  return letters;
}

namespace {

// The names in the open folder `folder` that are folders (`folders`) or are not, sorted
// without regard to case. Takes `folder` over.
std::vector<std::string> NamesIn(UniqueFd folder, bool folders) {
  std::vector<std::string> names;
  if (folder.get() < 0) return names;
  DIR* dir = ::fdopendir(folder.get());
  if (dir == nullptr) return names;
  folder.release();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // A link that leads nowhere is still an entry: among the files.
    const bool listed = ::fstatat(::dirfd(dir), name.c_str(), &info, 0) == 0 ||
                        ::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (listed && S_ISDIR(info.st_mode) == folders) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = LowerAscii(a), lb = LowerAscii(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

}  // namespace

std::vector<std::string> PosixFileSystem::Subdirectories(const std::string& path) {
  return NamesIn(Translator(&held_).OpenFolder(path), true);
}

std::vector<std::string> PosixFileSystem::FileNames(const std::string& path) {
  return NamesIn(Translator(&held_).OpenFolder(path), false);
}

std::string PosixFileSystem::FullPath(const std::string& path) { return Translator().Full(path); }

std::string PosixFileSystem::HostPath(const std::string& path) { return Translator().Host(path); }

std::string PosixFileSystem::FromHostPath(const std::string& host_path) {
  return Translator().FromHost(host_path);
}

std::optional<FileIdentity> PosixFileSystem::Identity(const std::string& path) {
  Place place;
  if (Translator(&held_).Locate(path, &place)) return std::nullopt;
  struct stat info {};
  if (::fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return std::nullopt;
  }
  return FileIdentity{.volume = static_cast<std::uint64_t>(info.st_dev),
                      .file = static_cast<std::uint64_t>(info.st_ino)};
}

// Folders held for Confine.

// Keeps its folders in the file system's table until it is destroyed.
class PosixFileSystem::Hold : public FolderHold {
 public:
  Hold(PosixFileSystem* fs, std::shared_ptr<const HeldFolder> folder) : fs_(fs) {
    Keep(std::move(folder));
  }
  ~Hold() override {
    for (const auto& folder : folders_) fs_->held_.Erase(folder.get());
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  std::error_code Add(const std::string& folder) override {
    const WindowsPath parts = SplitWindowsPath(Translator().Full(folder));
    // The deepest of this hold's own folders above it is where the walk starts.
    const HeldFolder* from = nullptr;
    for (const auto& held : folders_) {
      if (Covers(*held, parts) &&
          (from == nullptr || held->components.size() > from->components.size())) {
        from = held.get();
      }
    }
    if (from == nullptr) return Error(std::errc::invalid_argument);
    if (from->components.size() == parts.components.size()) return {};
    auto added = std::make_shared<HeldFolder>();
    added->drive = parts.drive;
    added->components = parts.components;
    added->fd = OpenFolderBelow(
        from->fd.get(),
        {parts.components.begin() + static_cast<std::ptrdiff_t>(from->components.size()),
         parts.components.end()});
    if (added->fd.get() < 0) return LastError();
    Keep(std::move(added));
    return {};
  }

 private:
  void Keep(std::shared_ptr<const HeldFolder> folder) {
    fs_->held_.Insert(folder);
    folders_.push_back(std::move(folder));
  }

  PosixFileSystem* fs_;
  std::vector<std::shared_ptr<const HeldFolder>> folders_;
};

std::unique_ptr<FolderHold> PosixFileSystem::Confine(const std::string& folder,
                                                     std::error_code& error) {
  error.clear();
  Translator paths;
  const std::string full = paths.Full(folder);
  const WindowsPath parts = SplitWindowsPath(full);
  const Drive* drive = full.empty() ? nullptr : paths.map().Find(parts.drive);
  if (drive == nullptr || !drive->reachable) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  // From the host's root down to the drive's root (canonical, so a link there is news), then
  // down the path on the drive, every part opened without following a link.
  std::vector<std::string> names;
  std::string_view rest = drive->host_root;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    if (slash != 0) names.emplace_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  names.insert(names.end(), parts.components.begin(), parts.components.end());
  const UniqueFd root(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  auto held = std::make_shared<HeldFolder>();
  held->drive = parts.drive;
  held->components = parts.components;
  held->fd = OpenFolderBelow(root.get(), names);
  if (held->fd.get() < 0) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<Hold>(this, std::move(held));
}

}  // namespace posix
}  // namespace brontel::platform
