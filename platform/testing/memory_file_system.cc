/*
 * Keeps a Windows-style file system in memory. Drives hold trees of Node objects (folders, files
 * and links). A file's bytes live in a Contents shared by its node and its open Handles, and each
 * drive's Volume counts the free bytes that growing files take and released contents give back.
 * Calls that touch the tree take mutex_ and resolve their path through Locate, which matches
 * components by small-letter name, follows links and notes when a path runs below a folder held by
 * Confine. mutex_ comes before any Contents mutex, and a Volume mutex is always taken last.
 */
#include "platform/testing/memory_file_system.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/strings.h"
#include "platform/dos_time.h"
#include "platform/windows_path.h"

namespace brontel::platform::testing {

namespace {

// The capital of a drive letter; raises std::invalid_argument for a character that is no letter.
char DriveLetter(char c) {
  if (!std::isalpha(static_cast<unsigned char>(c))) {
    throw std::invalid_argument("not a drive letter: " + std::string(1, c));
  }
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// SetAttributes keeps only these bits, plus read-only for files; any other bit it is given is
// dropped.
constexpr std::uint32_t kStoredAttributes = kAttrHidden | kAttrSystem | kAttrArchive;

std::error_code Error(std::errc code) { return std::make_error_code(code); }

// The local time now; 1980-01-01 00:00 when the clock lies outside what the form can hold.
std::uint32_t Now() {
  return TimeToDosDateTime(std::time(nullptr)).value_or(std::uint32_t{0x00210000});
}

// A number for a new node, never given twice in the process.
std::uint64_t NewNodeNumber() {
  // Shared by every MemoryFileSystem in the process, so no two nodes, even of different file
  // systems, ever share a file number.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

// A drive's free-byte count, shared with every Contents charged to that drive, so that bytes
// return to the right drive when the last owner lets go.
struct MemoryFileSystem::Volume {
  // Takes up to `wanted` bytes and returns how many it took.
  std::int64_t Take(std::int64_t wanted) {
    std::lock_guard lock(mutex);
    // A negative request takes nothing; with 5 bytes free, a request for 8 takes 5, and the caller
    // decides whether a partial take is enough.
    const std::int64_t taken = std::clamp<std::int64_t>(wanted, 0, free);
    free -= taken;
    return taken;
  }
  void Give(std::int64_t bytes) {
    std::lock_guard lock(mutex);
    free += bytes;
  }

  std::mutex mutex;
  std::int64_t free = kDefaultFreeBytes;
};

// Owned jointly by the file's node and its handles; `volume` is the drive its bytes are charged
// to, and a cross-drive Rename moves that charge.
struct MemoryFileSystem::Contents {
  explicit Contents(std::shared_ptr<Volume> on) : volume(std::move(on)) {}
  // Runs when the last owner lets go, so a removed or replaced file's bytes stay taken while a
  // handle still has it open.
  ~Contents() { volume->Give(static_cast<std::int64_t>(bytes.size())); }

  // Sets the size, taking the growth from the volume; false (nothing changed) when it does not
  // fit. Caller holds `mutex`.
  bool Resize(std::size_t size) {
    const auto old_size = static_cast<std::int64_t>(bytes.size());
    const auto new_size = static_cast<std::int64_t>(size);
    if (new_size > old_size) {
      const std::int64_t taken = volume->Take(new_size - old_size);
      // Growth is all or nothing: from 10 to 30 bytes with 15 free, the 15 taken go back, Resize
      // returns false and the size stays 10.
      if (taken < new_size - old_size) {
        volume->Give(taken);
        return false;
      }
    } else {
      volume->Give(old_size - new_size);
    }
    bytes.resize(size);
    return true;
  }

  // Guards bytes, the time stamp, sharers and exclusive; Open grants an exclusive claim only with
  // no sharers and no other exclusive holder, and a shared claim only without an exclusive one.
  std::mutex mutex;
  std::string bytes;
  std::uint32_t dos_date_time = Now();
  int sharers = 0;         // open handles that share
  bool exclusive = false;  // held by the handle of CreateWritableFile
  std::shared_ptr<Volume> volume;
};

struct MemoryFileSystem::Node {
  // The kind follows from which member is filled: a file has contents, a link has link text, a
  // folder has neither.
  bool IsFolder() const { return contents == nullptr && link.empty(); }
  bool IsLink() const { return !link.empty(); }

  std::string name;  // as spelled; a drive root's is its letter
  Node* parent = nullptr;
  std::uint32_t attributes = 0;        // read-only (files only) and the stored bits
  std::shared_ptr<Contents> contents;  // null for a folder and a link
  std::string link;                    // where a link leads; empty for anything else
  // Keyed by LowerAscii, so lookups ignore case while `name` keeps the spelling; two names that
  // differ only in case cannot both exist in one folder.
  std::map<std::string, std::unique_ptr<Node>> children;  // by small-letter name
  const std::uint64_t number = NewNodeNumber();           // the file part of its identity
  // Alive while a lock holds this folder: the lock owns it, so the node never points at a lock
  // that is gone.
  std::weak_ptr<const bool> lock;
};

// The root node is named by the drive letter; the volume is charged by every file made on this
// drive.
struct MemoryFileSystem::Drive {
  Node root;
  std::shared_ptr<Volume> volume = std::make_shared<Volume>();
};

// Where a path leads: its drive, the folder that holds (or would hold) its last component, and
// the node there if it exists. `error` tells why the path leads nowhere.
struct MemoryFileSystem::Location {
  Drive* drive = nullptr;
  // Also null when the walk failed before the last component; creating calls test it to tell a
  // missing but creatable name from a path that leads nowhere.
  Node* parent = nullptr;  // null for a drive root
  Node* node = nullptr;
  std::string name;  // the last component as spelled; empty for a drive root
  std::error_code error;
  // The last component lies below a held folder, reached as spelled: no link was followed on
  // the way, and one at the last component is not followed either.
  bool held = false;
  // LocateWithoutLinks refuses any path that has this set.
  bool followed = false;  // a link was followed on the way
};

// An open file: its own position over contents shared with the file and its other handles.
class MemoryFileSystem::Handle : public FileHandle {
 public:
  Handle(std::shared_ptr<Contents> contents, bool writable, bool exclusive)
      : contents_(std::move(contents)), writable_(writable), exclusive_(exclusive) {}
  // Gives back whichever claim Open made, so a later exclusive open or a removal is no longer
  // refused because of this handle.
  ~Handle() override {
    std::lock_guard lock(contents_->mutex);
    if (exclusive_) {
      contents_->exclusive = false;
    } else {
      --contents_->sharers;
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  std::int32_t Read(void* buffer, std::int32_t count) override {
    if (count < 0) return Fail(EINVAL);
    std::lock_guard lock(contents_->mutex);
    const auto size = static_cast<std::int64_t>(contents_->bytes.size());
    // At or past the end, including after a Seek beyond the size, the read returns 0 as end of
    // file.
    if (position_ >= size) return 0;
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count, size - position_));
    std::memcpy(buffer, contents_->bytes.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
  }

  std::int32_t Write(const void* buffer, std::int32_t count) override {
    if (!writable_) return Fail(EBADF);
    if (count < 0) return Fail(EINVAL);
    if (count == 0) return 0;
    std::lock_guard lock(contents_->mutex);
    std::string& bytes = contents_->bytes;
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t n = count;
    // Only growth past the current size takes space; overwriting inside the file takes nothing
    // from the volume.
    if (position_ + n > size) {
      // What does not fit on the drive is left out, as a full disk leaves it.
      const std::int64_t wanted = position_ + n - size;
      const std::int64_t taken = contents_->volume->Take(wanted);
      if (taken < wanted) {
        // Example: size 10, position 15, count 5, 8 bytes free: 10 are wanted and 8 taken, so n is
        // 3, the file grows to 18 with zero bytes filling 10..15, and the write returns 3 with
        // ENOSPC.
        n = size + taken - position_;
        // Example: size 10, position 20, count 5, 4 bytes free: n is -6, so the 4 bytes taken go
        // back and the write returns 0 with ENOSPC.
        if (n <= 0) {
          contents_->volume->Give(taken);
          errno = ENOSPC;
          return 0;
        }
      }
      bytes.resize(static_cast<std::size_t>(position_ + n));
    }
    std::memcpy(bytes.data() + position_, buffer, static_cast<std::size_t>(n));
    position_ += n;
    // Each write, short ones included, stamps the file with the current time.
    contents_->dos_date_time = Now();
    if (n < count) errno = ENOSPC;
    return static_cast<std::int32_t>(n);
  }

  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    std::lock_guard lock(contents_->mutex);
    std::int64_t base = 0;
    if (origin == SeekOrigin::kCurrent) base = position_;
    if (origin == SeekOrigin::kEnd) base = static_cast<std::int64_t>(contents_->bytes.size());
    // Kept well inside what the position arithmetic of Write can hold.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 4;
    // The new position is never negative and never above kLimit: at base 100, an offset of -100
    // gives 0 and -101 fails with EINVAL.
    if (offset < -base || offset > kLimit - base) return Fail(EINVAL);
    position_ = base + offset;
    return position_;
  }

  std::int64_t Size() override {
    std::lock_guard lock(contents_->mutex);
    return static_cast<std::int64_t>(contents_->bytes.size());
  }

  bool SetDosDateTime(std::uint32_t dos_date_time) override {
    // A value DosDateTimeToTime cannot turn into a time is refused and the old stamp stays.
    if (!DosDateTimeToTime(dos_date_time)) return false;
    std::lock_guard lock(contents_->mutex);
    contents_->dos_date_time = dos_date_time;
    return true;
  }
  // Files in memory have no device to reach.
  bool Flush() override { return true; }

 private:
  static int Fail(int code) {
    errno = code;
    return -1;
  }

  std::shared_ptr<Contents> contents_;
  std::int64_t position_ = 0;
  const bool writable_;
  const bool exclusive_;
};

// A folder's lock: the token that its folder's node watches.
class MemoryFileSystem::HeldFolder : public FolderLock {
 public:
  // The only strong owner of the token: destroying this expires the folder node's weak_ptr, so
  // LockFolder may take the folder again and RemoveDir no longer refuses it.
  explicit HeldFolder(std::shared_ptr<const bool> token) : token_(std::move(token)) {}

 private:
  std::shared_ptr<const bool> token_;
};

MemoryFileSystem::MemoryFileSystem(std::string_view drive_letters) {
  for (const char c : drive_letters) {
    // Letters are case-blind and repeats are made once, so "cCd" gives drives C and D; a
    // non-letter throws from DriveLetter and no file system is built.
    const char letter = DriveLetter(c);
    auto& drive = drives_[letter];
    if (drive) continue;
    drive = std::make_unique<Drive>();
    drive->root.name = std::string(1, letter);
  }
  // The current folder starts at the root of the first entry in drives_; with no drives it stays
  // null, relative paths resolve against an empty base and FreeBytes(0) returns -1.
  if (!drives_.empty()) current_ = &drives_.begin()->second->root;
}

MemoryFileSystem::~MemoryFileSystem() = default;

void MemoryFileSystem::SetFreeBytes(char letter, std::int64_t bytes) {
  std::lock_guard lock(mutex_);
  // A letter with no drive, or a character that is no letter, is ignored without an error.
  const auto it = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == drives_.end()) return;
  Volume& volume = *it->second->volume;
  std::lock_guard volume_lock(volume.mutex);
  volume.free = std::max<std::int64_t>(bytes, 0);
}

void MemoryFileSystem::AddMissingDrive(char letter) {
  const char capital = DriveLetter(letter);
  std::lock_guard lock(mutex_);
  // The letter is listed by Drives(), but since drives_ has no entry for it, every path on it
  // fails in Locate with no_such_file_or_directory; a letter that already has a drive is not
  // recorded.
  if (!drives_.contains(capital)) missing_drives_.insert(capital);
}

std::string MemoryFileSystem::PathOf(const Node* node) {
  std::vector<std::string> components;
  // Walks up to the drive root, whose name is its letter: a folder b inside a on drive C becomes
  // JoinWindowsPath('C', {"a", "b"}).
  for (; node->parent != nullptr; node = node->parent) components.push_back(node->name);
  std::reverse(components.begin(), components.end());
  return JoinWindowsPath(node->name[0], components);
}

std::string MemoryFileSystem::FullPathLocked(const std::string& path) const {
  // Relative paths resolve against the current folder at the time of the call, which is also how a
  // stored link text is resolved each time Locate meets it.
  return ResolveWindowsPath(path, current_ != nullptr ? PathOf(current_) : std::string());
}

MemoryFileSystem::Location MemoryFileSystem::Locate(const std::string& path, bool follow_last,
                                                    int depth) const {
  Location where;
  const std::string full = FullPathLocked(path);
  const WindowsPath parts = SplitWindowsPath(full);
  const auto drive = drives_.find(parts.drive);
  // An empty result or a letter without a drive (a missing drive included) leads nowhere.
  if (full.empty() || drive == drives_.end()) {
    where.error = Error(std::errc::no_such_file_or_directory);
    return where;
  }
  where.drive = drive->second.get();
  where.node = &where.drive->root;
  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    const std::string& component = parts.components[i];
    // Checked at the top of the loop, so it handles the node reached by the previous component: a
    // link in the middle of the path.
    if (where.node != nullptr && where.node->IsLink()) {
      if (where.held) {
        where.parent = where.node = nullptr;
        where.error = Error(std::errc::too_many_symbolic_link_levels);
        return where;
      }
      where.followed = true;
      // A folder on the way that is a link: the path goes on where it leads.
      constexpr int kMostLinks = 8;
      // Past eight nested links the empty Location leaves the node null, and the walk ends below
      // with no_such_file_or_directory. Otherwise drive and node become those of the link's
      // destination, so later drive comparisons, as in Rename, use that drive.
      const Location led =
          depth < kMostLinks ? Locate(where.node->link, true, depth + 1) : Location{};
      where.drive = led.drive;
      where.node = led.node;
    }
    if (where.node == nullptr) {
      where.parent = nullptr;
      where.error = Error(std::errc::no_such_file_or_directory);
      return where;
    }
    // A file met in the middle of a path ends the walk with not_a_directory and no parent, so
    // nothing can be created there.
    if (!where.node->IsFolder()) {
      where.parent = nullptr;
      where.node = nullptr;
      where.error = Error(std::errc::not_a_directory);
      return where;
    }
    where.parent = where.node;
    where.name = component;
    // Set once the walk enters a held folder without having followed a link, and kept for the rest
    // of the path.
    if (!where.followed && !where.held && IsHeld(where.parent)) where.held = true;
    const auto child = where.parent->children.find(LowerAscii(component));
    where.node = child != where.parent->children.end() ? child->second.get() : nullptr;
  }
  // A link as the last component is followed only when follow_last is set; otherwise it comes back
  // as the node itself, for calls that act on the link.
  if (where.node != nullptr && where.node->IsLink() && follow_last) {
    if (where.held) {
      // Nothing may be made at the name either: the link has it.
      where.parent = where.node = nullptr;
      where.error = Error(std::errc::too_many_symbolic_link_levels);
      return where;
    }
    constexpr int kMostLinks = 8;
    if (depth >= kMostLinks) {
      where.error = Error(std::errc::too_many_symbolic_link_levels);
      where.node = nullptr;
      return where;
    }
    // The result describes where the link leads, with that place's parent and name, so a creating
    // call through a dangling link makes the destination's name in the destination's folder.
    return Locate(where.node->link, true, depth + 1);
  }
  // A missing last component keeps its parent and name set, which the creating calls use to make
  // it there.
  if (where.node == nullptr) where.error = Error(std::errc::no_such_file_or_directory);
  return where;
}

std::error_code MemoryFileSystem::MakeLink(const std::string& path, const std::string& target) {
  std::lock_guard lock(mutex_);
  // The last component is not followed, so any node at the name, a dangling link included, is
  // file_exists. The link text is stored as given and resolved only when used.
  const Location where = Locate(path, false);
  if (where.node != nullptr) return Error(std::errc::file_exists);
  if (where.parent == nullptr) return where.error;
  auto link = std::make_unique<Node>();
  link->name = where.name;
  link->parent = where.parent;
  link->link = target;
  where.parent->children.emplace(LowerAscii(where.name), std::move(link));
  return {};
}

std::optional<std::uint32_t> MemoryFileSystem::GetAttributes(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path, false);
  if (where.node == nullptr) return std::nullopt;
  if (where.node->IsLink()) {
    const Location led = Locate(where.node->link);
    // A link reports kAttrLink, plus kAttrDirectory when it leads to a folder; a dangling link
    // reports kAttrLink alone.
    return led.node != nullptr && led.node->IsFolder() ? kAttrLink | kAttrDirectory : kAttrLink;
  }
  return where.node->IsFolder() ? where.node->attributes | kAttrDirectory : where.node->attributes;
}

std::error_code MemoryFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  std::lock_guard lock(mutex_);
  // Follows links, so the attributes of the place a link leads to change, not those of the link.
  const Location where = Locate(path);
  if (where.node == nullptr) return where.error;
  // As on the POSIX host, folders take no read-only bit: it would mean something else there.
  const std::uint32_t kept =
      where.node->IsFolder() ? kStoredAttributes : kStoredAttributes | kAttrReadOnly;
  where.node->attributes = attributes & kept;
  return {};
}

