// What every file system does with folder locks: one holder at a time, free again once let go,
// nothing left in the folder, and never a lock taken through a link.
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {
namespace {

// Nothing in `folder` but what a held lock may keep there.
bool HoldsOnlyTheLock(FileSystem& fs, const std::string& folder) {
  for (const std::string& name : fs.FileNames(folder)) {
    if (name != kFolderLockFileName) return false;
  }
  return fs.Subdirectories(folder).empty();
}

// The lock has one holder, this file system's own second lock (by another spelling) included;
// other folders are locked apart; once let go, the lock is free and the folder as it was.
TEST_P(FileSystemConformance, AFolderLockHasOneHolderAtATime) {
  ASSERT_FALSE(fs_->CreateDir(P("Locked")));
  ASSERT_FALSE(fs_->CreateDir(P("Other")));
  std::error_code error;
  {
    const std::unique_ptr<FolderLock> first = fs_->LockFolder(P("Locked"), error);
    ASSERT_NE(first, nullptr) << error.message();
    EXPECT_FALSE(error);
    EXPECT_TRUE(HoldsOnlyTheLock(*fs_, P("Locked")));

    for (const std::string& spelling : {P("Locked"), P("LOCKED"), P("locked\\")}) {
      EXPECT_EQ(fs_->LockFolder(spelling, error), nullptr) << spelling;
      EXPECT_EQ(error, std::errc::device_or_resource_busy) << spelling;
    }
    const std::unique_ptr<FolderLock> other = fs_->LockFolder(P("Other"), error);
    EXPECT_NE(other, nullptr) << error.message();
  }
  const std::unique_ptr<FolderLock> again = fs_->LockFolder(P("Locked"), error);
  EXPECT_NE(again, nullptr) << error.message();
  EXPECT_FALSE(error);
  EXPECT_TRUE(HoldsOnlyTheLock(*fs_, P("Locked")));

  EXPECT_TRUE(fs_->FileNames(P("Other")).empty());
  EXPECT_EQ(fs_->FileNames(root_), std::vector<std::string>{});
}

// What is no folder cannot be locked, and says why.
TEST_P(FileSystemConformance, OnlyAFolderThatIsThereCanBeLocked) {
  Write(P("file.txt"), "plain");
  const struct {
    const char* path;
    std::errc error;
  } cases[] = {
      {"missing", std::errc::no_such_file_or_directory},
      {"missing\\below", std::errc::no_such_file_or_directory},
      {"file.txt", std::errc::not_a_directory},
  };
  for (const auto& c : cases) {
    std::error_code error;
    EXPECT_EQ(fs_->LockFolder(P(c.path), error), nullptr) << c.path;
    EXPECT_EQ(error, c.error) << c.path << ": " << error.message();
  }
  EXPECT_FALSE(fs_->GetAttributes(P("missing")));
  EXPECT_EQ(Read(P("file.txt")), "plain");
}

// A link in a folder's place is refused, never followed: the folder it leads to stays free and
// untouched, and the link stays a link.
TEST_P(FileSystemConformance, AFolderLockIsNeverTakenThroughALink) {
  ASSERT_FALSE(fs_->CreateDir(P("target")));
  if (!maker_->MakeLink(P("to folder"), P("target"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  std::error_code error;
  EXPECT_EQ(fs_->LockFolder(P("to folder"), error), nullptr);
  EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels) << error.message();
  EXPECT_TRUE(fs_->FileNames(P("target")).empty());
  EXPECT_EQ(fs_->GetAttributes(P("to folder")), kAttrLink | kAttrDirectory);

  const std::unique_ptr<FolderLock> target = fs_->LockFolder(P("target"), error);
  EXPECT_NE(target, nullptr) << error.message();
}

}  // namespace
}  // namespace brontel::platform::testing
