/*
 * Tests the fault-injecting file system over the platform's default one. With nothing set it
 * passes every call through; each kind of fault shows in return values, errno, the EWriteError
 * that FileStream raises and the files left behind. Files are created through the faulty layer and
 * read back through the base, so no check passes through the faults it tests. A change hook sees
 * every changing call, failed ones included.
 */
#include "platform/testing/fault_file_system.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/file_stream.h"
#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {
namespace {

class FaultFileSystemTest : public ::testing::Test {
 protected:
  // Joins with a backslash, so relative parts use Windows separators.
  std::string C(const std::string& relative) { return maker_->Root() + "\\" + relative; }
  // The file's contents read past the faulty file system, "" when it cannot be read.
  std::string ReadBack(const std::string& relative) {
    std::error_code error;
    // Opened through the base file system, so the read itself cannot meet an injected fault.
    auto handle = maker_->Fs().OpenFileForReading(C(relative), error);
    if (!handle) return "";
    std::string contents(static_cast<std::size_t>(handle->Size()), '\0');
    handle->Read(contents.data(), static_cast<std::int32_t>(contents.size()));
    return contents;
  }
  bool Exists(const std::string& relative) {
    return maker_->Fs().GetAttributes(C(relative)).has_value();
  }
  // Drive number counted from 1 for A:, taken from the root's letter; C: gives 3.
  int Drive() const { return maker_->Root()[0] - 'A' + 1; }

  // A stream over a file created through the faulty file system.
  FileStream Create(const std::string& path) {
    std::error_code error;
    // Created through faulty_, so refusals and write faults apply to this stream's handle.
    auto handle = faulty_.CreateWritableFile(path, error);
    EXPECT_TRUE(handle) << error.message();
    return FileStream(std::move(handle));
  }

  // Runs `write` and returns the message of the EWriteError it raises ("" when none).
  template <typename Write>
  static std::string WriteError(Write write) {
    // Only EWriteError is caught; any other exception leaves the test.
    try {
      write();
    } catch (const EWriteError& e) {
      return e.Message();
    }
    return "";
  }

