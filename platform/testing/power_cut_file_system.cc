/*
 * Mirrors every change made through a MemoryFileSystem in a tree of Nodes that records, for each
 * file and folder, what the process sees and what has reached the device. Each changing call first
 * asks the shared Power whether it may run, then lets the base carry it out, and only on success
 * updates the Nodes. Handles are wrapped in CutHandle, which copies written bytes into the file's
 * Node and moves them to its flushed copy on Flush. FlushFolder copies a folder's names to its
 * durable list and every folder's names to its committed list. AfterCut walks the Nodes and builds
 * a fresh MemoryFileSystem from whichever list and bytes the chosen loss selects.
 */
#include "platform/testing/power_cut_file_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/strings.h"
#include "platform/windows_path.h"

namespace brontel::platform::testing {

// Nodes are held by shared_ptr, so a file or folder removed or renamed away still lives on in any
// durable or committed list that names it, and can be restored from there.
struct PowerCutFileSystem::Node {
  enum class Kind { kFile, kFolder, kLink };
  // The key of a Names map is the lower-case name, so two spellings of one name share a single
  // entry; the entry keeps the spelling to restore.
  struct Entry {
    std::string name;  // as spelled
    std::shared_ptr<Node> node;
  };
  using Names = std::map<std::string, Entry>;  // by small-letter name

  explicit Node(Kind of) : kind(of) {}

  const Kind kind;
  // Reaches the device at once, so Restore uses it for every loss; link nodes keep 0.
  std::uint32_t attributes = 0;
  std::string bytes;     // a file's, as the process sees them
  std::string flushed;   // a file's, as the device holds them
  bool written = false;  // a file changed since its last flush
  std::string link;      // where a link leads
  Names names;           // a folder's, as the process sees them
  Names durable;         // a folder's, as of its last flush
  Names committed;       // a folder's, as of the last flush of any folder
};

// Shared with every CutHandle, so a cut made through a handle stops the file system's own calls
// too, and the other way round.
struct PowerCutFileSystem::Power {
  // Counts a changing call. False when the power is off already: the call must change nothing.
  // Throws PowerCut when the power goes at this very call.
  bool Enter() {
    if (cut) return false;
    ++calls;
    // With calls at 5 and cut_at at 6, the next call makes calls 6 and throws. Calls is raised
    // before this check, so it is never 0 and a cut_at of 0 never matches.
    if (calls == cut_at) {
      cut = true;
      throw PowerCut{};
    }
    return true;
  }

