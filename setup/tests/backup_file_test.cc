// Backing up a file that is about to be replaced: a whole copy or none, and every earlier backup
// kept under a name of its own.
#include "setup/core/backup_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exception.h"
#include "platform/testing/fault_file_system.h"
#include "platform/testing/memory_file_system.h"

namespace brontel {
namespace {

using platform::testing::Change;
using platform::testing::FaultFileSystem;

// Over drive C: in memory; paths below are relative to C:\, "/"-separated as written.
class BackupFileTest : public ::testing::Test {
 protected:
  // Each test starts with C:\Dest and its Backup folder made directly on the in-memory drive, not
  // through the fault wrapper.
  BackupFileTest() {
    files_.CreateDir("C:\\Dest");
    files_.CreateDir("C:\\Dest\\Backup");
  }

  static std::string PathOf(const std::string& relative) {
    std::string path = "C:\\" + relative;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  // The content of the file, "<missing>" when it cannot be read.
  std::string Read(const std::string& relative) {
    std::error_code error;
    auto file = files_.OpenFileForReading(PathOf(relative), error);
    if (file == nullptr) return "<missing>";
    // Sizes the buffer from the file's reported size and reads it in one call.
    std::string content(static_cast<std::size_t>(file->Size()), '\0');
    file->Read(content.data(), static_cast<std::int32_t>(content.size()));
    return content;
  }
  void Write(const std::string& relative, const std::string& content) {
    std::error_code error;
    auto file = files_.CreateWritableFile(PathOf(relative), error);
    // An assertion in a helper ends only the helper; the calling test carries on after a failed
    // create.
    ASSERT_NE(file, nullptr) << relative << ": " << error.message();
    file->Write(content.data(), static_cast<std::int32_t>(content.size()));
  }
  bool Exists(const std::string& relative) {
    // A name is present when its attributes can be read at all.
    return files_.GetAttributes(PathOf(relative)).has_value();
  }
  void Remove(const std::string& relative) { files_.RemoveFile(PathOf(relative)); }

  // The in-memory drive holds the real state; the helpers read and write it directly.
  platform::testing::MemoryFileSystem files_;
  // The code under test gets this wrapper over files_, which can make a chosen call fail; it is
  // declared after files_, so files_ is built first.
  FaultFileSystem fs_{&files_};
};

// The number goes before the last extension and is the lowest one whose name is free; a dot in a
// folder name, as in Back.up, is no extension.
TEST_F(BackupFileTest, NumberedNamesGoBeforeTheExtensionAndSkipNamesInUse) {
  EXPECT_EQ(NumberedBackupName(fs_, "C:\\Dest\\Backup\\readme.txt"),
            "C:\\Dest\\Backup\\readme (1).txt");
  Write("Dest/Backup/readme (1).txt", "");
  EXPECT_EQ(NumberedBackupName(fs_, "C:\\Dest\\Backup\\readme.txt"),
            "C:\\Dest\\Backup\\readme (2).txt");
  EXPECT_EQ(NumberedBackupName(fs_, "C:\\Dest\\Backup\\LICENSE"), "C:\\Dest\\Backup\\LICENSE (1)");
  EXPECT_EQ(NumberedBackupName(fs_, "C:\\Dest\\Back.up\\LICENSE"),
            "C:\\Dest\\Back.up\\LICENSE (1)");
}

TEST_F(BackupFileTest, EachNewerBackupTakesThePlainNameAndTheEarlierOnesAreNumbered) {
  // Three rounds of writing and backing up: the plain backup name ends with the latest content and
  // the numbers count up from the oldest.
  for (const char* version : {"first", "second", "third"}) {
    Write("Dest/readme.txt", version);
    BackUpFile(fs_, "C:\\Dest\\readme.txt", "C:\\Dest\\Backup\\readme.txt");
  }
  EXPECT_EQ(Read("Dest/readme.txt"), "third");  // the file itself is untouched
  EXPECT_EQ(Read("Dest/Backup/readme.txt"), "third");
  EXPECT_EQ(Read("Dest/Backup/readme (2).txt"), "second");
  EXPECT_EQ(Read("Dest/Backup/readme (1).txt"), "first");
  // No .~partial name may be left after a successful backup.
  EXPECT_FALSE(Exists("Dest/Backup/readme.txt.~partial"));
}

TEST_F(BackupFileTest, AFailedStepRaisesAndKeepsEveryEarlierBackup) {
  // Copy is failed at its first call, rename at its first and second; by the expectations below,
  // the first rename moves the earlier backup to its numbered name.
  for (const Change step : {Change::kCopy, Change::kRename}) {
    for (int n = 1; n <= (step == Change::kRename ? 2 : 1); ++n) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(step) << " " << n);
      Write("Dest/readme.txt", "new");
      Write("Dest/Backup/readme.txt", "earlier");
      // Clears the numbered name an earlier round left, so each round starts from the same state.
      Remove("Dest/Backup/readme (1).txt");
      // Arms the wrapper for this round's step and call number with a disk-full error.
      fs_.FailCall(step, n, std::errc::no_space_on_device);
      EXPECT_THROW(BackUpFile(fs_, "C:\\Dest\\readme.txt", "C:\\Dest\\Backup\\readme.txt"),
                   EInOutError);
      EXPECT_EQ(Read("Dest/readme.txt"), "new");
      // The earlier backup is at its plain name, or at its numbered one when only the last
      // rename failed.
      EXPECT_EQ(Read(n == 2 ? "Dest/Backup/readme (1).txt" : "Dest/Backup/readme.txt"), "earlier");
      EXPECT_FALSE(Exists("Dest/Backup/readme.txt.~partial"));
    }
  }
}

TEST_F(BackupFileTest, AReadOnlyFileIsBackedUpAndALeftoverPartialCopyIsReplaced) {
  Write("Dest/ro.txt", "read-only");
  // SetAttributes gives an error that is empty on success, hence ASSERT_FALSE.
  ASSERT_FALSE(fs_.SetAttributes("C:\\Dest\\ro.txt", platform::kAttrReadOnly));
  Write("Dest/Backup/ro.txt.~partial", "left by a run that died");
  // The stale copy is read-only too, so the backup has to get past the attribute on both files.
  ASSERT_FALSE(fs_.SetAttributes("C:\\Dest\\Backup\\ro.txt.~partial", platform::kAttrReadOnly));
  BackUpFile(fs_, "C:\\Dest\\ro.txt", "C:\\Dest\\Backup\\ro.txt");
  EXPECT_EQ(Read("Dest/Backup/ro.txt"), "read-only");
  EXPECT_FALSE(Exists("Dest/Backup/ro.txt.~partial"));
}

TEST_F(BackupFileTest, FoldersOfANameWithFoldersAreMadeInTheBackupFolder) {
  files_.CreateDir("C:\\Dest\\data");
  Write("Dest/data/x.txt", "x");
  // Backup has no data folder yet; BackUpFile has to make it.
  BackUpFile(fs_, "C:\\Dest\\data\\x.txt", "C:\\Dest\\Backup\\data\\x.txt");
  EXPECT_EQ(Read("Dest/Backup/data/x.txt"), "x");
}

}  // namespace
}  // namespace brontel
