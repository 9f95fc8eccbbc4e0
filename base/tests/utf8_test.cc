/*
 * Checks the UTF-8 helpers both ways on names from several scripts, then checks that malformed
 * bytes and unpaired surrogates become U+FFFD, and that ReadUtf8 stops without advancing at the
 * first malformed byte.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace brontel {
namespace {

// One name per script, as UTF-8 and as UTF-16.
struct Sample {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

// The last sample is one code point above U+FFFF: 4 UTF-8 bytes and a surrogate pair of 2 UTF-16
// units.
const Sample kSamples[] = {
    {"ASCII", "C:\\Brontel", u"C:\\Brontel"},
    {"Latin accents", "C:\\x\xC3\xA9\xC3\xBC\xC3\xBC", u"C:\\x\u00e9\u00fc\u00fc"},
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1",
     u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"},
    {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3", u"\u041f\u0440\u043e\u0433"},
    {"Chinese", "\xE7\xA8\x8B\xE5\xBA\x8F", u"\u7a0b\u5e8f"},
    {"beyond the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
};

TEST(Utf8Test, EveryScriptConvertsBothWays) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(IsValidUtf8(s.utf8));
    EXPECT_EQ(Utf8ToUtf16(s.utf8), s.utf16);
    EXPECT_EQ(Utf16ToUtf8(s.utf16), s.utf8);
    // Utf16Length must count the pair as 2 units without building the UTF-16 string.
    EXPECT_EQ(Utf16Length(s.utf8), s.utf16.size());
  }
}

TEST(Utf8Test, MalformedInputBecomesTheReplacementCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string expected;
  } const cases[] = {
      {"a lone continuation byte", "a\x80z", u"a\ufffdz"},
      {"a Latin-1 byte", "\xE9t\xE9", u"\ufffdt\ufffd"},
      {"an overlong slash", "\xC0\xAF", u"\ufffd\ufffd"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
      {"cut short", "ab\xE7\xA8", u"ab\ufffd\ufffd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(IsValidUtf8(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected);
  }
  // A well-formed U+FFFD in the input is not confused with a replacement.
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));  // U+FFFD itself is well-formed
}

TEST(Utf8Test, StrictReadingStopsAtTheFirstMalformedByteWithoutMoving) {
  struct Case {
    std::string bytes;
    std::u32string read;  // what is read before the stop
    std::size_t stop;
  } const cases[] = {
      {"a\x80z", U"a", 1},      {"\xC0\xAF", U"", 0},
      {"ab\xE7\xA8", U"ab", 2}, {"\xE4\xB8\xAD\xF4\x90\x80\x80", U"\u4E2D", 3},
      {"\xED\xA0\x80", U"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::u32string read;
    std::size_t pos = 0;
    while (pos < c.bytes.size()) {
      const auto code_point = ReadUtf8(c.bytes, pos);
      if (!code_point) break;
      read.push_back(*code_point);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(pos, c.stop);
  }
}

// Each case holds a surrogate without its partner: a high one followed by "b", a lone low one, and
// a high one at the very end.
TEST(Utf8Test, UnpairedSurrogatesBecomeTheReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDBFF))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace brontel
