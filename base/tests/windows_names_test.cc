/*
 * Tests WindowsNameProblem, which gives the reason a single name component is refused,
 * FindBadWindowsName, which finds the first refused component of a path, and
 * DescribeBadWindowsName, which words that finding as a sentence. The tables record exactly which
 * names count as reserved devices, which trailing characters are refused and how drive prefixes
 * and colons are treated.
 */
#include "base/windows_names.h"

#include <gtest/gtest.h>

namespace brontel {
namespace {

// Device names count only as the whole name or the part before the first dot, so "CONSOLE",
// "COM10", "xCON" and "AUXILIARY.txt" pass while "nul.tar.gz" and "CON .txt" do not; a COM or LPT
// number written as a superscript digit is still reserved.
TEST(WindowsNamesTest, RefusesWhatWindowsCannotHold) {
  struct Case {
    std::string name;
    const char* reason;  // null: a name Windows holds as it is
  } const cases[] = {
      {"Brontel", nullptr},
      {"Program Files", nullptr},
      {"readme.txt", nullptr},
      {".hidden", nullptr},
      {"a.b.c", nullptr},
      {"x\xC3\xA9\xC3\xBC\xC3\xBC", nullptr},
      {"\xE7\xA8\x8B\xE5\xBA\x8F", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"CONSOLE", nullptr},
      {"COM10", nullptr},
      {"LPT0", nullptr},
      {"xCON", nullptr},
      {"AUXILIARY.txt", nullptr},
      {"bad<name", "contains the character \"<\""},
      {"bad>name", "contains the character \">\""},
      {"a:b", "contains the character \":\""},
      {"say\"hi\"", "contains the character \"\"\""},
      {"a|b", "contains the character \"|\""},
      {"why?", "contains the character \"?\""},
      {"*.txt", "contains the character \"*\""},
      {std::string("nul\0byte", 8), "contains a control character"},
      {"tab\there", "contains a control character"},
      {"line\x1f", "contains a control character"},
      {"trail ", "ends with a blank"},
      {"trail.", "ends with a dot"},
      {"...", "ends with a dot"},
      {". .", "ends with a dot"},
      {"CON", "is a device name that Windows reserves"},
      {"con", "is a device name that Windows reserves"},
      {"Prn", "is a device name that Windows reserves"},
      {"AUX", "is a device name that Windows reserves"},
      {"NUL.txt", "is a device name that Windows reserves"},
      {"nul.tar.gz", "is a device name that Windows reserves"},
      {"CON .txt", "is a device name that Windows reserves"},
      {"COM1", "is a device name that Windows reserves"},
      {"com9.log", "is a device name that Windows reserves"},
      {"LPT1", "is a device name that Windows reserves"},
      {"lpt9", "is a device name that Windows reserves"},
      {"COM\xC2\xB9", "is a device name that Windows reserves"},
      {"LPT\xC2\xB3.txt", "is a device name that Windows reserves"},
      {"CONIN$", "is a device name that Windows reserves"},
      {"conout$", "is a device name that Windows reserves"},
      {"Clock$", "is a device name that Windows reserves"},
      {"CONIN", nullptr},
      {"CONOUT$x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problem = WindowsNameProblem(c.name);
    if (c.reason == nullptr) {
      // The streamed *problem is evaluated only when the expectation fails, that is only when
      // problem holds a value.
      EXPECT_FALSE(problem.has_value()) << *problem;
    } else {
      EXPECT_EQ(problem.value_or("<none>"), c.reason);
    }
  }
}

// Only components are judged: a drive prefix, relative dots, a share path and the empty path have
// no bad component, and a colon after a character that is not a letter belongs to the name.
TEST(WindowsNamesTest, FindsTheFirstBadComponentOfAPath) {
  struct Case {
    const char* path;
    const char* bad;  // null: none
  } const cases[] = {
      {"C:\\Program Files\\Brontel", nullptr},
      {"c:/tools/Brontel", nullptr},
      {"C:", nullptr},
      {"C:relative\\x", nullptr},
      {"..\\..\\x", nullptr},
      {"\\\\server\\share", nullptr},
      {"", nullptr},
      {"C:\\bad<>|\"?*name", "bad<>|\"?*name"},
      {"C:\\trail \\x", "trail "},
      {"C:\\x\\trail.", "trail."},
      {"C:\\Program Files\\CON\\x", "CON"},
      {"foo\\nul.txt", "nul.txt"},
      {"C:\\a:b", "a:b"},
      {"1:\\x", "1:"},  // no drive letter, so the colon belongs to a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto bad = FindBadWindowsName(c.path);
    if (c.bad == nullptr) {
      EXPECT_FALSE(bad.has_value()) << bad->name;
    } else {
      ASSERT_TRUE(bad.has_value());
      // The bad component is returned exactly as written, with its trailing blank or dot kept.
      EXPECT_EQ(bad->name, c.bad);
    }
  }
}

// A bad character and a trailing blank add a clause saying what the platform would do; a reserved
// device name gets no clause.
TEST(WindowsNamesTest, DescribesTheProblemInASentence) {
  EXPECT_EQ(DescribeBadWindowsName(*FindBadWindowsName("C:\\a<b")),
            "the name \"a<b\" contains the character \"<\", which Windows does not allow in names");
  EXPECT_EQ(DescribeBadWindowsName(*FindBadWindowsName("C:\\trail ")),
            "the name \"trail \" ends with a blank, which Windows would drop");
  EXPECT_EQ(DescribeBadWindowsName(*FindBadWindowsName("C:\\COM1")),
            "the name \"COM1\" is a device name that Windows reserves");
}

}  // namespace
}  // namespace brontel
