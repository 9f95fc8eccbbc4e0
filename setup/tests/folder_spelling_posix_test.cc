// On the host's own file system, two drives of a drive map may lead to one host folder, as two
// drive letters of a Wine prefix may: the folder is one folder under both names.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/sha256.h"
#include "platform/testing/memory_env.h"
#include "platform/testing/temp_drive_map.h"
#include "setup/core/file_io.h"
#include "setup/core/journal.h"
#include "setup/core/start_recovery.h"
#include "setup/core/transaction.h"

namespace brontel {
namespace {

// The host's file system under the drive map, with the registry and the rest in memory.
class HostFilesEnv : public platform::EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  platform::FileSystem& Files() override { return *platform::FileSystem::Default(); }
};

TEST(FolderSpellingPosixTest, AFolderReachedThroughTwoDrivesIsOneFolder) {
  platform::testing::TempDriveMap map;
  std::filesystem::create_directories(map.HostPath('c', "Tools/Brontel"));
  map.MapDrive('d', map.HostPath('c', "Tools"));
  platform::testing::MemoryEnv memory;
  HostFilesEnv env(&memory);
  platform::FileSystem& files = env.Files();

  EXPECT_EQ(FoldersToRecover(env, {"C:\\Tools\\Brontel", "D:\\Brontel"}),
            (std::vector<std::string>{"C:\\Tools\\Brontel", "C:\\Program Files\\Brontel"}));

  Journal journal;
  journal.folder = "D:\\Brontel";
  journal.staged.push_back({"D:\\Brontel\\a.txt.~partial", 5, Sha256Hex("new a")});
  journal.renames = {{"D:\\Brontel\\a.txt.~partial", "D:\\Brontel\\a.txt"}};
  ASSERT_FALSE(WriteWholeFile(files, "D:\\Brontel\\a.txt.~partial", "new a"));
  ASSERT_FALSE(WriteJournal(files, journal));
  std::vector<std::string> warnings;
  const std::optional<Recovery> recovery = RecoverInterruptedChange(
      env, "C:\\Tools\\Brontel", [&](const std::string& text) { warnings.push_back(text); });
  ASSERT_TRUE(recovery.has_value());
  EXPECT_TRUE(recovery->finished);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(ReadWholeFile(files, "C:\\Tools\\Brontel\\a.txt"), "new a");
  EXPECT_FALSE(files.GetAttributes(JournalPath("C:\\Tools\\Brontel")));
}

}  // namespace
}  // namespace brontel