  int calls = 0;
  int cut_at = 0;  // number of the call the power goes at; 0 for none
  bool cut = false;
};

// Where a path leads: the folder that holds (or would hold) its last component, that component
// as the path spells it, and what is there. No folder for a drive root or a broken way.
struct PowerCutFileSystem::Place {
  Node* folder = nullptr;
  std::string name;
  std::shared_ptr<Node> node;
};

namespace {

using Node = PowerCutFileSystem::Node;

constexpr int kMostLinks = 8;  // as MemoryFileSystem follows them
// The attributes a folder keeps; SetAttributes lets a file keep read-only as well.
constexpr std::uint32_t kStoredAttributes = kAttrHidden | kAttrSystem | kAttrArchive;

// What every changing call returns once the power is off.
std::error_code PowerOff() { return std::make_error_code(std::errc::io_error); }

// Raised when the Nodes and the base disagree, as when a path the base just handled has no Node.
[[noreturn]] void OutOfStep(const std::string& path) {
  throw std::logic_error("the power-cut file system lost track of " + path +
                         ": was it changed past it?");
}

// While AfterCut builds the new file system, any failure there throws instead of being returned.
void Must(std::error_code error, const std::string& path) {
  if (error) throw std::logic_error("cannot make " + path + " after the cut: " + error.message());
}

// What the device holds of the file `node` after a cut.
std::string OnDevice(const Node& node, ContentLoss loss) {
  // A file unchanged since its last flush comes back with its flushed bytes, whatever the loss.
  if (!node.written) return node.flushed;
  switch (loss) {
    case ContentLoss::kOld:
      return node.flushed;
    case ContentLoss::kEmpty:
      return {};
    case ContentLoss::kShort:
      break;
  }
  // With flushed "abcdef" and bytes "abXYZW", the common part is 2 bytes, and half of the 4 that
  // follow is kept, giving "abXY". With bytes emptied, the result is empty.
  const std::size_t most = std::min(node.flushed.size(), node.bytes.size());
  std::size_t same = 0;
  while (same < most && node.flushed[same] == node.bytes[same]) ++same;
  return node.bytes.substr(0, same + (node.bytes.size() - same) / 2);
}

// Takes the tree below the folder `folder_slash` of `files` as it stands, all of it on the device.
void TakeFolder(FileSystem& files, const std::string& folder_slash, Node& folder) {
  // Folders and files alike are taken as flushed, with both name lists equal to what is there now.
  std::vector<std::string> names = files.Subdirectories(folder_slash);
  for (std::string& name : files.FileNames(folder_slash)) names.push_back(std::move(name));
  for (const std::string& name : names) {
    const std::string path = folder_slash + name;
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    // A name the listing returned but whose attributes cannot be read means the base changed under
    // us.
    if (!attributes) OutOfStep(path);
    std::shared_ptr<Node> node;
    if (*attributes & kAttrLink) {
      node = std::make_shared<Node>(Node::Kind::kLink);
      // A link whose target cannot be read keeps an empty target.
      node->link = files.LinkTarget(path).value_or("");
    } else if (*attributes & kAttrDirectory) {
      node = std::make_shared<Node>(Node::Kind::kFolder);
      node->attributes = *attributes & kStoredAttributes;
      TakeFolder(files, path + "\\", *node);
    } else {
      node = std::make_shared<Node>(Node::Kind::kFile);
      // Files keep the attributes the base reports, unmasked; folders keep only the stored ones.
      node->attributes = *attributes;
      std::error_code error;
      const auto handle = files.OpenFileForReading(path, error);
      const std::int64_t size = handle ? handle->Size() : -1;
      if (size < 0) OutOfStep(path);
      node->bytes.resize(static_cast<std::size_t>(size));
      // The whole file is read in one call of the size cast to 32 bits; a shorter read throws.
      const auto count = static_cast<std::int32_t>(size);
      if (handle->Read(node->bytes.data(), count) != count) OutOfStep(path);
      node->flushed = node->bytes;
    }
    folder.names[LowerAscii(name)] = {name, node};
  }
  folder.durable = folder.names;
  folder.committed = folder.names;
}

// Every folder below `folder` as the process sees it: its names as of now written in order.
void Commit(Node& folder) {
  // Reaches only folders still named in the live lists, so a folder removed from the tree keeps
  // its old committed list.
  folder.committed = folder.names;
  for (auto& [key, entry] : folder.names) {
    if (entry.node->kind == Node::Kind::kFolder) Commit(*entry.node);
  }
}

// Picks which of a folder's three lists stands on the device after a cut; kKept takes the live
// one.
const Node::Names& NamesAfterCut(const Node& folder, NameLoss loss) {
  switch (loss) {
    case NameLoss::kEachFolder:
      return folder.durable;
    case NameLoss::kInOrder:
      return folder.committed;
    case NameLoss::kKept:
      break;
  }
  return folder.names;
}

// Makes in `files` what the device holds below `folder` after a cut, as `loss` says. `above`
// are the folders on the way there: a folder that two renames left inside itself is not made
// again.
void Restore(MemoryFileSystem& files, const std::string& folder_slash, const Node& folder,
             CutLoss loss, std::vector<const Node*>& above) {
  // The stack of folders being restored, popped on the way out. Under kEachFolder, A's durable
  // list may still hold B while B's holds A, and without this check the walk would never end.
  above.push_back(&folder);
  for (const auto& [key, entry] : NamesAfterCut(folder, loss.names)) {
    const Node& node = *entry.node;
    const std::string path = folder_slash + entry.name;
    switch (node.kind) {
      case Node::Kind::kFolder:
        if (std::find(above.begin(), above.end(), &node) != above.end()) break;
        // The new file system starts with only drive roots, so each folder is created before its
        // contents and given its attributes after them.
        Must(files.CreateDir(path), path);
        Restore(files, path + "\\", node, loss, above);
        Must(files.SetAttributes(path, node.attributes), path);
        break;
      case Node::Kind::kLink:
        Must(files.MakeLink(path, node.link), path);
        break;
      case Node::Kind::kFile: {
        std::error_code error;
        // Every name is new in the fresh file system; a file that two folders' lists both hold is
        // written once in each.
        auto handle = files.CreateNewFile(path, error);
        Must(error, path);
        const std::string bytes = OnDevice(node, loss.contents);
        const auto count = static_cast<std::int32_t>(bytes.size());
        // A short write here is a failure of the new file system and throws through Must.
        if (handle->Write(bytes.data(), count) != count) Must(PowerOff(), path);
        // The handle is closed before the attributes are set.
        handle.reset();
        Must(files.SetAttributes(path, node.attributes), path);
        break;
      }
    }
  }
  above.pop_back();
}

// A handle that keeps the file's bytes as the process sees them beside the base's, and moves
// them to the device's at Flush.
class CutHandle : public FileHandle {
 public:
  // Read, Seek and Size pass straight to the base and are not changing calls; Write,
  // SetDosDateTime and Flush each count one.
  CutHandle(std::unique_ptr<FileHandle> base, std::shared_ptr<Node> node,
            std::shared_ptr<PowerCutFileSystem::Power> power)
      : base_(std::move(base)), node_(std::move(node)), power_(std::move(power)) {}

