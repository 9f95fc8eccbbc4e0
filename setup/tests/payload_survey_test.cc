// What the survey finds of each file before anything changes, which every later step reads.
#include "setup/core/payload_survey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/testing/memory_file_system.h"
#include "setup/core/file_io.h"

namespace brontel {
namespace {

TEST(PayloadSurveyTest, FindsWhatEachTargetReplaces) {
  platform::testing::MemoryFileSystem files;
  ASSERT_FALSE(files.CreateDir("C:\\Dest"));
  ASSERT_FALSE(files.CreateDir("C:\\Dest\\Docs"));
  ASSERT_FALSE(WriteWholeFile(files, "C:\\Dest\\readme.txt", "old readme"));
  struct Case {
    const char* name;
    bool replaces;
    std::int64_t old_size;
    bool stays_inside;
  };
  const Case cases[] = {
      {"readme.txt", true, 10, true},
      {"README.TXT", true, 10, true},  // the file system's letter case decides, not the name's
      {"new.txt", false, 0, true},
      {"Docs", false, 0, true},  // a folder in its place is no file to replace
      {"..\\outside.txt", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SurveyedFile file = SurveyFile(files, "C:\\Dest\\", c.name, 7, BackupPolicy::kBackUp);
    EXPECT_EQ(file.name, c.name);
    EXPECT_EQ(file.target, std::string("C:\\Dest\\") + c.name);
    EXPECT_EQ(file.new_size, 7);
    EXPECT_EQ(file.replaces, c.replaces);
    EXPECT_EQ(file.old_size, c.old_size);
    EXPECT_EQ(file.stays_inside, c.stays_inside);
    EXPECT_EQ(file.backup, BackupPolicy::kBackUp);
    EXPECT_FALSE(file.site_database);
  }
}

}  // namespace
}  // namespace brontel
