/*
 * Holds descriptor ownership, case-insensitive lookup of a name in an open folder, a walk down
 * from an open folder that never follows a link, and the locked table of held folders. EntryName
 * resolves each step of OpenFolderBelow. Covers and the table's lookups compare drive letters
 * exactly and components without regard to ASCII case, so a held C:\a covers C:\A\b.
 */
#include "platform/posix/held_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "base/strings.h"

namespace brontel::platform::posix {

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this check, a self-move would close the descriptor and then keep its closed number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

std::string EntryName(int folder, const std::string& name) {
  struct stat info {};
  // An exact-spelling hit skips the listing; any stat failure falls through to the listing.
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return name;
  // errno is restored at the end, so the caller sees the exact lookup's failure rather than one
  // from the listing.
  const int saved = errno;
  std::string best;
  // The listing needs a readable descriptor, which an O_PATH one is not.
  const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable >= 0) {
    if (DIR* dir = ::fdopendir(readable)) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        // Ties go to the byte-wise smallest name: of "Readme" and "README", "README" wins, since
        // 'E' sorts below 'e'.
        if (EqualsIgnoreCaseAscii(candidate, name) && (best.empty() || candidate < best)) {
          best = candidate;
        }
      }
      ::closedir(dir);
    } else {
      ::close(readable);
    }
  }
  errno = saved;
  return best.empty() ? name : best;
}

UniqueFd OpenFolderBelow(int from, const std::vector<std::string>& names) {
  // With no names, this fresh descriptor of `from` is the result.
  UniqueFd current(::openat(from, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& name : names) {
    // Once a step fails, the remaining names are skipped and the empty descriptor is returned with
    // that step's errno.
    if (current.get() < 0) break;
    const std::string entry = EntryName(current.get(), name);
    UniqueFd next(
        ::openat(current.get(), entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0 && errno == ENOTDIR) {
      // The host says "no folder" for a link that O_NOFOLLOW stopped at; it is told apart here
      // only to name the failure, nothing is done with it.
      struct stat info {};
      if (::fstatat(current.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(info.st_mode)) {
        errno = ELOOP;
      } else {
        errno = ENOTDIR;
      }
    }
    // The assignment closes the previous folder, so only the current one stays open between steps.
    current = std::move(next);
  }
  return current;
}

namespace {

// Whether the folder `upper` on drive `upper_drive` is `lower` on `lower_drive` or lies above it.
bool AtOrAbove(char upper_drive, const std::vector<std::string>& upper, char lower_drive,
               const std::vector<std::string>& lower) {
  // A held folder deeper than the path cannot cover it; for example, a held C:\a\b fails on size
  // against C:\a.
  if (upper_drive != lower_drive || upper.size() > lower.size()) return false;
  return std::equal(
      upper.begin(), upper.end(), lower.begin(),
      [](const std::string& a, const std::string& b) { return EqualsIgnoreCaseAscii(a, b); });
}

}  // namespace

bool Covers(const HeldFolder& held, const WindowsPath& path) {
  return AtOrAbove(held.drive, held.components, path.drive, path.components);
}

void HeldFolders::Insert(std::shared_ptr<const HeldFolder> folder) {
  std::lock_guard lock(mutex_);
  folders_.push_back(std::move(folder));
}

void HeldFolders::Erase(const HeldFolder* folder) {
  std::lock_guard lock(mutex_);
  // Entries are matched by address, so a distinct HeldFolder with equal contents stays in the
  // table.
  std::erase_if(folders_, [folder](const auto& held) { return held.get() == folder; });
}

std::shared_ptr<const HeldFolder> HeldFolders::Covering(const WindowsPath& path) const {
  std::lock_guard lock(mutex_);
  std::shared_ptr<const HeldFolder> deepest;
  for (const auto& held : folders_) {
    // The deepest cover wins: C:\a and C:\a\b both cover C:\a\b\c, and C:\a\b is returned.
    if (Covers(*held, path) && (!deepest || held->components.size() > deepest->components.size())) {
      deepest = held;
    }
  }
  return deepest;
}

std::shared_ptr<const HeldFolder> HeldFolders::Exactly(const WindowsPath& path) const {
  // A held folder equal to the path has as many components as the path and is always the deepest
  // cover, so this size check suffices.
  std::shared_ptr<const HeldFolder> held = Covering(path);
  return held && held->components.size() == path.components.size() ? held : nullptr;
}

bool HeldFolders::HeldOrAbove(const WindowsPath& path) const {
  std::lock_guard lock(mutex_);
  return std::any_of(folders_.begin(), folders_.end(), [&path](const auto& held) {
    // The roles are the reverse of Covering: here the path must be at or above the held folder.
    return AtOrAbove(path.drive, path.components, held->drive, held->components);
  });
}

bool HeldFolders::empty() const {
  std::lock_guard lock(mutex_);
  return folders_.empty();
}

}  // namespace brontel::platform::posix
