/*
 * Table tests for the two backslash helpers: a backslash is added after a drive or folder but not
 * to an empty path, and removed except where that would leave a bare drive.
 */
#include "setup/core/paths.h"

#include <gtest/gtest.h>

namespace brontel {
namespace {

TEST(WithTrailingBackslashTest, AddsOneWhereItIsMissing) {
  struct Case {
    const char* path;
    const char* result;
  } const cases[] = {
      {"", ""},
      {"\\", "\\"},
      {"x", "x"},
      {"C:", "C:\\"},
      {"C:\\temp", "C:\\temp\\"},
      {"C:\\temp\\", "C:\\temp\\"},
      {"c:\\", "c:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithTrailingBackslash(c.path), c.result) << c.path;
}

// Repeated trailing backslashes all come off, but "C:\" keeps its own.
TEST(WithoutTrailingBackslashTest, TakesItOffAllButADriveRoot) {
  struct Case {
    const char* path;
    const char* result;
  } const cases[] = {
      {"C:\\temp\\", "C:\\temp"},
      {"C:\\temp\\\\", "C:\\temp"},
      {"C:\\temp", "C:\\temp"},
      {"C:\\", "C:\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutTrailingBackslash(c.path), c.result) << c.path;
}

}  // namespace
}  // namespace brontel