std::error_code MemoryFileSystem::CreateDir(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Below a held folder a link at the name is not followed and counts as existing; elsewhere a
  // dangling link leads to a new folder being made where it points.
  const Location where = LocateEntry(path);
  if (where.node != nullptr) return Error(std::errc::file_exists);
  if (where.parent == nullptr) return where.error;
  auto folder = std::make_unique<Node>();
  folder->name = where.name;
  folder->parent = where.parent;
  where.parent->children.emplace(LowerAscii(where.name), std::move(folder));
  return {};
}

std::unique_ptr<FileHandle> MemoryFileSystem::Open(const std::string& path, OpenMode mode,
                                                   std::error_code& error) {
  error.clear();
  std::lock_guard lock(mutex_);
  // A new file takes the name itself: a link there is something that has it.
  const bool follow_last = mode != OpenMode::kCreateNew && mode != OpenMode::kCreatePlain;
  const Location where = Locate(path, follow_last);
  Node* node = where.node;
  // kCreateNew refuses anything at the name, a link included, since the last link was not
  // followed.
  if (node != nullptr && mode == OpenMode::kCreateNew) {
    error = Error(std::errc::file_exists);
    return nullptr;
  }
  // Modes that follow the last link get a resolved node or null from Locate, so a link reaches
  // here only for kCreatePlain, which refuses it.
  if (node != nullptr && node->IsLink()) {
    error = Error(std::errc::too_many_symbolic_link_levels);
    return nullptr;
  }
  if (node == nullptr) {
    const bool creates =
        mode == OpenMode::kCreate || mode == OpenMode::kCreateNew || mode == OpenMode::kCreatePlain;
    // A non-creating mode, or a path with no folder to create in, returns the reason Locate gave.
    if (!creates || where.parent == nullptr) {
      error = where.error;
      return nullptr;
    }
    auto file = std::make_unique<Node>();
    file->name = where.name;
    file->parent = where.parent;
    // The new file's bytes are charged to the drive where the name lives, after any link on the
    // way was followed.
    file->contents = std::make_shared<Contents>(where.drive->volume);
    // A created file is always opened writable and alone, whichever creating mode made it.
    file->contents->exclusive = true;
    auto handle = std::make_unique<Handle>(file->contents, true, true);
    where.parent->children.emplace(LowerAscii(where.name), std::move(file));
    return handle;
  }
  if (node->IsFolder()) {
    error = Error(std::errc::is_a_directory);
    return nullptr;
  }
  // A read-only file may only be opened with kRead; even kCreatePlain cannot empty it.
  if (mode != OpenMode::kRead && (node->attributes & kAttrReadOnly)) {
    error = Error(std::errc::permission_denied);
    return nullptr;
  }
  Contents& contents = *node->contents;
  std::lock_guard contents_lock(contents.mutex);
  // kCreate and kCreatePlain empty an existing file and hold it alone; kReadWrite and kRead share
  // it.
  const bool exclusive = mode == OpenMode::kCreate || mode == OpenMode::kCreatePlain;
  // Example: while a reader is open (sharers 1), CreateWritableFile is busy; while an exclusive
  // writer is open, every open is busy.
  if (contents.exclusive || (exclusive && contents.sharers > 0)) {
    error = Error(std::errc::device_or_resource_busy);
    return nullptr;
  }
  if (exclusive) {
    // Shrinking to zero gives the bytes back and cannot fail.
    contents.Resize(0);
    contents.dos_date_time = Now();
    contents.exclusive = true;
  } else {
    ++contents.sharers;
  }
  return std::make_unique<Handle>(node->contents, mode != OpenMode::kRead, exclusive);
}