  std::unique_ptr<FileSystemMaker> maker_ = MakeDefaultFileSystem();
  FaultFileSystem faulty_{&maker_->Fs()};
};

TEST_F(FaultFileSystemTest, PassesEverythingThroughWithoutFaults) {
  {
    FileStream stream = Create(C("File.txt"));
    stream.WriteBuffer("abc", 3);
  }
  EXPECT_EQ(ReadBack("File.txt"), "abc");
  // The one WriteBuffer call reached the handle as exactly one write.
  EXPECT_EQ(faulty_.WriteCount(), 1);
  // A name in other letter case finds the same file, with the attributes the base reports.
  ASSERT_TRUE(faulty_.GetAttributes(C("file.TXT")));
  EXPECT_EQ(faulty_.GetAttributes(C("file.TXT")), maker_->Fs().GetAttributes(C("File.txt")));
  EXPECT_GT(faulty_.FreeBytes(Drive()), 0);
  // 27 lies past drive Z: (26), so the query gives -1.
  EXPECT_EQ(faulty_.FreeBytes(27), -1);
  EXPECT_EQ(faulty_.CreateDir(C("Dir")), std::error_code());
  EXPECT_EQ(faulty_.Copy(C("file.txt"), C("Dir\\copy.txt")), std::error_code());
  EXPECT_EQ(faulty_.Rename(C("Dir\\copy.txt"), C("moved.txt")), std::error_code());
  EXPECT_EQ(ReadBack("moved.txt"), "abc");
  {
    FileStream stream = Create(C("newer.txt"));
    stream.WriteBuffer("newer", 5);
  }
  // The replacing rename overwrites moved.txt and removes newer.txt.
  EXPECT_EQ(faulty_.RenameReplacing(C("newer.txt"), C("moved.txt")), std::error_code());
  EXPECT_EQ(ReadBack("moved.txt"), "newer");
  EXPECT_FALSE(Exists("newer.txt"));
  EXPECT_EQ(faulty_.RemoveFile(C("moved.txt")), std::error_code());
  EXPECT_FALSE(Exists("moved.txt"));
  EXPECT_EQ(faulty_.Drives(), maker_->Fs().Drives());
}

TEST_F(FaultFileSystemTest, TheNthWriteFailsShort) {
  {
    FileStream stream = Create(C("short.bin"));
    // Set after the create, so the second write from here fails.
    faulty_.FailWrite(2);
    stream.WriteBuffer("first", 5);
    EXPECT_EQ(WriteError([&] { stream.WriteBuffer("second", 6); }), "Stream write error");
    stream.WriteBuffer("third", 5);  // later writes pass again
  }
  // The failing write lands half: 3 of "second"'s 6 bytes, so "sec" sits between the other two.
  EXPECT_EQ(ReadBack("short.bin"), "firstsecthird");  // half of the failing write landed
  // The failed write still counts, so three writes in all.
  EXPECT_EQ(faulty_.WriteCount(), 3);
}

TEST_F(FaultFileSystemTest, TheNthWriteFailsWithADeviceError) {
  {
    FileStream stream = Create(C("broken.bin"));
    faulty_.FailWrite(1, WriteFault::kDeviceError);
    // A device error writes nothing: -1 with errno EIO.
    EXPECT_EQ(stream.Handle().Write("x", 1), -1);
    EXPECT_EQ(errno, EIO);
    // The fault is spent, so it is set again to fail the next write, the one WriteBuffer makes.
    faulty_.FailWrite(1, WriteFault::kDeviceError);
    EXPECT_EQ(WriteError([&] { stream.WriteBuffer("data", 4); }), "Stream write error");
  }
  // Neither write landed, so the file stays empty.
  EXPECT_EQ(ReadBack("broken.bin"), "");
}

TEST_F(FaultFileSystemTest, AFullDiskShowsInFreeSpaceAndWrites) {
  // Free space is pinned to 10 bytes for the root's drive, and writes use it up.
  faulty_.SetDiskFull(10);
  EXPECT_EQ(faulty_.FreeBytes(Drive()), 10);
  EXPECT_EQ(faulty_.FreeBytes(27), -1);  // a drive that cannot be queried stays so

  {
    FileStream stream = Create(C("full.bin"));
    stream.WriteBuffer("12345678", 8);
    // The 8 bytes written leave 10 - 8 = 2.
    EXPECT_EQ(faulty_.FreeBytes(Drive()), 2);
    // Only the 2 bytes that fit are written, and errno says ENOSPC.
    EXPECT_EQ(stream.Handle().Write("abcd", 4), 2);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(WriteError([&] { stream.WriteBuffer("more", 4); }), "Stream write error");
  }
  // The 8 bytes plus the 2 that fitted; "more" added nothing.
  EXPECT_EQ(ReadBack("full.bin"), "12345678ab");
}

TEST_F(FaultFileSystemTest, RefusesToCreateFilesAndFolders) {
  faulty_.RefuseCreateFile();
  std::error_code error;
  EXPECT_EQ(faulty_.CreateWritableFile(C("refused.txt"), error), nullptr);
  EXPECT_EQ(error, std::errc::permission_denied);
  EXPECT_FALSE(Exists("refused.txt"));

  faulty_.RefuseCreateDirectory();
  EXPECT_EQ(faulty_.CreateDir(C("Refused")), std::errc::permission_denied);
  EXPECT_FALSE(Exists("Refused"));

  // Passing false lifts only the file refusal.
  faulty_.RefuseCreateFile(false);
  EXPECT_NE(faulty_.CreateWritableFile(C("allowed.txt"), error), nullptr);
}

TEST_F(FaultFileSystemTest, RefusesToMoveCopyAndDelete) {
  {
    FileStream stream = Create(C("a.txt"));
    stream.WriteBuffer("a", 1);
  }
  // One switch covers rename, replacing rename, copy and delete.
  faulty_.RefuseMoveCopyDelete();
  EXPECT_EQ(faulty_.Rename(C("a.txt"), C("b.txt")), std::errc::permission_denied);
  EXPECT_EQ(faulty_.RenameReplacing(C("a.txt"), C("b.txt")), std::errc::permission_denied);
  EXPECT_EQ(faulty_.Copy(C("a.txt"), C("c.txt")), std::errc::permission_denied);
  EXPECT_EQ(faulty_.RemoveFile(C("a.txt")), std::errc::permission_denied);
  // The refused calls left a.txt as it was and made no b.txt or c.txt.
  EXPECT_EQ(ReadBack("a.txt"), "a");
  EXPECT_FALSE(Exists("b.txt"));
  EXPECT_FALSE(Exists("c.txt"));
}

// Each kind of changing call can be made to fail at its n-th occurrence, alone or in a row;
// the base never sees a failed call, and the hook sees every call in order.
TEST_F(FaultFileSystemTest, TheNthCallOfAKindFailsAndTheHookSeesEveryChange) {
  {
    FileStream stream = Create(C("a.txt"));
    stream.WriteBuffer("a", 1);
  }
  std::vector<Change> seen;
  faulty_.OnChange([&](Change change) { seen.push_back(change); });
  // FailCall fails only the second copy; FailCalls below fails that many in a row.
  faulty_.FailCall(Change::kCopy, 2, std::errc::no_space_on_device);
  EXPECT_EQ(faulty_.Copy(C("a.txt"), C("b.txt")), std::error_code());
  EXPECT_EQ(faulty_.Copy(C("a.txt"), C("c.txt")), std::errc::no_space_on_device);
  EXPECT_FALSE(Exists("c.txt"));
  EXPECT_EQ(faulty_.Copy(C("a.txt"), C("c.txt")), std::error_code());
  // The failed copy counts as a call: three copies in all.
  EXPECT_EQ(faulty_.CallCount(Change::kCopy), 3);

  faulty_.FailCalls(Change::kRenameReplacing, 2, std::errc::device_or_resource_busy);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(faulty_.RenameReplacing(C("b.txt"), C("a.txt")), std::errc::device_or_resource_busy);
  }
  // The two refused renames left b.txt in place; the third one passes.
  EXPECT_TRUE(Exists("b.txt"));
  EXPECT_EQ(faulty_.RenameReplacing(C("b.txt"), C("a.txt")), std::error_code());

