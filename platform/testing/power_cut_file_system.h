// A file system for tests that keeps apart what a process sees and what has reached the device,
// so that a test can cut the power at any changing call and look at what the machine finds when
// it starts again.
//
// What reaches the device, and when:
//  - a file's bytes, at its handle's Flush (closing a handle writes nothing to the device), and
//    at once for a Copy, which flushes its copy;
//  - a folder's list of names (files and folders made in it, renamed into or out of it, removed
//    from it), at FlushFolder of that folder; a file system that writes its changes of names in
//    order, as one that journals them does, writes every folder's then. The list holds the files
//    themselves, not their bytes: a file renamed into a flushed folder keeps its name there, and
//    whatever bytes of it had reached the device by then;
//  - attributes, at once.
// After a cut the device holds each folder's names as one of those two kinds of file system, or
// one that lost none, leaves them (NameLoss), and for each file written since its last flush its
// earlier bytes, nothing, or what was written cut short (ContentLoss). Where each folder keeps
// its own flush, a file renamed from one folder into another of which only one was flushed since
// appears in both, or in neither.
//
// The power is cut at the n-th changing call from some moment (CutAtCall), or at once (Cut).
// The call at which it goes does nothing and throws PowerCut; every changing call after it does
// nothing and fails (io_error; a handle's Write -1 and Flush false, errno EIO); what is read
// still finds the files as they were at the cut. AfterCut then
// makes the file system as the next start finds it, as often as the test likes, one for each way
// of losing.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/file_system_wrapper.h"
#include "platform/testing/memory_file_system.h"

namespace brontel::platform::testing {

// Thrown out of the call at which the power goes. No std::exception, on purpose: the code under
// test handles failures, but a process has no say at a power cut, so nothing of it may run
// because of one but destructors.
struct PowerCut {};

// What a cut does with the names made, renamed or removed in a folder since it was last flushed.
enum class NameLoss {
  kEachFolder,  // each folder holds the names of its own last flush
  kInOrder,     // every folder holds the names it had at the last flush of any folder
  kKept,        // every change of names reached the device: files may stand under new names
                // with bytes that never did
};

// What a cut does with a file written since it was last flushed.
enum class ContentLoss {
  kOld,    // the bytes of its last flush (none for a file never flushed)
  kEmpty,  // nothing
  kShort,  // the bytes it had at its last flush that the process left unchanged, and the first
           // half of what it wrote after them
};

struct CutLoss {
  NameLoss names = NameLoss::kEachFolder;
  ContentLoss contents = ContentLoss::kOld;
};

// Each kind, so that a test can try every combination.
inline constexpr std::array<NameLoss, 3> kEveryNameLoss = {NameLoss::kEachFolder,
                                                           NameLoss::kInOrder, NameLoss::kKept};
inline constexpr std::array<ContentLoss, 3> kEveryContentLoss = {
    ContentLoss::kOld, ContentLoss::kEmpty, ContentLoss::kShort};

// "names as each folder's flush left them", "contents short" and so on, for test messages.
std::string NameLossName(NameLoss loss);
std::string ContentLossName(ContentLoss loss);
inline void PrintTo(NameLoss loss, std::ostream* out) { *out << NameLossName(loss); }
inline void PrintTo(ContentLoss loss, std::ostream* out) { *out << ContentLossName(loss); }

// Wraps `base` (not owned; it must outlive this object) and takes all that is on it now as on
// the device. From then on every change must go through this object (or MakeLink), and no file
// of it may be held open: it raises std::logic_error when it cannot read a file at the start, or
// when a call that `base` carried out names something it does not know. Its handles share its
// state and may outlive it. Not thread-safe.
class PowerCutFileSystem : public FileSystemWrapper {
 public:
  explicit PowerCutFileSystem(MemoryFileSystem* base);
  ~PowerCutFileSystem() override;
  PowerCutFileSystem(const PowerCutFileSystem&) = delete;
  PowerCutFileSystem& operator=(const PowerCutFileSystem&) = delete;

  // The power goes at the `n`-th changing call from now on (1 for the next): CreateDir, the
  // three creating opens, Write, SetDosDateTime, SetAttributes, Copy, Rename, RenameReplacing,
  // RemoveFile, RemoveLink, RemoveDir, Flush and FlushFolder. n <= 0 cancels.
  void CutAtCall(int n);
  // The power goes now, without a throw.
  void Cut();
  bool IsCut() const;
  // Changing calls made so far, the one the power went at included.
  int ChangingCalls() const;

  // A new file system with the drives of `base`, holding what the device holds after a cut now
  // (or at the cut made already), as `loss` says. Times are those of its making.
  std::unique_ptr<MemoryFileSystem> AfterCut(CutLoss loss) const;

  // Makes a link on `base` (MemoryFileSystem::MakeLink), on the device at once: the test's own
  // setting up. Not a changing call.
  std::error_code MakeLink(const std::string& path, const std::string& target);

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
  std::error_code FlushFolder(const std::string& path) override;

  // Kept in the .cc file.
  struct Node;   // a file, folder or link, as the process sees it and as the device holds it
  struct Power;  // the count of changing calls and the cut, shared with the handles
  struct Place;  // where a path leads among the nodes

 private:
  // Where `path` leads in the tree that mirrors `base`, following links as MemoryFileSystem
  // does (`follow_last`: a link as the last component too).
  Place Locate(const std::string& path, bool follow_last, int depth = 0) const;
  // Locate, for a call that `base` has just carried out on an existing `path`.
  Place Existing(const std::string& path, bool follow_last) const;
  // As MemoryFileSystem opens: kCreatePlain empties what it finds, but takes a link at the name
  // as itself.
  enum class OpenMode { kCreate, kCreateNew, kCreatePlain, kReadWrite, kRead };
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode, std::error_code& error);
  std::unique_ptr<FileHandle> Wrap(std::unique_ptr<FileHandle> handle, std::shared_ptr<Node> node);

  MemoryFileSystem* base_;
  std::map<char, std::shared_ptr<Node>> roots_;  // by capital drive letter
  std::shared_ptr<Power> power_;
};

}  // namespace brontel::platform::testing