std::unique_ptr<FileHandle> MemoryFileSystem::CreateWritableFile(const std::string& path,
                                                                 std::error_code& error) {
  return Open(path, OpenMode::kCreate, error);
}

std::unique_ptr<FileHandle> MemoryFileSystem::CreateNewFile(const std::string& path,
                                                            std::error_code& error) {
  return Open(path, OpenMode::kCreateNew, error);
}

std::unique_ptr<FileHandle> MemoryFileSystem::CreateOrEmptyPlainFile(const std::string& path,
                                                                     std::error_code& error) {
  return Open(path, OpenMode::kCreatePlain, error);
}

std::unique_ptr<FileHandle> MemoryFileSystem::OpenFile(const std::string& path,
                                                       std::error_code& error) {
  return Open(path, OpenMode::kReadWrite, error);
}

std::unique_ptr<FileHandle> MemoryFileSystem::OpenFileForReading(const std::string& path,
                                                                 std::error_code& error) {
  return Open(path, OpenMode::kRead, error);
}

std::error_code MemoryFileSystem::Copy(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  // Both ends follow links, so the copy reads from and writes to the places the links lead.
  const Location source = Locate(from);
  if (source.node == nullptr) return source.error;
  if (source.node->IsFolder()) return Error(std::errc::is_a_directory);
  const Location target = Locate(to);
  if (target.node == nullptr && target.parent == nullptr) return target.error;

  Contents& in = *source.node->contents;
  std::lock_guard in_lock(in.mutex);
  // Only a source held by an exclusive writer is refused; shared readers do not block a copy.
  if (in.exclusive) return Error(std::errc::device_or_resource_busy);
  std::int64_t reusable = 0;  // the bytes of a target that the copy replaces
  if (Node* existing = target.node) {
    // Copying a file onto itself would empty it before reading it.
    if (existing == source.node) return Error(std::errc::device_or_resource_busy);
    if (existing->IsFolder()) return Error(std::errc::is_a_directory);
    if (existing->attributes & kAttrReadOnly) return Error(std::errc::permission_denied);
    Contents& old = *existing->contents;
    std::lock_guard old_lock(old.mutex);
    if (old.exclusive || old.sharers > 0) return Error(std::errc::device_or_resource_busy);
    // Old bytes count toward the room only when they sit on the volume the copy is charged to.
    // Example: 100 free, an old target of 40 bytes and a source of 130: 140 covers 130 and the
    // copy goes ahead.
    if (old.volume == target.drive->volume) reusable = static_cast<std::int64_t>(old.bytes.size());
  }
  const auto size = static_cast<std::int64_t>(in.bytes.size());
  Volume& volume = *target.drive->volume;
  {
    std::lock_guard volume_lock(volume.mutex);
    if (volume.free + reusable < size) return Error(std::errc::no_space_on_device);
  }

  Node* parent = target.node != nullptr ? target.node->parent : target.parent;
  // An existing target keeps its spelling; otherwise the name is used as given.
  const std::string name = target.node != nullptr ? target.node->name : target.name;
  // Nobody holds the old target open, so a new node may take its place; its bytes go back to
  // the drive before the copy takes its own.
  parent->children.erase(LowerAscii(name));
  auto copy = std::make_unique<Node>();
  copy->name = name;
  copy->parent = parent;
  // Attributes and the time stamp come from the source, so a read-only source gives a read-only
  // copy.
  copy->attributes = source.node->attributes;
  copy->contents = std::make_shared<Contents>(target.drive->volume);
  if (volume.Take(size) < size) return Error(std::errc::no_space_on_device);
  copy->contents->bytes = in.bytes;
  copy->contents->dos_date_time = in.dos_date_time;
  parent->children.emplace(LowerAscii(name), std::move(copy));
  return {};
}

