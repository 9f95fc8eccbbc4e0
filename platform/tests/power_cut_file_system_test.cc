// What only the power-cut file system does: what survives a cut in each way of losing, and the
// cut itself. Its behaviour with the power on is the conformance suite's.
#include "platform/testing/power_cut_file_system.h"

#include <array>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brontel::platform::testing {
namespace {

// Writes `bytes` into a file made new, flushed when `flush`.
void Write(FileSystem& files, const std::string& path, const std::string& bytes, bool flush,
           bool create_new = true) {
  // Both ways of opening hand back a handle; the message names the path and the system's reason
  // when either fails.
  std::error_code error;
  auto handle =
      create_new ? files.CreateNewFile(path, error) : files.CreateWritableFile(path, error);
  ASSERT_TRUE(handle) << path << ": " << error.message();
  // Write takes and returns a 32-bit count, and a full write returns exactly the count asked for.
  const auto count = static_cast<std::int32_t>(bytes.size());
  ASSERT_EQ(handle->Write(bytes.data(), count), count) << path;
  if (flush) {
    // Only a flushed file's bytes count as on the device; the ways of losing below decide what
    // survives of the rest.
    ASSERT_TRUE(handle->Flush()) << path;
  }
}

std::string Read(FileSystem& files, const std::string& path) {
  std::error_code error;
  auto handle = files.OpenFileForReading(path, error);
  // An unreadable file shows in the listing as its error in angle brackets, so a comparison fails
  // with the reason instead of stopping.
  if (!handle) return "<" + error.message() + ">";
  // The buffer is sized from the file's length, so it holds the whole file; the count Read returns
  // is not checked.
  std::string bytes(static_cast<std::size_t>(handle->Size()), '\0');
  handle->Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

// Everything below `folder_slash`, a line each: "name=bytes" for a file, "name\" for a folder,
// the folder's own entries first, then each folder's.
std::string Listing(FileSystem& files, const std::string& folder_slash,
                    const std::string& prefix = "") {
  std::string text;
  for (const std::string& name : files.FileNames(folder_slash)) {
    text += prefix + name + "=" + Read(files, folder_slash + name) + "\n";
  }
  for (const std::string& name : files.Subdirectories(folder_slash)) {
    text +=
        prefix + name + "\\\n" + Listing(files, folder_slash + name + "\\", prefix + name + "\\");
  }
  return text;
}

// What each test starts from: C:\d with a file and an empty folder, all on the device.
void MakeStart(MemoryFileSystem& base) {
  base.CreateDir("C:\\d");
  base.CreateDir("C:\\d\\sub");
  Write(base, "C:\\d\\old.txt", "old bytes", false);
}

class PowerCutFileSystemTest : public ::testing::Test {
 protected:
  // Every test starts from the same tree on base_; the table-driven test builds a fresh one per
  // case instead.
  PowerCutFileSystemTest() { MakeStart(base_); }

  MemoryFileSystem base_;
};

// Replaces each "%" in `listing` by `bytes`.
std::string Fill(std::string listing, const std::string& bytes) {
  // The search resumes past the inserted bytes, so a "%" inside `bytes` is never replaced again;
  // "new.txt=%\n" with "new " becomes "new.txt=new \n".
  for (std::size_t at = listing.find('%'); at != std::string::npos;
       at = listing.find('%', at + bytes.size())) {
    listing.replace(at, 1, bytes);
  }
  return listing;
}

// One change each, then what a cut leaves in each way of losing.
TEST_F(PowerCutFileSystemTest, EachWayOfLosingLeavesWhatReachedTheDevice) {
  // The listing of MakeStart's tree, which a cut must restore when nothing reached the device.
  constexpr char kStart[] = "old.txt=old bytes\nsub\\\n";
  constexpr char kNew[] = "new.txt=new bytes\nold.txt=old bytes\nsub\\\n";
  struct Case {
    const char* name;
    std::function<void(PowerCutFileSystem&)> change;
    // In the order of kEveryNameLoss; "%" stands for the bytes of the file written last, which
    // are in the order of kEveryContentLoss.
    std::array<const char*, 3> left;
    // Left empty ({}) when no "%" is used; its entries are then null, which the loop reads as "".
    std::array<const char*, 3> bytes;
  } const cases[] = {
      {"a new file flushed, and its folder",
       [](PowerCutFileSystem& files) {
         Write(files, "C:\\d\\new.txt", "new bytes", true);
         // FlushFolder and the other changing calls return an error code, so false means success.
         ASSERT_FALSE(files.FlushFolder("C:\\d"));
       },
       {kNew, kNew, kNew},
       {}},
      {"a new file not flushed, in a folder flushed",
       [](PowerCutFileSystem& files) {
         // Across these cases the third way of losing keeps the device's bytes plus half the
         // unflushed ones, rounded down: 4 of the 9 in "new bytes", and "old bytes" plus 4 of "
         // and more".
         Write(files, "C:\\d\\new.txt", "new bytes", false);
         ASSERT_FALSE(files.FlushFolder("C:\\d"));
       },
       {"new.txt=%\nold.txt=old bytes\nsub\\\n", "new.txt=%\nold.txt=old bytes\nsub\\\n",
        "new.txt=%\nold.txt=old bytes\nsub\\\n"},
       {"", "", "new "}},
      {"a new file flushed, in a folder not flushed",
       [](PowerCutFileSystem& files) { Write(files, "C:\\d\\new.txt", "new bytes", true); },
       {kStart, kStart, kNew},
       {}},
      {"a file emptied and written again, not flushed",
       [](PowerCutFileSystem& files) {
         // With create_new false the file is opened by CreateWritableFile; the first way of losing
         // keeps "old bytes", the second an empty file.
         Write(files, "C:\\d\\old.txt", "new text", false, /*create_new=*/false);
       },
       {"old.txt=%\nsub\\\n", "old.txt=%\nsub\\\n", "old.txt=%\nsub\\\n"},
       {"old bytes", "", "new "}},
      {"a file grown, not flushed, keeps what had reached the device",
       [](PowerCutFileSystem& files) {
         std::error_code error;
         auto handle = files.OpenFile("C:\\d\\old.txt", error);
         ASSERT_TRUE(handle);
         // Seeking to the end returns the new position, the 9 bytes of "old bytes" already on the
         // device.
         ASSERT_EQ(handle->Seek(0, SeekOrigin::kEnd), 9);
         ASSERT_EQ(handle->Write(" and more", 9), 9);
       },
       {"old.txt=%\nsub\\\n", "old.txt=%\nsub\\\n", "old.txt=%\nsub\\\n"},
       {"old bytes", "", "old bytes and"}},
      {"a rename not flushed",
       [](PowerCutFileSystem& files) {
         ASSERT_FALSE(files.Rename("C:\\d\\old.txt", "C:\\d\\moved.txt"));
       },
       {kStart, kStart, "moved.txt=old bytes\nsub\\\n"},
       {}},
      {"a removal not flushed",
       [](PowerCutFileSystem& files) { ASSERT_FALSE(files.RemoveFile("C:\\d\\old.txt")); },
       {kStart, kStart, "sub\\\n"},
       {}},
      // The name reaches the device, the bytes do not: the old file is gone either way.
      {"a file not flushed renamed over a flushed one, the folder flushed",
       [](PowerCutFileSystem& files) {
         Write(files, "C:\\d\\new.txt", "new bytes", false);
         ASSERT_FALSE(files.RenameReplacing("C:\\d\\new.txt", "C:\\d\\old.txt"));
         ASSERT_FALSE(files.FlushFolder("C:\\d"));
       },
       {"old.txt=%\nsub\\\n", "old.txt=%\nsub\\\n", "old.txt=%\nsub\\\n"},
       {"", "", "new "}},
      {"a file flushed renamed over another, the folder not flushed",
       [](PowerCutFileSystem& files) {
         Write(files, "C:\\d\\new.txt", "new bytes", true);
         ASSERT_FALSE(files.RenameReplacing("C:\\d\\new.txt", "C:\\d\\old.txt"));
       },
       {kStart, kStart, "old.txt=new bytes\nsub\\\n"},
       {}},
      {"a rename into another folder, only that one flushed",
       [](PowerCutFileSystem& files) {
         // Only sub is flushed: the first way of losing keeps the name in both folders, because
         // d's unflushed removal is lost.
         ASSERT_FALSE(files.Rename("C:\\d\\old.txt", "C:\\d\\sub\\old.txt"));
         ASSERT_FALSE(files.FlushFolder("C:\\d\\sub"));
       },
       {"old.txt=old bytes\nsub\\\nsub\\old.txt=old bytes\n", "sub\\\nsub\\old.txt=old bytes\n",
        "sub\\\nsub\\old.txt=old bytes\n"},
       {}},
      {"a rename into another folder, only the one it left flushed",
       [](PowerCutFileSystem& files) {
         // Only d is flushed: the first way of losing drops the file from both folders.
         ASSERT_FALSE(files.Rename("C:\\d\\old.txt", "C:\\d\\sub\\old.txt"));
         ASSERT_FALSE(files.FlushFolder("C:\\d"));
       },
       {"sub\\\n", "sub\\\nsub\\old.txt=old bytes\n", "sub\\\nsub\\old.txt=old bytes\n"},
       {}},
      {"a new folder flushed, its parent not",
       [](PowerCutFileSystem& files) {
         // The folder's own name is in d, which is not flushed, so the first way of losing loses
         // the folder and the file in it.
         ASSERT_FALSE(files.CreateDir("C:\\d\\made"));
         Write(files, "C:\\d\\made\\f.txt", "f", true);
         ASSERT_FALSE(files.FlushFolder("C:\\d\\made"));
       },
       {kStart, "old.txt=old bytes\nmade\\\nmade\\f.txt=f\nsub\\\n",
        "old.txt=old bytes\nmade\\\nmade\\f.txt=f\nsub\\\n"},
       {}},
      {"a copy, which is flushed, and its folder",
       [](PowerCutFileSystem& files) {
         ASSERT_FALSE(files.Copy("C:\\d\\old.txt", "C:\\d\\copy.txt"));
         ASSERT_FALSE(files.FlushFolder("C:\\d"));
       },
       {"copy.txt=old bytes\nold.txt=old bytes\nsub\\\n",
        "copy.txt=old bytes\nold.txt=old bytes\nsub\\\n",
        "copy.txt=old bytes\nold.txt=old bytes\nsub\\\n"},
       {}},
  };
  // Each case gets its own base, so one case's changes never reach the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start rather than base_, which would carry every earlier case's changes.
    MemoryFileSystem base;
    MakeStart(base);
    PowerCutFileSystem files(&base);
    c.change(files);
    // A change that left the listing as at the start would make a kStart expectation pass for
    // nothing.
    ASSERT_NE(Listing(files, "C:\\d\\"), kStart) << "the change changed nothing";
    // After the cut, AfterCut gives the tree each combination of name loss and content loss
    // leaves.
    files.Cut();
    for (std::size_t names = 0; names < kEveryNameLoss.size(); ++names) {
      for (std::size_t bytes = 0; bytes < kEveryContentLoss.size(); ++bytes) {
        const CutLoss loss{kEveryNameLoss[names], kEveryContentLoss[bytes]};
        EXPECT_EQ(Listing(*files.AfterCut(loss), "C:\\d\\"),
                  Fill(c.left[names], c.bytes[bytes] != nullptr ? c.bytes[bytes] : ""))
            << NameLossName(loss.names) << ", " << ContentLossName(loss.contents);
      }
    }
  }
}

// The call the power goes at does nothing and throws; the calls after it do nothing and fail;
// what was there can still be read.
TEST_F(PowerCutFileSystemTest, TheCallThePowerGoesAtAndEveryChangeAfterItDoNothing) {
  PowerCutFileSystem files(&base_);
  // Made before CutAtCall: it counts in ChangingCalls but not in the calls to the cut.
  ASSERT_FALSE(files.CreateDir("C:\\d\\made"));
  // The calls are counted from here, as the comments on the next calls show.
  files.CutAtCall(3);
  std::error_code error;
  auto handle = files.CreateNewFile("C:\\d\\new.txt", error);  // call 1
  ASSERT_TRUE(handle);
  ASSERT_EQ(handle->Write("ab", 2), 2);  // call 2
  EXPECT_FALSE(files.IsCut());
  // The write the power goes at throws PowerCut and writes nothing: the listing below still shows
  // "ab".
  EXPECT_THROW(handle->Write("cd", 2), PowerCut);  // call 3
  EXPECT_TRUE(files.IsCut());
  // CreateDir plus the three calls counted from CutAtCall: 1 + 3 = 4.
  EXPECT_EQ(files.ChangingCalls(), 4);

  // After the cut a write fails as an I/O error through errno, as a system write would.
  EXPECT_EQ(handle->Write("ef", 2), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(handle->Flush());
  EXPECT_EQ(files.RemoveFile("C:\\d\\old.txt"), std::errc::io_error);
  EXPECT_EQ(files.Rename("C:\\d\\old.txt", "C:\\d\\x.txt"), std::errc::io_error);
  EXPECT_EQ(files.FlushFolder("C:\\d"), std::errc::io_error);
  EXPECT_FALSE(files.CreateWritableFile("C:\\d\\old.txt", error));
  EXPECT_EQ(error, std::errc::io_error);
  // The failed calls after the cut are not counted.
  EXPECT_EQ(files.ChangingCalls(), 4);
  handle.reset();
  // Reads still see every change made before the cut, "made" included.
  EXPECT_EQ(Listing(files, "C:\\d\\"), "new.txt=ab\nold.txt=old bytes\nmade\\\nsub\\\n");
  // Nothing had flushed C:\d: its new names are lost, or kept with what they hold.
  EXPECT_EQ(Listing(*files.AfterCut({NameLoss::kEachFolder, ContentLoss::kOld}), "C:\\d\\"),
            "old.txt=old bytes\nsub\\\n");
  // The short loss keeps 1 of the 2 unflushed bytes, and the kept names bring back new.txt and
  // made.
  EXPECT_EQ(Listing(*files.AfterCut({NameLoss::kKept, ContentLoss::kShort}), "C:\\d\\"),
            "new.txt=a\nold.txt=old bytes\nmade\\\nsub\\\n");
}

TEST_F(PowerCutFileSystemTest, WithoutACutTheFilesAreAsTheyWereAtTheStart) {
  PowerCutFileSystem files(&base_);
  // A new wrapper has counted no change yet.
  EXPECT_EQ(files.ChangingCalls(), 0);
  for (const NameLoss names : kEveryNameLoss) {
    for (const ContentLoss bytes : kEveryContentLoss) {
      // Listed from C:\, so d appears with its contents under the "d\" prefix.
      EXPECT_EQ(Listing(*files.AfterCut({names, bytes}), "C:\\"),
                "d\\\nd\\old.txt=old bytes\nd\\sub\\\n")
          << NameLossName(names) << ", " << ContentLossName(bytes);
    }
  }
}

}  // namespace
}  // namespace brontel::platform::testing
