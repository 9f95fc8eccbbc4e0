// What only the file system in memory has: drives of the test's choice, free space the test
// sets, times read back without a host, no host paths. The common behaviour of file systems is
// the conformance suite's.
#include "platform/testing/memory_file_system.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/file_stream.h"
#include "platform/dos_time.h"

namespace brontel::platform::testing {
namespace {

class MemoryFileSystemTest : public ::testing::Test {
 protected:
  // The helper writes the whole string to a freshly created or emptied file. Its ASSERTs end only
  // this helper, not the calling test.
  void Write(const std::string& path, const std::string& contents) {
    std::error_code error;
    auto handle = fs_.CreateWritableFile(path, error);
    ASSERT_TRUE(handle) << path << ": " << error.message();
    ASSERT_EQ(handle->Write(contents.data(), static_cast<std::int32_t>(contents.size())),
              static_cast<std::int32_t>(contents.size()));
  }
  std::string Read(const std::string& path) {
    std::error_code error;
    auto handle = fs_.OpenFileForReading(path, error);
    // Instead of failing, a read error comes back as the message in angle brackets, so a test can
    // compare it as ordinary text.
    if (!handle) return "<" + error.message() + ">";
    // The buffer is sized to the whole file, and the file is read with a single Read call.
    std::string contents(static_cast<std::size_t>(handle->Size()), '\0');
    handle->Read(contents.data(), static_cast<std::int32_t>(contents.size()));
    return contents;
  }