std::error_code MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  // The last component is not followed, so renaming a link moves the link, not what it leads to.
  const Location source = Locate(from, false);
  if (source.node == nullptr) return source.error;
  if (source.parent == nullptr) return Error(std::errc::device_or_resource_busy);  // a root
  // A held folder, or any folder with a held one somewhere below it, cannot move; files inside
  // held folders can.
  if (HeldOrAbove(source.node)) return Error(std::errc::device_or_resource_busy);
  const Location target = LocateEntry(to);
  if (target.parent == nullptr) {
    return target.node != nullptr ? Error(std::errc::file_exists) : target.error;
  }
  if (target.node != nullptr) {
    // Only the source itself may stand there, under another spelling.
    if (target.node != source.node || target.name == source.node->name) {
      return Error(std::errc::file_exists);
    }
    source.node->name = target.name;
    return {};
  }

  Node* node = source.node;
  if (node->IsFolder()) {
    // Folders stay on their drive, and a folder cannot move into itself or below itself
    // (invalid_argument).
    if (target.drive != source.drive) return Error(std::errc::cross_device_link);
    for (const Node* above = target.parent; above != nullptr; above = above->parent) {
      if (above == node) return Error(std::errc::invalid_argument);
    }
  } else if (node->contents != nullptr && target.drive != source.drive) {
    Contents& contents = *node->contents;
    std::lock_guard contents_lock(contents.mutex);
    const auto size = static_cast<std::int64_t>(contents.bytes.size());
    const std::int64_t taken = target.drive->volume->Take(size);
    if (taken < size) {
      target.drive->volume->Give(taken);
      return Error(std::errc::no_space_on_device);
    }
    contents.volume->Give(size);
    contents.volume = target.drive->volume;
  }
  auto& siblings = source.parent->children;
  const auto it = siblings.find(LowerAscii(node->name));
  // The node moves as a whole, children included, and is stored again under the small-letter key
  // of its new name.
  std::unique_ptr<Node> moved = std::move(it->second);
  siblings.erase(it);
  moved->name = target.name;
  moved->parent = target.parent;
  target.parent->children.emplace(LowerAscii(target.name), std::move(moved));
  return {};
}

