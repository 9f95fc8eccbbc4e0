// The link file codec: what it writes (checked against the published layout), that it reads
// back what it wrote, that it reads a link the shell itself made, and that malformed input is
// refused without reading outside it.
#include "platform/shell_link_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/shell_link.h"

namespace brontel::platform {
namespace {

// The published sample of the format: a shortcut to C:\test\a.txt made by the shell, with an
// item-id list, a LinkInfo, relative path, working folder and a link-tracking extra block.
const std::vector<std::uint8_t> kShellMadeLink = {
    0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x46, 0x9B, 0x00, 0x08, 0x00, 0x20, 0x00, 0x00, 0x00, 0xD0, 0xE9, 0xEE, 0xF2,
    0x15, 0x15, 0xC9, 0x01, 0xD0, 0xE9, 0xEE, 0xF2, 0x15, 0x15, 0xC9, 0x01, 0xD0, 0xE9, 0xEE, 0xF2,
    0x15, 0x15, 0xC9, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBD, 0x00, 0x14, 0x00,
    0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30,
    0x30, 0x9D, 0x19, 0x00, 0x2F, 0x43, 0x3A, 0x5C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x31, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x2C, 0x39, 0x69, 0xA3, 0x10, 0x00, 0x74, 0x65, 0x73, 0x74, 0x00, 0x00, 0x32,
    0x00, 0x07, 0x00, 0x04, 0x00, 0xEF, 0xBE, 0x2C, 0x39, 0x65, 0xA3, 0x2C, 0x39, 0x69, 0xA3, 0x26,
    0x00, 0x00, 0x00, 0x03, 0x1E, 0x00, 0x00, 0x00, 0x00, 0xF5, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x74, 0x00, 0x65, 0x00, 0x73, 0x00, 0x74, 0x00, 0x00, 0x00, 0x14,
    0x00, 0x48, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x39, 0x69, 0xA3, 0x20, 0x00, 0x61,
    0x2E, 0x74, 0x78, 0x74, 0x00, 0x34, 0x00, 0x07, 0x00, 0x04, 0x00, 0xEF, 0xBE, 0x2C, 0x39, 0x69,
    0xA3, 0x2C, 0x39, 0x69, 0xA3, 0x26, 0x00, 0x00, 0x00, 0x2D, 0x6E, 0x00, 0x00, 0x00, 0x00, 0x96,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x61, 0x00, 0x2E, 0x00, 0x74,
    0x00, 0x78, 0x00, 0x74, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x1C,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x2D, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x3B, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x81,
    0x8A, 0x7A, 0x30, 0x10, 0x00, 0x00, 0x00, 0x00, 0x43, 0x3A, 0x5C, 0x74, 0x65, 0x73, 0x74, 0x5C,
    0x61, 0x2E, 0x74, 0x78, 0x74, 0x00, 0x00, 0x07, 0x00, 0x2E, 0x00, 0x5C, 0x00, 0x61, 0x00, 0x2E,
    0x00, 0x74, 0x00, 0x78, 0x00, 0x74, 0x00, 0x07, 0x00, 0x43, 0x00, 0x3A, 0x00, 0x5C, 0x00, 0x74,
    0x00, 0x65, 0x00, 0x73, 0x00, 0x74, 0x00, 0x60, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0xA0, 0x58,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x63, 0x68, 0x72, 0x69, 0x73, 0x2D, 0x78, 0x70, 0x73,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x78, 0xC7, 0x94, 0x47, 0xFA, 0xC7, 0x46, 0xB3,
    0x56, 0x5C, 0x2D, 0xC6, 0xB6, 0xD1, 0x15, 0xEC, 0x46, 0xCD, 0x7B, 0x22, 0x7F, 0xDD, 0x11, 0x94,
    0x99, 0x00, 0x13, 0x72, 0x16, 0x87, 0x4A, 0x40, 0x78, 0xC7, 0x94, 0x47, 0xFA, 0xC7, 0x46, 0xB3,
    0x56, 0x5C, 0x2D, 0xC6, 0xB6, 0xD1, 0x15, 0xEC, 0x46, 0xCD, 0x7B, 0x22, 0x7F, 0xDD, 0x11, 0x94,
    0x99, 0x00, 0x13, 0x72, 0x16, 0x87, 0x4A, 0x00, 0x00, 0x00, 0x00};

// Assembles four bytes little-endian, the lowest address giving the lowest byte; at + 3 must lie
// inside b. The top byte is widened to 32 bits before its shift because a uint8_t is promoted to
// int, and shifting a byte of 0x80 or more left by 24 would leave the int range. For the bytes D0
// E9 EE F2 the result is 0xF2EEE9D0.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Two bytes little-endian, so 42 06 reads as 0x0642; at + 1 must lie inside b.
std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Fills every field with a value unlike the empty ShellLinkData, so each field shows up in the
// written bytes, and a field lost on the way back fails the round trip. The three times differ
// only in their last digit, so two of them swapped is caught as well.
ShellLinkData FullLink() {
  ShellLinkData link;
  link.target = "C:\\Program Files\\Brontel\\BRONTEL.EXE";
  link.description = "C:\\Program Files\\Brontel\\BRONTEL.EXE";
  link.working_directory = "Z:\\opt\\setup\\";
  link.arguments = "-quiet";
  link.icon_location = "C:\\Program Files\\Brontel\\BRONTEL.EXE";
  link.icon_index = 2;
  link.show_command = kSW_SHOWMAXIMIZED;
  // Modifier flags go in the high byte and the key in the low one; the header test reads this back
  // as 0x0642, 'B' being 0x42.
  link.hotkey = static_cast<std::uint16_t>((kHOTKEYF_CONTROL | kHOTKEYF_ALT) << 8 | 'B');
  link.file_attributes = 0x20;
  link.creation_time = 0x01C91515F2EEE9D0;
  link.access_time = 0x01C91515F2EEE9D1;
  link.write_time = 0x01C91515F2EEE9D2;
  link.file_size = 123456;
  return link;
}

TEST(ShellLinkFileTest, HeaderFieldsSitWhereTheFormatPutsThem) {
  const auto bytes = EncodeShellLink(FullLink());
  // The fixed header is 0x4C bytes long, and its first field holds that same size.
  ASSERT_GE(bytes.size(), 0x4Cu);
  EXPECT_EQ(U32At(bytes, 0x00), 0x4Cu);
  // Bytes 4 to 19 hold the class identifier, compared with the one in the shell-made sample
  // instead of being spelled out.
  const std::vector<std::uint8_t> clsid(bytes.begin() + 4, bytes.begin() + 20);
  EXPECT_EQ(clsid,
            std::vector<std::uint8_t>(kShellMadeLink.begin() + 4, kShellMadeLink.begin() + 20));
  // LinkInfo, name, working folder, arguments, icon location; 8-bit strings.
  EXPECT_EQ(U32At(bytes, 0x14), 0x02u | 0x04u | 0x10u | 0x20u | 0x40u);
  // Each offset is matched to a FullLink value: 0x18 the attributes, 0x1C the low half of
  // creation_time, 0x34 the file size, 0x38 the icon index, 0x3C the show command
  // (kSW_SHOWMAXIMIZED recorded as 3) and 0x40 the hot key.
  EXPECT_EQ(U32At(bytes, 0x18), 0x20u);
  EXPECT_EQ(U32At(bytes, 0x1C), 0xF2EEE9D0u);
  EXPECT_EQ(U32At(bytes, 0x34), 123456u);
  EXPECT_EQ(U32At(bytes, 0x38), 2u);
  EXPECT_EQ(U32At(bytes, 0x3C), 3u);
  EXPECT_EQ(U16At(bytes, 0x40), 0x0642u);
  // The LinkInfo follows the header directly and names the target as its local base path.
  const std::uint32_t base = U32At(bytes, 0x4C + 16);
  const std::string local(reinterpret_cast<const char*>(&bytes[0x4C + base]));
  EXPECT_EQ(local, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  // The file ends with the terminal extra-data block.
  EXPECT_EQ(U32At(bytes, bytes.size() - 4), 0u);
}

TEST(ShellLinkFileTest, ReadsBackWhatItWrites) {
  ShellLinkData relative;
  relative.target = "Brontel";
  ShellLinkData western = FullLink();
  western.target = "C:\\Programme\\Br\xC3\xB6ntel\\BRONTEL.EXE";
  western.description = "\xE2\x82\xAC \xC3\xBF";
  ShellLinkData chinese = FullLink();
  chinese.target = "C:\\\xE7\xA8\x8B\xE5\xBA\x8F\\BRONTEL.EXE";
  chinese.working_directory = "Z:\\\xCE\x95\\";
  ShellLinkData relative_greek;
  relative_greek.target = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1";
  // The cases run from a full link, through a relative target and an empty link, to text inside
  // the code page, text outside it, and a relative target made only of characters outside it.
  // SCOPED_TRACE labels each failure with its target.
  const ShellLinkData cases[] = {FullLink(), relative, ShellLinkData{},
                                 western,    chinese,  relative_greek};
  for (const auto& link : cases) {
    SCOPED_TRACE(link.target);
    // The comparison covers every field, so both the choice of encoding and the decoding must lose
    // nothing.
    const auto back = DecodeShellLink(EncodeShellLink(link));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, link);
  }
}

TEST(ShellLinkFileTest, ADriveTargetIsWrittenUpToItsFirstNul) {
  ShellLinkData cut = FullLink();
  cut.target = "C:\\P";
  ShellLinkData with_nul = cut;
  // The constructor with a length is needed because a plain literal would stop at its NUL and
  // append nothing. The encoding must then equal that of "C:\P" byte for byte.
  with_nul.target += std::string("\0tail", 5);
  EXPECT_EQ(EncodeShellLink(with_nul), EncodeShellLink(cut));
}

TEST(ShellLinkFileTest, TextThatFitsTheCodePageStaysInIt) {
  ShellLinkData link = FullLink();
  // ö (UTF-8 C3 B6) and the euro sign both exist in the code page, so the encoder keeps 8-bit
  // strings.
  link.target = "C:\\Br\xC3\xB6ntel\\B.EXE";
  link.description = "\xE2\x82\xAC 2.02";
  const auto bytes = EncodeShellLink(link);
  EXPECT_EQ(U32At(bytes, 0x14) & 0x80u, 0u);  // no UTF-16 strings
  EXPECT_EQ(U32At(bytes, 0x4C + 4), 0x1Cu);   // nor a UTF-16 copy of the path
  const std::string local(reinterpret_cast<const char*>(&bytes[0x4C + U32At(bytes, 0x4C + 16)]));
  // ö is stored in the LinkInfo path as the single byte 0xF6.
  EXPECT_EQ(local, "C:\\Br\xF6ntel\\B.EXE");
  // The first U32 of the LinkInfo is its total size, so the counted description begins right after
  // it.
  const std::size_t name_at = 0x4C + U32At(bytes, 0x4C);
  // The count is taken in stored characters. The euro sign takes three UTF-8 bytes but one
  // code-page byte, 0x80, so "€ 2.02" counts 6.
  EXPECT_EQ(U16At(bytes, name_at), 6u);
  EXPECT_EQ(std::string(bytes.begin() + name_at + 2, bytes.begin() + name_at + 8), "\x80 2.02");
}

// A folder in each script as the installer writes it: target, description and icon file alike.
// Text the code page lacks makes every string UTF-16, and the LinkInfo carries the target in
// UTF-16 too, its code-page copy showing "?" where the code page has no character.
TEST(ShellLinkFileTest, TextOutsideTheCodePageGoesInUtf16) {
  // One folder name in three forms. In the last case é exists in the code page as 0xE9, and only
  // the Chinese character turns into "?".
  struct Case {
    const char* what;
    std::string folder;       // UTF-8
    std::u16string wide;      // the same in UTF-16
    std::string ansi_folder;  // the code-page copy in the LinkInfo
  } const cases[] = {
      {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1",
       u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", "??????"},
      {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3", u"\u041f\u0440\u043e\u0433", "????"},
      {"Chinese", "\xE7\xA8\x8B\xE5\xBA\x8F", u"\u7a0b\u5e8f", "??"},
      {"Latin with Chinese", "x\xC3\xA9\xE7\xA8\x8B", u"x\u00e9\u7a0b", "x\xE9?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellLinkData link = FullLink();
    link.target = "C:\\" + c.folder + "\\BRONTEL.EXE";
    // Description and icon file get the same text, so the test checks that every string switches
    // to UTF-16, not only the target.
    link.description = link.target;
    link.icon_location = link.target;
    const auto bytes = EncodeShellLink(link);
    EXPECT_EQ(U32At(bytes, 0x14) & 0x80u, 0x80u);
    const std::size_t info = 0x4C;
    // A LinkInfo header of 0x24 bytes, against 0x1C for a target wholly in the code page, is what
    // has room for the UTF-16 path's offset at 0x1C.
    ASSERT_EQ(U32At(bytes, info + 4), 0x24u);
    const std::string local(reinterpret_cast<const char*>(&bytes[info + U32At(bytes, info + 16)]));
    EXPECT_EQ(local, "C:\\" + c.ansi_folder + "\\BRONTEL.EXE");
    std::u16string local_wide;
    // Collects 16-bit units from that offset until it reaches a zero unit.
    for (std::size_t at = info + U32At(bytes, info + 0x1C); U16At(bytes, at) != 0; at += 2) {
      local_wide.push_back(static_cast<char16_t>(U16At(bytes, at)));
    }
    EXPECT_EQ(local_wide, u"C:\\" + c.wide + u"\\BRONTEL.EXE");
    // The description, first of the counted strings, in UTF-16 code units.
    const std::size_t name_at = info + U32At(bytes, info);
    // The description equals the target, so its count must equal the UTF-16 length of the path,
    // not its UTF-8 byte count. For "Chinese" that is 3 + 2 + 12 = 17 units, against 3 + 6 + 12 =
    // 21 bytes.
    ASSERT_EQ(U16At(bytes, name_at), local_wide.size());
    for (std::size_t i = 0; i < local_wide.size(); ++i) {
      EXPECT_EQ(U16At(bytes, name_at + 2 + 2 * i), local_wide[i]) << i;
    }
    // Decoding must turn the UTF-16 strings back into the original UTF-8.
    const auto back = DecodeShellLink(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, link);
  }
}

TEST(ShellLinkFileTest, EmptyPropertiesAreLeftOut) {
  // With nothing set, no flag is on and only the header and the 4-byte terminal block remain, 0x50
  // bytes in all.
  const auto bytes = EncodeShellLink(ShellLinkData{});
  EXPECT_EQ(U32At(bytes, 0x14), 0u);
  EXPECT_EQ(bytes.size(), 0x4Cu + 4u);
}

TEST(ShellLinkFileTest, ShowCommandsAreRecordedAsTheFormatKnowsThem) {
  const struct {
    std::int32_t given;
    std::int32_t recorded;
  } cases[] = {{1, 1}, {3, 3}, {7, 7}, {2, 7}, {6, 7}, {11, 7}, {0, 1}, {5, 1}, {10, 1}, {-1, 1}};
  // 1, 3 and 7 are kept as given. 2, 6 and 11 are recorded as 7, and every other value in the
  // table, the negative one included, as 1. The decoder returns the recorded value, not the given
  // one.
  for (const auto& c : cases) {
    ShellLinkData link;
    link.show_command = c.given;
    const auto bytes = EncodeShellLink(link);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(bytes, 0x3C)), c.recorded) << c.given;
    EXPECT_EQ(DecodeShellLink(bytes)->show_command, c.recorded) << c.given;
  }
}

TEST(ShellLinkFileTest, ReadsALinkMadeByTheShell) {
  // Strings the sample does not carry decode as empty, and its show command decodes as 1.
  const auto link = DecodeShellLink(kShellMadeLink);
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->target, "C:\\test\\a.txt");
  EXPECT_EQ(link->working_directory, "C:\\test");
  EXPECT_EQ(link->description, "");
  EXPECT_EQ(link->arguments, "");
  EXPECT_EQ(link->icon_location, "");
  EXPECT_EQ(link->show_command, 1);
  EXPECT_EQ(link->hotkey, 0);
  EXPECT_EQ(link->file_attributes, 0x20u);
  EXPECT_EQ(link->creation_time, 0x01C91515F2EEE9D0u);
}

TEST(ShellLinkFileTest, Utf16StringsReadAsUtf8) {
  auto bytes = kShellMadeLink;
  // The working folder's "C" becomes U+4E2D, which the code page lacks, and its "\" becomes
  // U+00E9, which it has.
  bytes[0x159] = 0x2D;
  bytes[0x15A] = 0x4E;
  bytes[0x15D] = 0xE9;
  const auto link = DecodeShellLink(bytes);
  ASSERT_TRUE(link.has_value());
  // U+4E2D comes out as the three UTF-8 bytes E4 B8 AD and U+00E9 as C3 A9, while the untouched
  // ":" and "test" stay single bytes.
  EXPECT_EQ(link->working_directory, "\xE4\xB8\xAD:\xC3\xA9test");
}

TEST(ShellLinkFileTest, RefusesMalformedFiles) {
  const auto good = EncodeShellLink(FullLink());
  // The LinkInfo's size locates the cases that touch its last byte and the first counted string
  // after it.
  const std::uint32_t info_size = U32At(good, 0x4C);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Each case overwrites one byte of a valid encoding. For instance, setting byte 1 of the
  // LinkInfo size to 0x40 makes the size at least 0x4000, far past the end of the file. Setting
  // the high byte of the description's count to 0x40 asks for at least 0x4000 characters. A
  // LinkInfo header size of 0x20 falls between 0x1C and 0x24.
  const Case cases[] = {
      {"header size", 0x00, 0x4D},
      {"class", 0x04, 0x02},
      {"LinkInfo larger than the file", 0x4C + 1, 0x40},
      {"LinkInfo header size between the two known ones", 0x4C + 4, 0x20},
      {"LinkInfo header larger than the LinkInfo", 0x4C + 4, 0xF0},
      {"base path offset outside the LinkInfo", 0x4C + 16, 0xF0},
      {"VolumeID too small", 0x4C + 0x1C, 0x10},
      {"unterminated path suffix", 0x4C + info_size - 1, 'x'},
      {"string count past the end", 0x4C + info_size + 1, 0x40},
      {"item-id list announced but absent", 0x14, 0x03},
  };
  // Setting the flags' low byte to 0x03 turns on 0x01 beside the LinkInfo flag and clears the
  // string flags, so the file announces an item-id list that the bytes after the header do not
  // hold.
  for (const auto& c : cases) {
    auto bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(DecodeShellLink(bad).has_value()) << c.what;
  }
  // An empty vector, the shortest truncation of all, must be refused too.
  EXPECT_FALSE(DecodeShellLink({}).has_value());
}

TEST(ShellLinkFileTest, RefusesABrokenItemIdListAndExtraBlock) {
  // The sample's item-id list begins right after the 0x4C-byte header, so its size field sits at
  // 0x4C.
  auto list = kShellMadeLink;
  list[0x4C] += 2;  // the list claims two bytes more than its items and terminator
  EXPECT_FALSE(DecodeShellLink(list).has_value());
  auto block = kShellMadeLink;
  block[0x167] = 0x05;  // an extra-data block too small for its own header
  EXPECT_FALSE(DecodeShellLink(block).has_value());
}

// A file may end between extra-data blocks, where the terminal block would begin; every other
// truncation leaves something incomplete.
TEST(ShellLinkFileTest, EveryTruncationIsRefusedExceptBetweenExtraBlocks) {
  // Our encoding may end only where its terminal block begins, 4 bytes before its end. The sample
  // may end at its one extra block at 0x167 or, 0x60 bytes later, where its terminal block begins.
  const auto ours = EncodeShellLink(FullLink());
  const struct {
    const std::vector<std::uint8_t>& whole;
    std::vector<std::size_t> block_starts;
  } cases[] = {{ours, {ours.size() - 4}}, {kShellMadeLink, {0x167, 0x167 + 0x60}}};
  for (const auto& c : cases) {
    // Sizes run from 0 to one short of the whole file, and the other tests cover the whole file
    // itself.
    for (std::size_t size = 0; size < c.whole.size(); ++size) {
      const std::vector<std::uint8_t> part(c.whole.begin(), c.whole.begin() + size);
      const bool between_blocks =
          std::find(c.block_starts.begin(), c.block_starts.end(), size) != c.block_starts.end();
      // Only a cut exactly at a listed position may decode; every other size, 0 included, must be
      // refused.
      EXPECT_EQ(DecodeShellLink(part).has_value(), between_blocks)
          << size << " of " << c.whole.size();
    }
  }
}

// Whatever a damaged file decodes to is a link this codec can write and read back unchanged.
TEST(ShellLinkFileTest, DamagedFilesDecodeToWritableLinksOrNothing) {
  // Counts damaged files that still decode, so the test cannot pass with every flip refused and
  // the round trip never tried.
  int decoded = 0;
  for (const auto& whole : {EncodeShellLink(FullLink()), kShellMadeLink}) {
    for (std::size_t at = 0; at < whole.size(); ++at) {
      // Each byte is tried once with its lowest bit flipped and once with bit 6 flipped.
      for (std::uint8_t mask : {0x01, 0x40}) {
        auto bad = whole;
        bad[at] ^= mask;
        const auto link = DecodeShellLink(bad);
        if (!link) continue;
        ++decoded;
        // Whatever the decoder accepts must survive encoding and decoding again unchanged, so the
        // encoder can represent every link the decoder yields.
        const auto again = DecodeShellLink(EncodeShellLink(*link));
        ASSERT_TRUE(again.has_value()) << at;
        EXPECT_EQ(*again, *link) << at;
      }
    }
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace brontel::platform