  std::int32_t Read(void* buffer, std::int32_t count) override {
    return base_->Read(buffer, count);
  }

  std::int32_t Write(const void* buffer, std::int32_t count) override {
    // When the power goes at this call, Enter throws before the base writes, so the file is left
    // as it was.
    if (!power_->Enter()) {
      errno = EIO;
      return -1;
    }
    // The position is read before the base write so the mirrored bytes land at the same offset; if
    // the write goes past the end, resize fills any gap with zero bytes, as a seek past the end
    // would leave. A failed seek (negative) leaves the Node unchanged.
    const std::int64_t at = base_->Seek(0, SeekOrigin::kCurrent);
    const std::int32_t written = base_->Write(buffer, count);
    if (written > 0 && at >= 0) {
      std::string& bytes = node_->bytes;
      const auto start = static_cast<std::size_t>(at);
      const std::size_t end = start + static_cast<std::size_t>(written);
      if (bytes.size() < end) bytes.resize(end);
      std::memcpy(bytes.data() + start, buffer, static_cast<std::size_t>(written));
      node_->written = true;
    }
    return written;
  }

  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    return base_->Seek(offset, origin);
  }
  std::int64_t Size() override { return base_->Size(); }
  // Counted as a changing call, but the Node keeps no times; AfterCut gives files the time of
  // their making.
  bool SetDosDateTime(std::uint32_t dos_date_time) override {
    if (!power_->Enter()) return false;
    return base_->SetDosDateTime(dos_date_time);
  }
  bool Flush() override {
    if (!power_->Enter()) {
      errno = EIO;
      return false;
    }
    // When the base fails to flush, the device copy stays at its last flush.
    if (!base_->Flush()) return false;
    node_->flushed = node_->bytes;
    node_->written = false;
    return true;
  }

 private:
  std::unique_ptr<FileHandle> base_;
  std::shared_ptr<Node> node_;
  std::shared_ptr<PowerCutFileSystem::Power> power_;
};

}  // namespace

std::string NameLossName(NameLoss loss) {
  switch (loss) {
    case NameLoss::kEachFolder:
      return "names as each folder's flush left them";
    case NameLoss::kInOrder:
      return "names as the last flush left them";
    case NameLoss::kKept:
      break;
  }
  return "names kept";
}

std::string ContentLossName(ContentLoss loss) {
  switch (loss) {
    case ContentLoss::kOld:
      return "contents old";
    case ContentLoss::kEmpty:
      return "contents empty";
    case ContentLoss::kShort:
      break;
  }
  return "contents short";
}

// Takes every drive that has a medium, keyed by capital letter, with all its contents treated as
// already on the device.
PowerCutFileSystem::PowerCutFileSystem(MemoryFileSystem* base)
    : FileSystemWrapper(base), base_(base), power_(std::make_shared<Power>()) {
  for (const char letter : base->Drives()) {
    const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::string root = std::string(1, capital) + ":\\";
    if (!base->GetAttributes(root)) continue;  // a drive without a medium
    auto node = std::make_shared<Node>(Node::Kind::kFolder);
    TakeFolder(*base, root, *node);
    roots_[capital] = std::move(node);
  }
}

PowerCutFileSystem::~PowerCutFileSystem() = default;

