// The name an earlier backup moves to, so that no backup is ever lost.
#include "setup/core/backup_name.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "platform/testing/memory_file_system.h"

namespace brontel {
namespace {

// The same naming rules as in the backup test, here over a bare in-memory drive with no fault
// wrapper.
TEST(BackupNameTest, NumberedNamesGoBeforeTheExtensionAndSkipNamesInUse) {
  platform::testing::MemoryFileSystem files;
  ASSERT_FALSE(files.CreateDir("C:\\Dest"));
  ASSERT_FALSE(files.CreateDir("C:\\Dest\\Backup"));
  EXPECT_EQ(NumberedBackupName(files, "C:\\Dest\\Backup\\readme.txt"),
            "C:\\Dest\\Backup\\readme (1).txt");
  std::error_code error;
  // Taking readme (1).txt moves the next free name on to readme (2).txt.
  ASSERT_NE(files.CreateWritableFile("C:\\Dest\\Backup\\readme (1).txt", error), nullptr);
  EXPECT_EQ(NumberedBackupName(files, "C:\\Dest\\Backup\\readme.txt"),
            "C:\\Dest\\Backup\\readme (2).txt");
  // A name without an extension gets the number at its end.
  EXPECT_EQ(NumberedBackupName(files, "C:\\Dest\\Backup\\LICENSE"),
            "C:\\Dest\\Backup\\LICENSE (1)");
  // A dot in a folder name is not taken for the extension.
  EXPECT_EQ(NumberedBackupName(files, "C:\\Dest\\Back.up\\LICENSE"),
            "C:\\Dest\\Back.up\\LICENSE (1)");
}

}  // namespace
}  // namespace brontel