  faulty_.FailCall(Change::kWrite, 1, std::errc::no_space_on_device);
  // Without an error argument a failing call reports io_error, as the calls below show.
  faulty_.FailCall(Change::kSetTime, 1);
  {
    FileStream stream = Create(C("d.txt"));
    EXPECT_EQ(stream.Handle().Write("x", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(stream.Handle().SetDosDateTime(0x2347900D));
    // Both faults were one-shot, so this write passes and the file holds "y".
    EXPECT_EQ(stream.Handle().Write("y", 1), 1);
  }
  faulty_.FailCall(Change::kRemoveFile, 1);
  faulty_.FailCall(Change::kSetAttributes, 1);
  faulty_.FailCall(Change::kCreateDir, 1);
  faulty_.FailCall(Change::kRename, 1);
  EXPECT_EQ(faulty_.RemoveFile(C("d.txt")), std::errc::io_error);
  EXPECT_EQ(faulty_.SetAttributes(C("d.txt"), kAttrHidden), std::errc::io_error);
  EXPECT_EQ(faulty_.CreateDir(C("Dir")), std::errc::io_error);
  EXPECT_EQ(faulty_.Rename(C("d.txt"), C("e.txt")), std::errc::io_error);
  EXPECT_EQ(ReadBack("d.txt"), "y");
  EXPECT_FALSE(Exists("Dir"));

  // Failed calls reach the hook too, and the create of d.txt shows as kCreateFile before its
  // writes.
  const std::vector<Change> expected = {
      Change::kCopy,          Change::kCopy,     Change::kCopy,       Change::kRenameReplacing,
      Change::kRenameReplacing, Change::kRenameReplacing, Change::kCreateFile, Change::kWrite,
      Change::kSetTime,       Change::kWrite,    Change::kRemoveFile, Change::kSetAttributes,
      Change::kCreateDir,     Change::kRename};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace brontel::platform::testing