std::error_code MemoryFileSystem::CheckReplaceable(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = LocateEntry(path);
  // Runs the checks RenameReplacing makes on an existing target, without changing anything; a
  // missing name or a link there passes.
  if (where.node == nullptr || where.node->IsLink()) return {};
  if (where.node->IsFolder()) return Error(std::errc::is_a_directory);
  if (where.node->attributes & kAttrReadOnly) return Error(std::errc::permission_denied);
  Contents& contents = *where.node->contents;
  std::lock_guard contents_lock(contents.mutex);
  if (contents.exclusive || contents.sharers > 0) return Error(std::errc::device_or_resource_busy);
  return {};
}

std::error_code MemoryFileSystem::RenameReplacing(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  // The source's last link is followed, so the node it leads to is what moves.
  const Location source = Locate(from);
  if (source.node == nullptr) return source.error;
  if (source.node->IsFolder()) return Error(std::errc::is_a_directory);
  const Location target = LocateEntry(to);
  if (target.parent == nullptr) {
    return target.node != nullptr ? Error(std::errc::is_a_directory) : target.error;
  }
  // Only moves within one drive, so no charge ever changes volume here.
  if (target.drive != source.drive) return Error(std::errc::cross_device_link);
  std::string name = target.name;
  if (Node* existing = target.node) {
    // Replacing a file with itself succeeds and changes nothing.
    if (existing == source.node) return {};
    if (existing->IsFolder()) return Error(std::errc::is_a_directory);
    if (existing->attributes & kAttrReadOnly) return Error(std::errc::permission_denied);
    if (existing->contents != nullptr) {
      Contents& old = *existing->contents;
      std::lock_guard old_lock(old.mutex);
      // An open target is refused; a link standing at the name has no contents and is simply
      // dropped.
      if (old.exclusive || old.sharers > 0) return Error(std::errc::device_or_resource_busy);
    }
    // The replaced file keeps its spelling; its bytes go back when its contents are released.
    name = existing->name;
    target.parent->children.erase(LowerAscii(name));
  }
  auto& siblings = source.parent->children;
  const auto it = siblings.find(LowerAscii(source.node->name));
  std::unique_ptr<Node> moved = std::move(it->second);
  siblings.erase(it);
  moved->name = name;
  moved->parent = target.parent;
  target.parent->children.emplace(LowerAscii(name), std::move(moved));
  return {};
}

