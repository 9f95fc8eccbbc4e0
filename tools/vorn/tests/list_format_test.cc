/*
 * Checks the text of vorn's listing: DOS date-times read field by field, method numbers turned
 * into three-letter IDs, and whole listings built from a TStringList whose entry objects carry the
 * sizes, method, checksum, date and lock flag. The expected lines fix the column layout, so any
 * change to the spacing shows here first.
 */
#include "tools/vorn/list_command.h"

#include <gtest/gtest.h>

#include "archive/vondral.h"

namespace brontel::vorn {
namespace {

TEST(ListFormatTest, DosDateTimesReadFieldByField) {
  // 0x2347900D splits into the date 0x2347 (year 17 after 1980, so 1997, month 10, day 7) and the
  // time 0x900D (hour 18, minute 0, and 13 two-second units, so 26 seconds).
  EXPECT_EQ(FormatDosDateTime(0x2347900D), "1997-10-07 18:00:26");
  EXPECT_EQ(FormatDosDateTime(0x00210000), "1980-01-01 00:00:00");
  EXPECT_EQ(FormatDosDateTime(0xFF9FBF7D), "2107-12-31 23:59:58");
}

TEST(ListFormatTest, MethodIdsByNumber) {
  // Numbers 0 to 2 map to fixed IDs whatever the archive's ID is; 3 takes the archive's own ID,
  // and any other number is shown as "#" and its value.
  EXPECT_EQ(EntryMethodId(0, "LZH"), "NON");
  EXPECT_EQ(EntryMethodId(1, "LZH"), "RLE");
  EXPECT_EQ(EntryMethodId(2, "RLE"), "LZH");
  EXPECT_EQ(EntryMethodId(3, "CUS"), "CUS");
  EXPECT_EQ(EntryMethodId(3, "XYZ"), "XYZ");
  EXPECT_EQ(EntryMethodId(9, "LZH"), "#9");
}

TEST(ListFormatTest, OneAlignedLinePerEntry) {
  TStringList entries;
  auto first = std::make_unique<TVondralFileInfo>();
  first->OriginalSize = 2006;
  first->CompressedSize = 935;
  first->Method = 2;
  first->Checksum = 0x27DE1;
  first->FileDate = 0x2347900D;
  entries.Add("SITES.INI", std::move(first));
  auto second = std::make_unique<TVondralFileInfo>();
  second->OriginalSize = 0;
  second->Method = 0;
  second->FileDate = 0x00210000;
  second->Locked = true;
  entries.Add("sub\\readme.txt", std::move(second));
  entries.Add("no information");  // lines without an entry object are not entries

  EXPECT_EQ(FormatListing(entries, "LZH"),
            (std::vector<std::string>{
                "SITES.INI             2006         935  LZH  00027DE1  1997-10-07 18:00:26",
                "sub\\readme.txt           0           0  NON  00000000  1980-01-01 00:00:00"
                "  locked",
            }));
}

// Names are UTF-8: columns count characters, not bytes.
TEST(ListFormatTest, ColumnsCountCharactersOfAnyScript) {
  TStringList entries;
  entries.Add("x\xC3\xA9\xC3\xBC\xC3\xBC.txt", std::make_unique<TVondralFileInfo>());
  entries.Add("ab.txt", std::make_unique<TVondralFileInfo>());
  const auto lines = FormatListing(entries, "LZH");
  ASSERT_EQ(lines.size(), 2u);
  // Eight characters (eleven bytes) set the width; the shorter name is padded to it.
  EXPECT_EQ(lines[1].substr(0, 8), "ab.txt  ");
  // Past the name column the lines match byte for byte: the first name fills its 11 bytes with no
  // padding, and the second takes 6 bytes plus 2 spaces.
  EXPECT_EQ(lines[0].substr(11), lines[1].substr(8));
}

}  // namespace
}  // namespace brontel::vorn