// Counts from the calls made so far: with 5 made, CutAtCall(2) sets the cut at call 7, the second
// from now.
void PowerCutFileSystem::CutAtCall(int n) { power_->cut_at = n > 0 ? power_->calls + n : 0; }

// No throw here; every later changing call finds the power off and fails.
void PowerCutFileSystem::Cut() { power_->cut = true; }

bool PowerCutFileSystem::IsCut() const { return power_->cut; }

// Calls after the cut are not counted, since Enter returns before counting them.
int PowerCutFileSystem::ChangingCalls() const { return power_->calls; }

// Only reads the Nodes, so a test may call it once for each loss on the same cut. Drives without a
// medium at construction are left out.
std::unique_ptr<MemoryFileSystem> PowerCutFileSystem::AfterCut(CutLoss loss) const {
  std::string letters;
  for (const auto& [letter, root] : roots_) letters.push_back(letter);
  auto after = std::make_unique<MemoryFileSystem>(letters);
  for (const auto& [letter, root] : roots_) {
    std::vector<const Node*> above;
    // Each drive starts with an empty stack of folders above.
    Restore(*after, std::string(1, letter) + ":\\", *root, loss, above);
  }
  return after;
}

PowerCutFileSystem::Place PowerCutFileSystem::Locate(const std::string& path, bool follow_last,
                                                     int depth) const {
  Place where;
  // Paths are resolved through the base's FullPath, so relative paths lead where the base would
  // take them. An empty result or an unknown drive yields a Place with no folder.
  const std::string full = base_->FullPath(path);
  const WindowsPath parts = SplitWindowsPath(full);
  const auto root = roots_.find(parts.drive);
  if (full.empty() || root == roots_.end()) return where;
  std::shared_ptr<Node> node = root->second;
  for (const std::string& component : parts.components) {
    // Each nested link adds one to depth; past kMostLinks the way is broken.
    if (node != nullptr && node->kind == Node::Kind::kLink) {
      // A folder on the way that is a link: the path goes on where it leads.
      node = depth < kMostLinks ? Locate(node->link, true, depth + 1).node : nullptr;
    }
    // A missing or non-folder component on the way ends the walk with an empty Place. When only
    // the last component is missing, folder and name are set and node is null, which is the Place
    // a creating call puts its new Node at.
    if (node == nullptr || node->kind != Node::Kind::kFolder) return Place{};
    where.folder = node.get();
    where.name = component;
    const auto child = node->names.find(LowerAscii(component));
    node = child != node->names.end() ? child->second.node : nullptr;
  }
  // A link at the end, when followed, gives the Place of its target: that target's folder and name
  // replace the link's.
  if (node != nullptr && node->kind == Node::Kind::kLink && follow_last) {
    return depth < kMostLinks ? Locate(node->link, true, depth + 1) : Place{};
  }
  where.node = std::move(node);
  return where;
}

PowerCutFileSystem::Place PowerCutFileSystem::Existing(const std::string& path,
                                                       bool follow_last) const {
  // For calls the base has just succeeded at, so a missing Node means the tree lost track.
  Place place = Locate(path, follow_last);
  if (place.node == nullptr) OutOfStep(path);
  return place;
}

namespace {

// Puts `node` at `place`, under the name as the place spells it.
void Put(const PowerCutFileSystem::Place& place, std::shared_ptr<Node> node,
         const std::string& path) {
  // Replaces any entry under the same lower-case name.
  if (place.folder == nullptr) OutOfStep(path);
  place.folder->names[LowerAscii(place.name)] = {place.name, std::move(node)};
}

// Takes the entry at `place` out of its folder.
Node::Entry Take(const PowerCutFileSystem::Place& place, const std::string& path) {
  // The entry is moved out, so its spelling and node go back to the caller.
  if (place.folder == nullptr) OutOfStep(path);
  const auto it = place.folder->names.find(LowerAscii(place.name));
  if (it == place.folder->names.end()) OutOfStep(path);
  Node::Entry entry = std::move(it->second);
  place.folder->names.erase(it);
  return entry;
}

}  // namespace

// Each handle holds the same Power, so handles may outlive this object and still see the cut.
std::unique_ptr<FileHandle> PowerCutFileSystem::Wrap(std::unique_ptr<FileHandle> handle,
                                                     std::shared_ptr<Node> node) {
  return std::make_unique<CutHandle>(std::move(handle), std::move(node), power_);
}