std::error_code MemoryFileSystem::RemoveFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  // The last component is not followed, so a link is removed itself. Shared readers do not block
  // removal: their handles keep the contents, and the bytes return to the drive when the last of
  // them closes.
  const Location where = Locate(path, false);
  if (where.node == nullptr) return where.error;
  if (where.node->IsFolder()) return Error(std::errc::is_a_directory);
  if (where.node->attributes & kAttrReadOnly) return Error(std::errc::permission_denied);
  if (where.node->contents != nullptr) {
    std::lock_guard contents_lock(where.node->contents->mutex);
    if (where.node->contents->exclusive) return Error(std::errc::device_or_resource_busy);
  }
  where.parent->children.erase(LowerAscii(where.node->name));
  return {};
}

std::error_code MemoryFileSystem::RemoveLink(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path, false);
  if (where.node == nullptr) return where.error;
  // Only a link can be removed here, and a drive root never.
  if (!where.node->IsLink() || where.parent == nullptr) return Error(std::errc::invalid_argument);
  where.parent->children.erase(LowerAscii(where.node->name));
  return {};
}

std::optional<std::string> MemoryFileSystem::LinkTarget(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path, false);
  if (where.node == nullptr || !where.node->IsLink()) return std::nullopt;
  // The text as stored, not resolved against any folder.
  return where.node->link;
}