  // The drive string "dC" gives drives c and d. Letters are matched without regard to case and
  // listed in lowercase, in order.
  MemoryFileSystem fs_{"dC"};
};

TEST_F(MemoryFileSystemTest, DrivesAreTheLettersGivenEachWithItsOwnSpace) {
  EXPECT_EQ(fs_.Drives(), (std::vector<char>{'c', 'd'}));
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\");
  EXPECT_EQ(fs_.GetAttributes("d:\\"), kAttrDirectory);
  EXPECT_EQ(fs_.GetAttributes("E:\\"), std::nullopt);
  EXPECT_EQ(fs_.CreateDir("E:\\x"), std::errc::no_such_file_or_directory);

  fs_.SetFreeBytes('d', 1000);
  // FreeBytes numbers drives from 1 for A, so 3 is C and 4 is D, while 0 means the drive of the
  // current folder.
  EXPECT_EQ(fs_.FreeBytes(4), 1000);
  EXPECT_EQ(fs_.FreeBytes(3), MemoryFileSystem::kDefaultFreeBytes);
  EXPECT_EQ(fs_.FreeBytes(0), MemoryFileSystem::kDefaultFreeBytes);  // the current drive, C:
  ASSERT_FALSE(fs_.ChangeDirectory("D:\\"));
  // Once the current folder is on D:, drive 0 means D and reports D's 1000 bytes.
  EXPECT_EQ(fs_.FreeBytes(0), 1000);
  // -1 is below the range, 5 is E (not mapped), and 27 lies past Z, so each gives -1.
  for (const int drive : {-1, 5, 27}) EXPECT_EQ(fs_.FreeBytes(drive), -1) << drive;

  // With an empty drive string there are no drives, so FullPath has nothing to resolve against and
  // drive 0 does not exist.
  EXPECT_EQ(MemoryFileSystem("").Drives(), std::vector<char>{});
  EXPECT_EQ(MemoryFileSystem("").FullPath("x"), "");
  EXPECT_EQ(MemoryFileSystem("").FreeBytes(0), -1);
  // ':' is not a drive letter, so the constructor rejects the string.
  EXPECT_THROW(MemoryFileSystem("C:"), std::invalid_argument);
}

// Like a drive without a medium: listed, but nothing on it can be reached.
TEST_F(MemoryFileSystemTest, AMissingDriveIsListedButLeadsNowhere) {
  fs_.AddMissingDrive('x');
  fs_.AddMissingDrive('A');
  // Adding a drive that already exists leaves its contents and root in place.
  fs_.AddMissingDrive('d');  // a drive already: it stays as it is
  EXPECT_EQ(fs_.Drives(), (std::vector<char>{'a', 'c', 'd', 'x'}));
  EXPECT_EQ(fs_.GetAttributes("X:\\"), std::nullopt);
  EXPECT_EQ(fs_.GetAttributes("d:\\"), kAttrDirectory);
  EXPECT_EQ(fs_.ChangeDirectory("x:\\"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\");
  EXPECT_EQ(fs_.CreateDir("x:\\new"), std::errc::no_such_file_or_directory);
  std::error_code error;
  EXPECT_FALSE(fs_.CreateWritableFile("x:\\new.txt", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_.Subdirectories("x:\\"), std::vector<std::string>{});
  // Drive 24 is X, which is listed but has no space to report.
  EXPECT_EQ(fs_.FreeBytes(24), -1);
  // FullPath still resolves on a missing drive. "x:a\..\b" is relative to X's root, "a\.." cancels
  // out, and the letter is uppercased to give "X:\b".
  EXPECT_EQ(fs_.FullPath("x:a\\..\\b"), "X:\\b");
  // Only letters are accepted, so '1' throws.
  EXPECT_THROW(fs_.AddMissingDrive('1'), std::invalid_argument);
}

TEST_F(MemoryFileSystemTest, AFullDriveShortensWritesAndRefusesCopies) {
  fs_.SetFreeBytes('C', 10);
  std::error_code error;
  auto handle = fs_.CreateWritableFile("C:\\big.bin", error);
  ASSERT_TRUE(handle);
  // With 10 bytes free, these 7 bytes fit and 3 bytes remain.
  EXPECT_EQ(handle->Write("0123456", 7), 7);
  errno = 0;
  // Only the 3 remaining bytes fit, so the write is short and errno is set to ENOSPC.
  EXPECT_EQ(handle->Write("789abc", 6), 3);  // what fits is written
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(handle->Write("x", 1), 0);
  EXPECT_EQ(fs_.FreeBytes(3), 0);
  // Overwriting in place needs no new space.
  ASSERT_EQ(handle->Seek(0, SeekOrigin::kBegin), 0);
  // Bytes 0 to 2 already exist, so rewriting them uses no new space even on a full drive.
  EXPECT_EQ(handle->Write("ABC", 3), 3);
  // A position past the end counts the gap too.
  ASSERT_EQ(handle->Seek(20, SeekOrigin::kBegin), 20);
  // Writing 1 byte at offset 20 would need bytes 10 to 20, which is 11 new bytes, but 0 are free.
  // Nothing is written and the size stays at 10.
  EXPECT_EQ(handle->Write("y", 1), 0);
  EXPECT_EQ(handle->Size(), 10);

  // FileStream turns the short write into the stream's write error.
  {
    FileStream stream(std::move(handle));
    stream.Seek(0, SeekOrigin::kEnd);
    EXPECT_THROW(stream.WriteBuffer("z", 1), EWriteError);
  }

  // A 10-byte copy cannot fit on a full C:, and no partial target is left behind.
  EXPECT_EQ(fs_.Copy("C:\\big.bin", "C:\\copy.bin"), std::errc::no_space_on_device);
  EXPECT_EQ(fs_.GetAttributes("C:\\copy.bin"), std::nullopt);
  // D: still has its default space, so the same copy succeeds there.
  EXPECT_EQ(fs_.Copy("C:\\big.bin", "D:\\copy.bin"), std::error_code());
  fs_.SetFreeBytes('D', 5);
  // D: now has 5 bytes free and the file is 10, so the move is refused. The source keeps "ABC"
  // over "012", followed by "3456789".
  EXPECT_EQ(fs_.Rename("C:\\big.bin", "D:\\moved.bin"), std::errc::no_space_on_device);
  EXPECT_EQ(Read("C:\\big.bin"), "ABC3456789");
}

TEST_F(MemoryFileSystemTest, SpaceComesBackWhenFilesShrinkOrGo) {
  fs_.SetFreeBytes('c', 100);
  Write("C:\\a.bin", std::string(40, 'a'));
  EXPECT_EQ(fs_.FreeBytes(3), 60);
  // Write empties the file first, so the 40 bytes come back before 10 are used: 100 − 10 = 90.
  Write("C:\\a.bin", std::string(10, 'a'));  // emptied, then written again
  EXPECT_EQ(fs_.FreeBytes(3), 90);

  // A copy over an old target may use the old target's bytes.
  Write("C:\\b.bin", std::string(80, 'b'));
  // 100 − 10 − 80 = 10 bytes are left free.
  EXPECT_EQ(fs_.FreeBytes(3), 10);
  ASSERT_EQ(fs_.Copy("C:\\a.bin", "C:\\b.bin"), std::error_code());
  // The target's 80 bytes are released and the copy takes 10, so 100 − 10 − 10 = 80.
  EXPECT_EQ(fs_.FreeBytes(3), 80);

  // A removed file keeps its bytes until its last handle closes, as on a disk.
  std::error_code error;
  auto reader = fs_.OpenFileForReading("C:\\b.bin", error);
  ASSERT_TRUE(reader);
  ASSERT_EQ(fs_.RemoveFile("C:\\b.bin"), std::error_code());
  // b.bin now holds a's 10 bytes, and while the reader is open they still count against the drive.
  EXPECT_EQ(fs_.FreeBytes(3), 80);
  char first = 0;
  EXPECT_EQ(reader->Read(&first, 1), 1);
  EXPECT_EQ(first, 'a');
  reader.reset();
  // Closing the last handle frees those 10 bytes: 80 + 10 = 90.
  EXPECT_EQ(fs_.FreeBytes(3), 90);

  // A file moved to another drive takes its bytes along.
  ASSERT_EQ(fs_.Rename("C:\\a.bin", "D:\\a.bin"), std::error_code());
  EXPECT_EQ(fs_.FreeBytes(3), 100);
  // a.bin's 10 bytes now count against D: instead of C:.
  EXPECT_EQ(fs_.FreeBytes(4), MemoryFileSystem::kDefaultFreeBytes - 10);
}

TEST_F(MemoryFileSystemTest, TimesAreTheLastWriteUnlessSet) {
  constexpr std::uint32_t kDate = 0x2347900D;
  const std::time_t before = std::time(nullptr);
  std::error_code error;
  auto handle = fs_.CreateWritableFile("C:\\data.bin", error);
  ASSERT_TRUE(handle);
  ASSERT_EQ(handle->Write("x", 1), 1);
  // The lookup matches the name without regard to case.
  const std::optional<std::uint32_t> written = fs_.DosDateTime("c:\\DATA.BIN");
  ASSERT_TRUE(written);
  // Two-second steps: the time of writing lies within a step of the clock around it.
  EXPECT_GE(*DosDateTimeToTime(*written), before - 2);
  EXPECT_LE(*DosDateTimeToTime(*written), std::time(nullptr));

  // The handle accepts kDate and fs_.DosDateTime later reads it back unchanged, while the all-zero
  // value is rejected and leaves kDate in place.
  EXPECT_TRUE(handle->SetDosDateTime(kDate));
  EXPECT_FALSE(handle->SetDosDateTime(0x00000000));
  EXPECT_EQ(fs_.DosDateTime("C:\\data.bin"), kDate);
  // A drive root has no time of its own.
  EXPECT_EQ(fs_.DosDateTime("C:\\"), std::nullopt);
  EXPECT_EQ(fs_.DosDateTime("C:\\missing"), std::nullopt);
}

TEST_F(MemoryFileSystemTest, RenameReplacingPutsAFileInPlaceOfAnotherInOneStep) {
  Write("C:\\new.tmp", "new");
  Write("C:\\Target.txt", "old");
  // Both the source and the target are matched without regard to case.
  EXPECT_EQ(fs_.RenameReplacing("C:\\NEW.tmp", "C:\\target.TXT"), std::error_code());
  EXPECT_EQ(Read("C:\\Target.txt"), "new");
  EXPECT_FALSE(fs_.GetAttributes("C:\\new.tmp"));
  // The replace leaves no folder or temporary entry behind.
  EXPECT_EQ(fs_.Subdirectories("C:\\"), std::vector<std::string>{});

  // Refused, leaving both as they were: a folder, a read-only file, a file held open, another
  // drive, no source.
  Write("C:\\new.tmp", "newer");
  ASSERT_FALSE(fs_.CreateDir("C:\\Dir"));
  EXPECT_EQ(fs_.RenameReplacing("C:\\new.tmp", "C:\\Dir"), std::errc::is_a_directory);
  Write("C:\\ro.txt", "ro");
  ASSERT_FALSE(fs_.SetAttributes("C:\\ro.txt", kAttrReadOnly));
  EXPECT_EQ(fs_.RenameReplacing("C:\\new.tmp", "C:\\ro.txt"), std::errc::permission_denied);
  {
    std::error_code error;
    auto reader = fs_.OpenFileForReading("C:\\Target.txt", error);
    ASSERT_TRUE(reader);
    // An open reader on the target blocks the replace until the reader closes at the end of this
    // block.
    EXPECT_EQ(fs_.RenameReplacing("C:\\new.tmp", "C:\\Target.txt"),
              std::errc::device_or_resource_busy);
  }
  EXPECT_EQ(fs_.RenameReplacing("C:\\new.tmp", "D:\\Target.txt"), std::errc::cross_device_link);
  // Every refusal above left the target and the read-only file untouched.
  EXPECT_EQ(Read("C:\\Target.txt"), "new");
  EXPECT_EQ(Read("C:\\ro.txt"), "ro");
  // With the reader closed, the same replace now succeeds.
  EXPECT_EQ(fs_.RenameReplacing("C:\\new.tmp", "C:\\Target.txt"), std::error_code());
  EXPECT_EQ(Read("C:\\Target.txt"), "newer");
  EXPECT_EQ(fs_.RenameReplacing("C:\\missing", "C:\\x"), std::errc::no_such_file_or_directory);
}

TEST_F(MemoryFileSystemTest, FailuresNameTheirCause) {
  Write("C:\\file.txt", "x");
  ASSERT_FALSE(fs_.CreateDir("C:\\Dir"));
  ASSERT_FALSE(fs_.CreateDir("C:\\Dir\\Sub"));
  ASSERT_FALSE(fs_.CreateDir("D:\\Other"));
  // Each case pairs a label with a call that must fail and the exact errc it must fail with.
  const struct {
    const char* what;
    std::function<std::error_code()> call;
    std::errc expected;
  } cases[] = {
      {"below a file", [&] { return fs_.CreateDir("C:\\file.txt\\x"); },
       std::errc::not_a_directory},
      {"open below a file",
       [&] {
         std::error_code error;
         fs_.OpenFileForReading("C:\\file.txt\\x", error);
         return error;
       },
       std::errc::not_a_directory},
      {"current folder a file", [&] { return fs_.ChangeDirectory("C:\\file.txt"); },
       std::errc::not_a_directory},
      {"folder into itself", [&] { return fs_.Rename("C:\\Dir", "C:\\dir\\sub\\Dir"); },
       std::errc::invalid_argument},
      {"folder to another drive", [&] { return fs_.Rename("C:\\Dir", "D:\\Dir"); },
       std::errc::cross_device_link},
      {"a drive root", [&] { return fs_.Rename("C:\\", "C:\\x"); },
       std::errc::device_or_resource_busy},
      {"onto itself as spelled", [&] { return fs_.Rename("C:\\Dir", "C:\\Dir"); },
       std::errc::file_exists},
      {"copy onto a root", [&] { return fs_.Copy("C:\\file.txt", "D:\\"); },
       std::errc::is_a_directory},
      {"remove a root", [&] { return fs_.RemoveFile("D:\\"); }, std::errc::is_a_directory},
      {"unmapped drive", [&] { return fs_.SetAttributes("Q:\\x", 0); },
       std::errc::no_such_file_or_directory},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  // None of the refused calls changed any files or folders.
  EXPECT_EQ(Read("C:\\file.txt"), "x");
  EXPECT_EQ(fs_.Subdirectories("C:\\Dir"), std::vector<std::string>{"Sub"});
  EXPECT_EQ(fs_.Subdirectories("D:\\"), std::vector<std::string>{"Other"});
}

TEST_F(MemoryFileSystemTest, CurrentFolderFollowsARename) {
  ASSERT_FALSE(fs_.CreateDir("C:\\Work"));
  ASSERT_FALSE(fs_.CreateDir("C:\\Work\\Deep"));
  ASSERT_FALSE(fs_.ChangeDirectory("c:\\work\\DEEP"));
  // The current folder keeps the spelling used when the folders were created, not the lowercase
  // and uppercase spelling passed to ChangeDirectory.
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\Work\\Deep");  // spelled as made
  ASSERT_FALSE(fs_.Rename("C:\\work", "C:\\Moved"));
  // Renaming an ancestor of the current folder rewrites the current folder's path.
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\Moved\\Deep");
  // ".." from C:\Moved\Deep climbs to C:\Moved.
  EXPECT_EQ(fs_.FullPath("..\\x"), "C:\\Moved\\x");
}

TEST_F(MemoryFileSystemTest, HandlesOutliveTheFileSystemAndHostPathsAreEmpty) {
  std::unique_ptr<FileHandle> handle;
  {
    MemoryFileSystem fs;
    std::error_code error;
    handle = fs.CreateWritableFile("C:\\kept.txt", error);
    ASSERT_TRUE(handle);
    EXPECT_EQ(fs.HostPath("C:\\kept.txt"), "");
    EXPECT_EQ(fs.FromHostPath("/tmp"), "");
  }
  // The handle keeps its file alive after the file system is destroyed, so writes still succeed.
  EXPECT_EQ(handle->Write("still", 5), 5);
  EXPECT_EQ(handle->Size(), 5);
}

TEST_F(MemoryFileSystemTest, ReadOnlyHandlesDoNotWrite) {
  Write("C:\\file.txt", "x");
  std::error_code error;
  auto reader = fs_.OpenFileForReading("C:\\file.txt", error);
  ASSERT_TRUE(reader);
  errno = 0;
  // A read-only handle refuses writes with -1 and EBADF, and the file keeps its contents.
  EXPECT_EQ(reader->Write("y", 1), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(Read("C:\\file.txt"), "x");
}

// Files and folders are listed apart, each in the order of their names without regard to case.
TEST_F(MemoryFileSystemTest, FileNamesListOnlyTheFilesOfAFolder) {
  ASSERT_FALSE(fs_.CreateDir("C:\\Dir"));
  ASSERT_FALSE(fs_.CreateDir("C:\\Dir\\sub"));
  Write("C:\\Dir\\b.txt", "b");
  Write("C:\\dir\\A.txt", "a");
  Write("C:\\Dir\\sub\\deep.txt", "deep");
  // Only files are listed, sorted without regard to case, so "A.txt" comes before "b.txt". Files
  // inside sub are not included.
  EXPECT_EQ(fs_.FileNames("c:\\DIR"), (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(fs_.Subdirectories("C:\\Dir"), std::vector<std::string>{"sub"});
  // Naming a file or a missing folder gives an empty list rather than an error.
  EXPECT_EQ(fs_.FileNames("C:\\Dir\\b.txt"), std::vector<std::string>{});
  EXPECT_EQ(fs_.FileNames("C:\\None"), std::vector<std::string>{});
}

// As the lock's file keeps it on Windows, a locked folder stays until the lock goes, though
// nothing is listed in it. The lock is the folder's, wherever it is moved, and may outlive the
// file system.
TEST_F(MemoryFileSystemTest, ALockedFolderStaysUntilItsLockGoes) {
  ASSERT_FALSE(fs_.CreateDir("C:\\Locked"));
  std::error_code error;
  std::unique_ptr<FolderLock> lock = fs_.LockFolder("C:\\Locked", error);
  ASSERT_NE(lock, nullptr) << error.message();
  // The lock counts as content, so the folder cannot be removed while the lock is held.
  EXPECT_EQ(fs_.RemoveDir("C:\\Locked"), std::errc::directory_not_empty);
  ASSERT_FALSE(fs_.Rename("C:\\Locked", "C:\\Moved"));
  // The lock moved with the folder, so a second lock on the new name is refused as busy.
  EXPECT_EQ(fs_.LockFolder("C:\\Moved", error), nullptr);
  EXPECT_EQ(error, std::errc::device_or_resource_busy);
  lock.reset();
  // Once the lock is released, the empty folder can be removed.
  EXPECT_FALSE(fs_.RemoveDir("C:\\Moved"));

  auto gone = std::make_unique<MemoryFileSystem>("C");
  ASSERT_FALSE(gone->CreateDir("C:\\Locked"));
  lock = gone->LockFolder("C:\\Locked", error);
  ASSERT_NE(lock, nullptr) << error.message();
  gone.reset();
  // The lock is released after its file system is gone, and the test passes only if that release
  // goes through without error.
  lock.reset();
}

}  // namespace
}  // namespace brontel::platform::testing
