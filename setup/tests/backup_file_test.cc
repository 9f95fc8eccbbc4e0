// Backing up a file that is about to be replaced: a whole copy or none, and every earlier backup
// kept under a name of its own.
#include "setup/backup_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/exception.h"
#include "platform/testing/fault_file_system.h"
#include "platform/testing/temp_drive_map.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;
using platform::testing::Change;
using platform::testing::FaultFileSystem;

class BackupFileTest : public ::testing::Test {
 protected:
  BackupFileTest() { fs::create_directories(map_.HostPath('c', "Dest/Backup")); }

  std::string Read(const std::string& relative) {
    std::ifstream in(map_.HostPath('c', relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& relative, const std::string& content) {
    std::ofstream(map_.HostPath('c', relative), std::ios::binary) << content;
  }
  bool Exists(const std::string& relative) { return fs::exists(map_.HostPath('c', relative)); }

  platform::testing::TempDriveMap map_;
  FaultFileSystem fs_{platform::FileSystem::Default()};
};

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
  for (const char* version : {"first", "second", "third"}) {
    Write("Dest/readme.txt", version);
    BackUpFile(fs_, "C:\\Dest\\readme.txt", "C:\\Dest\\Backup\\readme.txt");
  }
  EXPECT_EQ(Read("Dest/readme.txt"), "third");  // the file itself is untouched
  EXPECT_EQ(Read("Dest/Backup/readme.txt"), "third");
  EXPECT_EQ(Read("Dest/Backup/readme (2).txt"), "second");
  EXPECT_EQ(Read("Dest/Backup/readme (1).txt"), "first");
  EXPECT_FALSE(Exists("Dest/Backup/readme.txt.~partial"));
}

TEST_F(BackupFileTest, AFailedStepRaisesAndKeepsEveryEarlierBackup) {
  for (const Change step : {Change::kCopy, Change::kRename}) {
    for (int n = 1; n <= (step == Change::kRename ? 2 : 1); ++n) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(step) << " " << n);
      Write("Dest/readme.txt", "new");
      Write("Dest/Backup/readme.txt", "earlier");
      fs::remove(map_.HostPath('c', "Dest/Backup/readme (1).txt"));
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
  ASSERT_FALSE(fs_.SetAttributes("C:\\Dest\\ro.txt", platform::kAttrReadOnly));
  Write("Dest/Backup/ro.txt.~partial", "left by a run that died");
  ASSERT_FALSE(fs_.SetAttributes("C:\\Dest\\Backup\\ro.txt.~partial", platform::kAttrReadOnly));
  BackUpFile(fs_, "C:\\Dest\\ro.txt", "C:\\Dest\\Backup\\ro.txt");
  EXPECT_EQ(Read("Dest/Backup/ro.txt"), "read-only");
  EXPECT_FALSE(Exists("Dest/Backup/ro.txt.~partial"));
}

TEST_F(BackupFileTest, FoldersOfANameWithFoldersAreMadeInTheBackupFolder) {
  fs::create_directories(map_.HostPath('c', "Dest/data"));
  Write("Dest/data/x.txt", "x");
  BackUpFile(fs_, "C:\\Dest\\data\\x.txt", "C:\\Dest\\Backup\\data\\x.txt");
  EXPECT_EQ(Read("Dest/Backup/data/x.txt"), "x");
}

}  // namespace
}  // namespace brontel
