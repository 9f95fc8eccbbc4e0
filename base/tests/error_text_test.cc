/*
 * Pins the reason texts for common errno values through both overloads, and the numeric fallback
 * for other categories and unknown values.
 */
#include "base/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace brontel {
namespace {

TEST(ErrorTextTest, PortableReasonsHaveFixedTextsWithoutAFullStop) {
  struct Case {
    int error_number;
    const char* text;
  };
  const Case cases[] = {
      {EACCES, "Permission denied"},
      {ENOENT, "No such file or directory"},
      {ENOSPC, "No space left on device"},
      {EBUSY, "Device or resource busy"},
      {EEXIST, "File exists"},
      {EPERM, "Operation not permitted"},
      {ENAMETOOLONG, "File name too long"},
      {EIO, "Input/output error"},
      {ELOOP, "Too many levels of symbolic links"},
      {EMLINK, "Too many links"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText(c.error_number), c.text) << c.error_number;
    // The errc built from the same number must give the same text, so the table is reached by
    // value whichever overload is used.
    EXPECT_EQ(ErrorText(std::make_error_code(static_cast<std::errc>(c.error_number))), c.text);
  }
}

TEST(ErrorTextTest, OtherCategoriesAndUnknownValuesNameTheNumber) {
  // Value 5 is in the table's category range but comes from the system category, so it must not be
  // looked up.
  EXPECT_EQ(ErrorText(std::error_code(5, std::system_category())), "System error 5");
  EXPECT_EQ(ErrorText(987654), "System error 987654");
}

}  // namespace
}  // namespace brontel