std::error_code MemoryFileSystem::FlushFolder(const std::string& path) {
  // Nothing to write anywhere, but a folder that is not there is still an error.
  std::lock_guard lock(mutex_);
  const Location where = Locate(path);
  if (where.node == nullptr) return where.error;
  if (!where.node->IsFolder()) return Error(std::errc::not_a_directory);
  return {};
}

std::unique_ptr<FolderLock> MemoryFileSystem::LockFolder(const std::string& folder,
                                                         std::error_code& error) {
  error.clear();
  std::lock_guard lock(mutex_);
  // A link at the name is refused rather than locking the folder it leads to.
  const Location where = Locate(folder, /*follow_last=*/false);
  if (where.node == nullptr) {
    error = where.error;
    return nullptr;
  }
  if (where.node->IsLink()) {
    error = Error(std::errc::too_many_symbolic_link_levels);
    return nullptr;
  }
  if (!where.node->IsFolder()) {
    error = Error(std::errc::not_a_directory);
    return nullptr;
  }
  // One lock per folder at a time; the weak_ptr expires once the HeldFolder returned earlier is
  // destroyed.
  if (!where.node->lock.expired()) {
    error = Error(std::errc::device_or_resource_busy);
    return nullptr;
  }
  // The node keeps only a weak reference, so the lock's lifetime is that of the returned object.
  auto token = std::make_shared<const bool>(true);
  where.node->lock = token;
  return std::make_unique<HeldFolder>(std::move(token));
}

std::error_code MemoryFileSystem::RemoveDir(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path, false);
  if (where.node == nullptr) return where.error;
  if (!where.node->IsFolder()) return Error(std::errc::not_a_directory);
  // A drive root cannot be removed.
  if (where.parent == nullptr) return Error(std::errc::permission_denied);
  // A locked folder is reported as not empty, like one with entries.
  if (!where.node->children.empty() || !where.node->lock.expired()) {
    return Error(std::errc::directory_not_empty);
  }
  // The current folder cannot be removed while it is current.
  if (where.node == current_) return Error(std::errc::device_or_resource_busy);
  // A held folder is let go of first: the run may remove what it holds.
  held_.erase(where.node);
  where.parent->children.erase(LowerAscii(where.node->name));
  return {};
}

std::int64_t MemoryFileSystem::FreeBytes(int drive) {
  std::lock_guard lock(mutex_);
  char letter = 0;
  // Drive 0 is the current folder's drive and 1 to 26 are A to Z, so 3 asks for C; any other
  // number leaves letter 0, which no drive has, and gives -1.
  if (drive == 0) {
    if (current_ == nullptr) return -1;
    letter = PathOf(current_)[0];
  } else if (drive >= 1 && drive <= 26) {
    letter = static_cast<char>('A' + drive - 1);
  }
  const auto it = drives_.find(letter);
  if (it == drives_.end()) return -1;
  Volume& volume = *it->second->volume;
  std::lock_guard volume_lock(volume.mutex);
  return volume.free;
}

std::string MemoryFileSystem::CurrentDirectory() {
  std::lock_guard lock(mutex_);
  return current_ != nullptr ? PathOf(current_) : std::string();
}

std::error_code MemoryFileSystem::ChangeDirectory(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path);
  if (where.node == nullptr) return where.error;
  if (!where.node->IsFolder()) return Error(std::errc::not_a_directory);
  current_ = where.node;
  return {};
}

std::vector<char> MemoryFileSystem::Drives() {
  std::lock_guard lock(mutex_);
  // Missing drives are merged in; the set sorts and removes repeats, and the letters come back
  // small: drive C plus a missing E gives 'c', 'e'.
  std::set<char> capitals = missing_drives_;
  for (const auto& [letter, drive] : drives_) capitals.insert(letter);
  std::vector<char> letters;
  for (const char letter : capitals) letters.push_back(static_cast<char>(letter - 'A' + 'a'));
  return letters;
}

std::vector<std::string> MemoryFileSystem::Subdirectories(const std::string& path) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  const Location where = Locate(path);
  if (where.node == nullptr || !where.node->IsFolder()) return names;
  // The children are kept by their small-letter names, which are unique, so this is the order.
  for (const auto& [key, child] : where.node->children) {
    // A link is listed by where it leads: here when it reaches a folder, in FileNames when it does
    // not, dangling links included.
    if (LeadsToFolder(*child)) names.push_back(child->name);
  }
  return names;
}

