/*
 * Checks the conversions between the Western 8-bit code page and UTF-16 and UTF-8. Each of the 256
 * bytes must round-trip. A character outside the code page becomes "?" in the lossy direction and
 * nullopt from Utf8ToAnsi, and malformed UTF-8 is refused.
 */
#include "platform/ansi_code_page.h"

#include <gtest/gtest.h>

#include <optional>

namespace brontel::platform {
namespace {

TEST(AnsiCodePageTest, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const std::u16string wide = AnsiToUtf16(all);
  // Each byte must give exactly one UTF-16 unit, so none is dropped or turned into a pair.
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(Utf16ToAnsi(wide), all);
}

TEST(AnsiCodePageTest, MapsTheWesternCodePage) {
  EXPECT_EQ(AnsiToUtf16("A\xe9\x80\x9f"), u"A\u00e9\u20ac\u0178");
  EXPECT_EQ(Utf16ToAnsi(u"\u00ff\u2122\u0161"), "\xff\x99\x9a");
  // Outside the code page: CJK, an emoji as a surrogate pair, lone surrogates.
  EXPECT_EQ(Utf16ToAnsi(u"\u4e2d|\U0001F600|\xd800|\xdc00"), "?|?|?|?");
  // U+0100 lies outside the code page, while U+2026 has a byte of its own.
  EXPECT_EQ(CodePointToAnsi(0x0100), '?');
  EXPECT_EQ(CodePointToAnsi(0x2026), '\x85');
}

TEST(AnsiCodePageTest, Utf8ConvertsWhereTheCodePageHasTheCharacter) {
  struct Case {
    const char* what;
    std::string utf8;
    std::optional<std::string> ansi;
  } const cases[] = {
      {"ASCII", "readme.txt", "readme.txt"},
      {"Latin accents", "x\xC3\xA9\xC3\xBC\xC3\xBC", "x\xe9\xfc\xfc"},
      {"the printable 0x80-0x9F", "\xE2\x82\xAC\xE2\x84\xA2\xC5\xB8", "\x80\x99\x9f"},
      {"a question mark of its own", "why?", "why?"},
      {"Greek", "\xCE\x95\xCE\xBB", std::nullopt},
      {"Cyrillic", "\xD0\x9F", std::nullopt},
      {"Chinese", "\xE7\xA8\x8B\xE5\xBA\x8F", std::nullopt},
      {"malformed UTF-8", "\xE9t\xE9", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    // Only a case that converts is checked backwards; a nullopt case has nothing to round-trip.
    if (c.ansi) {
      EXPECT_EQ(AnsiToUtf8(*c.ansi), c.utf8);
    }
  }
  // The lossy form puts one "?" for each character, so the Greek letter and the four-byte emoji
  // each become a single "?".
  EXPECT_EQ(Utf8ToAnsiLossy("a\xCE\x95\xC3\xA9\xF0\x9F\x98\x80"), "a?\xe9?");
}

TEST(AnsiCodePageTest, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

}  // namespace
}  // namespace brontel::platform