// Not counted and not stopped by a cut; the link is put in all three lists at once, so it stands
// after any loss.
std::error_code PowerCutFileSystem::MakeLink(const std::string& path, const std::string& target) {
  const Place place = Locate(path, false);
  if (const std::error_code error = base_->MakeLink(path, target)) return error;
  auto link = std::make_shared<Node>(Node::Kind::kLink);
  link->link = target;
  Put(place, link, path);
  place.folder->durable[LowerAscii(place.name)] = {place.name, link};
  place.folder->committed[LowerAscii(place.name)] = {place.name, std::move(link)};
  return {};
}

std::error_code PowerCutFileSystem::SetAttributes(const std::string& path,
                                                  std::uint32_t attributes) {
  // Enter comes before the base call in every changing call, so the call at which the power goes
  // throws with both the base and the Nodes unchanged.
  if (!power_->Enter()) return PowerOff();
  if (const std::error_code error = target()->SetAttributes(path, attributes)) return error;
  // Attributes are on the device at once: only the Node's value changes, and no list is touched.
  Node& node = *Existing(path, true).node;
  // As MemoryFileSystem keeps them.
  node.attributes =
      attributes &
      (node.kind == Node::Kind::kFolder ? kStoredAttributes : kStoredAttributes | kAttrReadOnly);
  return {};
}

// The new folder enters only its parent's live list; it reaches the device when the parent's
// folder is flushed (or, under kInOrder, any folder).
std::error_code PowerCutFileSystem::CreateDir(const std::string& path) {
  if (!power_->Enter()) return PowerOff();
  const Place place = Locate(path, true);
  if (const std::error_code error = target()->CreateDir(path)) return error;
  Put(place, std::make_shared<Node>(Node::Kind::kFolder), path);
  return {};
}

std::unique_ptr<FileHandle> PowerCutFileSystem::Open(const std::string& path, OpenMode mode,
                                                     std::error_code& error) {
  // Only the three creating modes are changing calls; plain opens are neither counted nor refused
  // after a cut.
  const bool creates = mode != OpenMode::kReadWrite && mode != OpenMode::kRead;
  if (creates && !power_->Enter()) {
    error = PowerOff();
    return nullptr;
  }
  // kCreateNew and kCreatePlain take a link at the name as itself; the other modes follow it to
  // its target.
  const Place place = Locate(path, mode != OpenMode::kCreateNew && mode != OpenMode::kCreatePlain);
  std::unique_ptr<FileHandle> handle;
  switch (mode) {
    case OpenMode::kCreate:
      handle = target()->CreateWritableFile(path, error);
      break;
    case OpenMode::kCreateNew:
      handle = target()->CreateNewFile(path, error);
      break;
    case OpenMode::kCreatePlain:
      handle = target()->CreateOrEmptyPlainFile(path, error);
      break;
    case OpenMode::kReadWrite:
      handle = target()->OpenFile(path, error);
      break;
    case OpenMode::kRead:
      handle = target()->OpenFileForReading(path, error);
      break;
  }
  // The base has already set error.
  if (!handle) return nullptr;
  std::shared_ptr<Node> node = place.node;
  if (node == nullptr) {
    // A plain open that the base allowed but which has no Node means the tree lost track.
    if (!creates) OutOfStep(path);
    node = std::make_shared<Node>(Node::Kind::kFile);
    Put(place, node, path);
  } else if (creates) {
    node->bytes.clear();  // emptied, which is a write of its own
    // With kShort this restores nothing, since the common part of the flushed bytes and the empty
    // bytes is empty.
    node->written = true;
  }
  return Wrap(std::move(handle), std::move(node));
}

std::unique_ptr<FileHandle> PowerCutFileSystem::CreateWritableFile(const std::string& path,
                                                                   std::error_code& error) {
  return Open(path, OpenMode::kCreate, error);
}

std::unique_ptr<FileHandle> PowerCutFileSystem::CreateNewFile(const std::string& path,
                                                              std::error_code& error) {
  return Open(path, OpenMode::kCreateNew, error);
}

std::unique_ptr<FileHandle> PowerCutFileSystem::CreateOrEmptyPlainFile(const std::string& path,
                                                                       std::error_code& error) {
  return Open(path, OpenMode::kCreatePlain, error);
}