bool MemoryFileSystem::LeadsToFolder(const Node& node) const {
  if (!node.IsLink()) return node.IsFolder();
  const Location led = Locate(node.link);
  return led.node != nullptr && led.node->IsFolder();
}

std::string MemoryFileSystem::FullPath(const std::string& path) {
  std::lock_guard lock(mutex_);
  return FullPathLocked(path);
}

// Empty, since no host file lies behind these files.
std::string MemoryFileSystem::HostPath(const std::string&) { return {}; }

std::string MemoryFileSystem::FromHostPath(const std::string&) { return {}; }

std::optional<std::uint32_t> MemoryFileSystem::DosDateTime(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path);
  // Follows links; a folder gives nullopt, and any other node left after following is a file,
  // which has contents.
  if (where.node == nullptr || where.node->IsFolder()) return std::nullopt;
  std::lock_guard contents_lock(where.node->contents->mutex);
  return where.node->contents->dos_date_time;
}

std::vector<std::string> MemoryFileSystem::FileNames(const std::string& path) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  const Location where = Locate(path);
  if (where.node == nullptr || !where.node->IsFolder()) return names;
  for (const auto& [key, child] : where.node->children) {
    if (!LeadsToFolder(*child)) names.push_back(child->name);
  }
  return names;
}

std::optional<FileIdentity> MemoryFileSystem::Identity(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Location where = Locate(path, false);
  if (where.node == nullptr) return std::nullopt;
  // The volume part is the character code of the drive letter; the last link is not followed, so a
  // link has an identity of its own.
  return FileIdentity{.volume = static_cast<std::uint64_t>(where.drive->root.name[0]),
                      .file = where.node->number};
}

// Folders held for Confine.

class MemoryFileSystem::Hold : public FolderHold {
 public:
  // number_ tags this hold's entries in held_, beside those of other holds on the same folders.
  Hold(MemoryFileSystem* fs, int number) : fs_(fs), number_(number) {}
  ~Hold() override {
    std::lock_guard lock(fs_->mutex_);
    // Removes every folder this hold added, and only those.
    std::erase_if(fs_->held_, [this](const auto& held) { return held.second == number_; });
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  std::error_code Add(const std::string& folder) override {
    std::lock_guard lock(fs_->mutex_);
    // Paths through links, or ending at one, are refused.
    const Location where = fs_->LocateWithoutLinks(folder);
    if (where.node == nullptr) return where.error;
    // Only a folder below one of this hold's, found on the way up.
    for (const Node* above = where.node; above != nullptr; above = above->parent) {
      const auto [first, last] = fs_->held_.equal_range(above);
      if (std::any_of(first, last, [this](const auto& held) { return held.second == number_; })) {
        // Example: with C:\a held, Add("C:\a\b") holds b too, Add("C:\a") adds nothing new, and
        // Add("C:\x") is invalid_argument.
        if (above != where.node) fs_->held_.emplace(where.node, number_);
        return {};
      }
    }
    return Error(std::errc::invalid_argument);
  }

 private:
  MemoryFileSystem* fs_;
  const int number_;
};

std::unique_ptr<FolderHold> MemoryFileSystem::Confine(const std::string& folder,
                                                      std::error_code& error) {
  std::lock_guard lock(mutex_);
  const Location where = LocateWithoutLinks(folder);
  // On success where.error is empty, so the caller's error is cleared.
  error = where.error;
  if (where.node == nullptr) return nullptr;
  // Numbers start at 1 and are never given twice by this file system.
  const int number = ++holds_made_;
  held_.emplace(where.node, number);
  return std::make_unique<Hold>(this, number);
}

MemoryFileSystem::Location MemoryFileSystem::LocateWithoutLinks(const std::string& path) const {
  Location where = Locate(path, /*follow_last=*/false);
  if (where.node == nullptr) return where;
  // A link followed anywhere on the way counts, not only one at the last component.
  if (where.followed || where.node->IsLink()) {
    where.node = nullptr;
    where.error = Error(std::errc::too_many_symbolic_link_levels);
    return where;
  }
  if (!where.node->IsFolder()) {
    where.node = nullptr;
    where.error = Error(std::errc::not_a_directory);
  }
  return where;
}

MemoryFileSystem::Location MemoryFileSystem::LocateEntry(const std::string& path) const {
  Location where = Locate(path, /*follow_last=*/false);
  // Below a held folder the unfollowed result stands, a link at the name included; elsewhere the
  // path is resolved again with its last link followed.
  return where.held ? where : Locate(path);
}

bool MemoryFileSystem::IsHeld(const Node* node) const { return held_.contains(node); }

// Walks up from every held folder, so the cost grows with the number of holds and their depth.
bool MemoryFileSystem::HeldOrAbove(const Node* node) const {
  for (const auto& [held, number] : held_) {
    for (const Node* above = held; above != nullptr; above = above->parent) {
      if (above == node) return true;
    }
  }
  return false;
}

}  // namespace brontel::platform::testing
