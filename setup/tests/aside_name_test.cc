// The names files are put aside under: the first one free, and telling them apart from others.
#include "setup/core/aside_name.h"

#include <gtest/gtest.h>

#include "platform/testing/memory_file_system.h"

namespace brontel {
namespace {

TEST(AsideNameTest, TheFirstNameNothingHasIsTaken) {
  platform::testing::MemoryFileSystem files;
  ASSERT_FALSE(files.CreateDir("C:\\B"));
  EXPECT_EQ(FreeAsideName(files, "C:\\B\\a.txt", kOldSuffix), "C:\\B\\a.txt.~old");
  ASSERT_FALSE(files.CreateDir("C:\\B\\a.txt.~old"));  // a folder holds the name as well
  std::error_code error;
  ASSERT_TRUE(files.CreateWritableFile("C:\\B\\A.TXT.~OLD1", error));
  EXPECT_EQ(FreeAsideName(files, "C:\\B\\a.txt", kOldSuffix), "C:\\B\\a.txt.~old2");
  EXPECT_EQ(FreeAsideName(files, "C:\\B\\a.txt", kGoneSuffix), "C:\\B\\a.txt.~gone");
}

TEST(AsideNameTest, AsideNamesAreToldApart) {
  const struct {
    const char* aside;
    bool of_a;
  } cases[] = {
      {"C:\\B\\a.txt.~gone", true},    {"c:\\b\\A.TXT.~gone", true},
      {"C:\\B\\a.txt.~gone12", true},  {"C:\\B\\a.txt.~gone0", false},
      {"C:\\B\\a.txt.~gone1x", false}, {"C:\\B\\a.txt.~old", false},
      {"C:\\B\\a.txt", false},         {"C:\\B\\b.txt.~gone", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAsideNameOf(c.aside, "C:\\B\\a.txt", kGoneSuffix), c.of_a) << c.aside;
  }
}

}  // namespace
}  // namespace brontel