std::unique_ptr<FileHandle> PowerCutFileSystem::OpenFile(const std::string& path,
                                                         std::error_code& error) {
  return Open(path, OpenMode::kReadWrite, error);
}

std::unique_ptr<FileHandle> PowerCutFileSystem::OpenFileForReading(const std::string& path,
                                                                   std::error_code& error) {
  return Open(path, OpenMode::kRead, error);
}

// Not the same as Rename: the copy gets a new Node, and the target's old Node lives on only in
// lists that still hold it.
std::error_code PowerCutFileSystem::Copy(const std::string& from, const std::string& to) {
  if (!power_->Enter()) return PowerOff();
  const Place source = Locate(from, true);
  const Place place = Locate(to, true);
  if (const std::error_code error = target()->Copy(from, to)) return error;
  if (source.node == nullptr) OutOfStep(from);
  // A new file, flushed by the copy, in place of any that was there.
  auto copy = std::make_shared<Node>(Node::Kind::kFile);
  copy->bytes = source.node->bytes;
  copy->flushed = copy->bytes;
  copy->attributes = source.node->attributes;
  // A replaced file keeps its old spelling.
  if (place.node != nullptr) {
    Node::Entry replaced = Take(place, to);
    Put(Place{place.folder, replaced.name, nullptr}, std::move(copy), to);
  } else {
    Put(place, std::move(copy), to);
  }
  return {};
}

std::error_code PowerCutFileSystem::Rename(const std::string& from, const std::string& to) {
  if (!power_->Enter()) return PowerOff();
  // The source is not followed, so renaming a link moves the link itself.
  const Place source = Locate(from, false);
  const Place place = Locate(to, true);
  if (const std::error_code error = target()->Rename(from, to)) return error;
  // Taken only after the base succeeded, so a failing rename leaves the Nodes as they were.
  Node::Entry entry = Take(source, from);
  // Only the letter case may change when the target was there: it was the source itself.
  Put(place.node != nullptr ? Place{source.folder, place.name, nullptr} : place,
      std::move(entry.node), to);
  return {};
}

std::error_code PowerCutFileSystem::RenameReplacing(const std::string& from,
                                                    const std::string& to) {
  if (!power_->Enter()) return PowerOff();
  // Unlike Rename, both ends follow links.
  const Place source = Locate(from, true);
  const Place place = Locate(to, true);
  if (const std::error_code error = target()->RenameReplacing(from, to)) return error;
  // Renaming a file onto itself changes nothing, not even its spelling.
  if (place.node != nullptr && place.node == source.node) return {};
  std::string name = place.name;
  // The replaced file keeps its spelling, as MemoryFileSystem keeps it.
  if (place.node != nullptr) name = Take(place, to).name;
  Node::Entry entry = Take(source, from);
  Put(Place{place.folder, name, nullptr}, std::move(entry.node), to);
  return {};
}

std::error_code PowerCutFileSystem::RemoveFile(const std::string& path) {
  if (!power_->Enter()) return PowerOff();
  // The link itself is taken, never its target. A removed Node stays in any durable or committed
  // list that holds it, so under kEachFolder or kInOrder it may come back after a cut.
  const Place place = Locate(path, false);
  if (const std::error_code error = target()->RemoveFile(path)) return error;
  Take(place, path);
  return {};
}

std::error_code PowerCutFileSystem::RemoveLink(const std::string& path) {
  if (!power_->Enter()) return PowerOff();
  const Place place = Locate(path, false);
  if (const std::error_code error = target()->RemoveLink(path)) return error;
  Take(place, path);
  return {};
}

std::error_code PowerCutFileSystem::RemoveDir(const std::string& path) {
  if (!power_->Enter()) return PowerOff();
  const Place place = Locate(path, false);
  if (const std::error_code error = target()->RemoveDir(path)) return error;
  Take(place, path);
  return {};
}

std::error_code PowerCutFileSystem::FlushFolder(const std::string& path) {
  if (!power_->Enter()) return PowerOff();
  if (const std::error_code error = target()->FlushFolder(path)) return error;
  // Only this folder's durable list is updated, but every reachable folder is committed, as a file
  // system that writes name changes in order would.
  Node& folder = *Existing(path, true).node;
  folder.durable = folder.names;
  for (auto& [letter, root] : roots_) Commit(*root);
  return {};
}

}  // namespace brontel::platform::testing
