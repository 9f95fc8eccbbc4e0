/*
 * Checks the user.reg parser against text built in memory: the type and bytes it yields for each
 * value form, text in three encodings reading back as the same UTF-8, lookups that ignore case,
 * and the exact "file at line" message for each malformed input. Every prefix of the sample hive
 * must either parse or raise that message. A hive is also loaded from disk, a missing file must be
 * named in the error, and a Registry over a parsed hive must read the values the installer looks
 * for.
 */
#include "platform/posix/user_reg_parser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/exception.h"
#include "base/utf8.h"
#include "platform/registry.h"
#include "platform/tests/scoped_env.h"

namespace brontel::platform {
namespace {

using namespace std::string_literals;

// A hive with one value of every form the file can hold, CRLF line ends in places, comments,
// a key given twice and keys whose parents are never written.
const std::string kHive =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21\n"
    "\n"
    "#arch=win32\n"
    "[Control Panel\\\\Colors] 1700000000\r\n"
    "#time=1d9a1b2c3d4e5f6\r\n"
    "\"ButtonFace\"=\"212 208 200\"\r\n"
    "\"Escapes\"=\"a\\\\b\\\"c\\n\\r\\t\\0d\\a\\b\\e\\f\\v\\q\"\n"
    "\"Wide\"=\"caf\\xe9 \\x20ac \\x4e2d \\x41\"\n"
    "\"Utf8\"=\"caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xff\"\n"
    "\"Empty\"=\"\"\n"
    "\n"
    "[Environment] 1700000001\n"
    "@=\"the default\"\n"
    "\"Path\"=str(2):\"%USERPROFILE%\\\\bin\"\n"
    "\"List\"=str(7):\"one\\0two\\0\"\n"
    "\"Count\"=dword:0000ffff\n"
    "\"Small\"=dword:7\n"
    "\"Blob\"=hex:aa,bb,0c\n"
    "\"NoBytes\"=hex:\n"
    "\"WideExpand\"=hex(2):41,00,e9,00,ac,20,2d,4e,3d,d8,00,de,\\\n"
    "  42,00,00,00\n"
    "\"WideList\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
    "\"None\"=hex(0):\n"
    "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n"
    "\"HexDword\"=hex(4):01,02,03,04\n"
    "\"ShortDword\"=hex(4):01,02\n"
    "\"TextDword\"=str(4):\"five!\"\n"
    "  \"Indented\" = \"spaced\"\n"
    "[control panel\\\\colors] 1700000002\n"
    "\"Window\"=\"255 255 255\"\n";

// Records a failure naming the key and value when the lookup is empty, then returns a kOther
// placeholder so the caller's type and data checks fail visibly instead of reading an empty
// optional.
RegistryValue Get(const RegistryView& view, const std::string& key, const std::string& name) {
  const auto value = view.Value(key, name);
  EXPECT_TRUE(value.has_value()) << key << " / " << name;
  return value.value_or(RegistryValue{RegistryType::kOther, "<missing>"});
}

TEST(UserRegParserTest, ReadsEveryValueForm) {
  // The last header in kHive repeats the first key in lower case, so its Window value joins that
  // key and is looked up under the first spelling.
  const auto hive = ParseUserReg(kHive, "user.reg");
  // Keys here use one backslash per level, where the file text doubles them; data built with the s
  // suffix keeps its embedded NULs, which a plain literal would cut short.
  struct Case {
    const char* key;
    const char* name;
    RegistryType type;
    std::string data;
  } const cases[] = {
      {"Control Panel\\Colors", "ButtonFace", RegistryType::kString, "212 208 200"},
      {"Control Panel\\Colors", "Escapes", RegistryType::kString, "a\\b\"c\n\r\t\0d\a\b\x1b\f\vq"s},
      {"Control Panel\\Colors", "Wide", RegistryType::kString,
       "caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad A"},
      // A byte that is no UTF-8 is taken as the Latin-1 character.
      {"Control Panel\\Colors", "Utf8", RegistryType::kString,
       "caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xc3\xbf"},
      {"Control Panel\\Colors", "Empty", RegistryType::kString, ""},
      {"Control Panel\\Colors", "Window", RegistryType::kString, "255 255 255"},
      {"Environment", "", RegistryType::kString, "the default"},
      {"Environment", "Path", RegistryType::kExpandString, "%USERPROFILE%\\bin"},
      {"Environment", "List", RegistryType::kMultiString, "one\0two"s},
      {"Environment", "Count", RegistryType::kDword, "\xff\xff\0\0"s},
      {"Environment", "Small", RegistryType::kDword, "\x07\0\0\0"s},
      {"Environment", "Blob", RegistryType::kBinary, "\xaa\xbb\x0c"},
      {"Environment", "NoBytes", RegistryType::kBinary, ""},
      {"Environment", "WideExpand", RegistryType::kExpandString,
       "A\xc3\xa9\xe2\x82\xac\xe4\xb8\xad\xf0\x9f\x98\x80"
       "B"},
      {"Environment", "WideList", RegistryType::kMultiString, "a\0b"s},
      {"Environment", "None", RegistryType::kOther, ""},
      {"Environment", "Qword", RegistryType::kOther, "\x01\x02\x03\x04\x05\x06\x07\x08"},
      {"Environment", "HexDword", RegistryType::kDword, "\x01\x02\x03\x04"},
      // Under the dword's number, but not four bytes: no dword.
      {"Environment", "ShortDword", RegistryType::kOther, "\x01\x02"},
      {"Environment", "TextDword", RegistryType::kOther, "five!"},
      {"Environment", "Indented", RegistryType::kString, "spaced"},
  };
  // Every case runs even after one fails, and each message names the value, so one mismatch does
  // not hide another.
  for (const Case& c : cases) {
    const RegistryValue value = Get(*hive, c.key, c.name);
    EXPECT_EQ(value.type, c.type) << c.name;
    EXPECT_EQ(value.data, c.data) << c.name;
  }
}

// A folder name in each script, written into user.reg in each of the three forms the file has
// for text (UTF-8 in quotes, \x escapes, UTF-16 bytes): every form reads back as the UTF-8.
TEST(UserRegParserTest, TextInEveryScriptComesOutAsUtf8) {
  // One path per script; the last lies outside the basic plane, so in UTF-16 it takes a surrogate
  // pair, which the \x and hex(1) forms must join back into one character.
  const std::u16string names[] = {
      u"C:\\x\u00e9\u00fc\u00fc", u"C:\\\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
      u"C:\\\u041f\u0440\u043e\u0433", u"C:\\\u7a0b\u5e8f", u"C:\\\U0001F600"};
  for (const std::u16string& name : names) {
    const std::string utf8 = Utf16ToUtf8(name);
    SCOPED_TRACE(utf8);
    std::string quoted;
    std::string escaped;
    std::string hex;
    // Only backslashes need escaping in the quoted form; the UTF-8 bytes go in raw.
    for (const char c : utf8) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // Each UTF-16 unit becomes four hex digits after \x and two little-endian bytes, e.g. unit
    // 0x03bb gives \x03bb and "bb,03,".
    for (const char16_t unit : name) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\x%04x", static_cast<unsigned>(unit));
      escaped += buffer;
      std::snprintf(buffer, sizeof buffer, "%02x,%02x,", unit & 0xFF, unit >> 8);
      hex += buffer;
    }
    // The hex(1) data ends with a 00,00 unit, which must not show up in the data read back.
    const std::string text = "WINE REGISTRY Version 2\n[Shell Folders] 0\n\"Quoted\"=\"" + quoted +
                             "\"\n\"Escaped\"=\"" + escaped + "\"\n\"Wide\"=hex(1):" + hex +
                             "00,00\n";
    const auto hive = ParseUserReg(text, "user.reg");
    // All three spellings must give the very same UTF-8 bytes.
    for (const char* value : {"Quoted", "Escaped", "Wide"}) {
      EXPECT_EQ(Get(*hive, "Shell Folders", value).data, utf8) << value;
    }
  }
}

TEST(UserRegParserTest, KeysAndNamesMatchWithoutRegardToCase) {
  const auto hive = ParseUserReg(kHive, "user.reg");
  // The file wrote this key in mixed case; an upper-case query still finds it.
  EXPECT_TRUE(hive->KeyExists("CONTROL PANEL\\colors"));
  EXPECT_TRUE(hive->KeyExists("Control Panel"));  // Parents exist though never written.
  // The empty path names the root, which is found although no header writes it.
  EXPECT_TRUE(hive->KeyExists(""));
  EXPECT_FALSE(hive->KeyExists("Control Panel\\Desktop"));
  // A name that stops partway through a component is not a key.
  EXPECT_FALSE(hive->KeyExists("Control"));
  EXPECT_EQ(Get(*hive, "control panel\\COLORS", "buttonface").data, "212 208 200");
  // A missing value and a missing key both give an empty optional rather than an exception.
  EXPECT_FALSE(hive->Value("Control Panel\\Colors", "Missing").has_value());
  EXPECT_FALSE(hive->Value("Nowhere", "ButtonFace").has_value());
}

TEST(UserRegParserTest, ReportsMalformedFilesWithFileAndLine) {
  const std::string head = "WINE REGISTRY Version 2\n[Key] 0\n";
  struct Case {
    std::string text;
    // The 1-based line the parser must blame.
    int line;
    const char* reason;
  } const cases[] = {
      {"", 1, "not a Wine registry file (the first line must be \"WINE REGISTRY Version 2\")"},
      {"\xEF\xBB\xBF", 1, "not a Wine registry file"},  // a byte-order mark and nothing else
      {"REGEDIT4\n[Key]\n", 1, "not a Wine registry file"},
      {"\0\xff\xfe garbage"s, 1, "not a Wine registry file"},
      {"WINE REGISTRY Version 2\n\"a\"=\"b\"\n", 2, "value outside of a key"},
      {"WINE REGISTRY Version 2\n[Key\\\\Sub 0\n", 2, "unterminated key"},
      {"WINE REGISTRY Version 2\n[] 0\n", 2, "empty key name"},
      {head + "\"a\"=\"open\n\"b\"=\"c\"\n", 3, "unterminated string"},
      {head + "\"a\"=\"ends in \\", 3, "unterminated string"},
      {head + "\"a\"=\"\\xzz\"\n", 3, "\\x without hexadecimal digits"},
      {head + "\"a\"\"b\"\n", 3, "'=' expected after the value name"},
      {head + "@\n", 3, "'=' expected after the value name"},
      {head + "\"a\"=\"b\" c\n", 3, "unexpected text after the value"},
      {head + "\"a\"=text\n", 3, "unrecognised value data"},
      {head + "\"a\"=str(2)\"x\"\n", 3, "malformed str(N): value"},
      {head + "\"a\"=dword:\n", 3, "a dword needs 1 to 8 hexadecimal digits"},
      {head + "\"a\"=dword:123456789\n", 3, "a dword needs 1 to 8 hexadecimal digits"},
      {head + "\"a\"=dword:12g\n", 3, "a dword needs 1 to 8 hexadecimal digits"},
      {head + "\"a\"=hex(2:41,00\n", 3, "malformed hex(N): value"},
      {head + "\"a\"=hex:aa,zz\n", 3, "bad byte \"zz\" in hex data"},
      {head + "\"a\"=hex:aaa\n", 3, "bad byte \"aaa\" in hex data"},
      {head + "\"a\"=hex:aa,,bb\n", 3, "bad byte \"\" in hex data"},
      {head + "\"a\"=hex:aa,\n", 3, "hex data ends with a comma"},
      {head + "\"a\"=hex(7):61,00,\\\n", 3, "value continued past the end of the file"},
      {head + "\"a\"=hex:aa,\\\n  zz\n", 4, "bad byte \"zz\" in hex data"},
      {head + "\"a\"=\"b\"\nstray words\n", 4, "unrecognised line"},
  };
  for (const Case& c : cases) {
    // Only the start of the message is compared below, so a reason may be just the leading part of
    // the parser's text, as in the shorter "not a Wine registry file" cases.
    const std::string expected = "Malformed registry file \"/prefix/user.reg\" at line " +
                                 std::to_string(c.line) + ": " + c.reason;
    try {
      ParseUserReg(c.text, "/prefix/user.reg");
      // ADD_FAILURE records the accepted text and goes on to the next case.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message().substr(0, expected.size()), expected) << c.text;
    }
  }
}

// Any cut of a well-formed file either parses or is reported; none may crash or read past the
// text (the address sanitizer build checks the latter).
TEST(UserRegParserTest, EveryTruncationParsesOrRaises) {
  // Lengths run from 0 up to the full size, so both the empty text and the whole hive are tried;
  // cuts fall inside escapes, CRLF pairs and the backslash continuation.
  for (std::size_t length = 0; length <= kHive.size(); ++length) {
    const std::string cut = kHive.substr(0, length);
    // Any exception other than ERegistryException escapes and fails the test.
    try {
      ParseUserReg(cut, "cut.reg");
    } catch (const ERegistryException& e) {
      EXPECT_TRUE(e.Message().starts_with("Malformed registry file \"cut.reg\" at line "));
    }
  }
}

TEST(UserRegParserTest, LoadsFromFileAndNamesAnUnreadableOne) {
  testing::TempDir dir;
  // The hive is written into a fresh temporary folder, so each run starts with no earlier file.
  const auto file = dir.Write("user.reg", kHive);
  EXPECT_EQ(LoadUserReg(file.string())->Value("Environment", "Path")->data, "%USERPROFILE%\\bin");

  const std::string missing = (dir.path() / "absent.reg").string();
  try {
    LoadUserReg(missing);
    ADD_FAILURE() << "a missing file loaded";
  } catch (const ERegistryException& e) {
    // The message gives the path as passed, followed by the system's text for the failure.
    EXPECT_EQ(e.Message(),
              "Cannot read registry file \"" + missing + "\": No such file or directory");
  }
}

// The two places the installer reads, as a Wine prefix stores them.
TEST(RegistryTest, ReadsTheInstallersValuesFromAUserReg) {
  const auto hive = ParseUserReg(
      "WINE REGISTRY Version 2\n"
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n"
      "\"Programs\"=\"C:\\\\users\\\\me\\\\Start Menu\\\\Programs\"\n"
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1\n"
      "\"Programs\"=str(2):\"%USERPROFILE%\\\\Start Menu\\\\Programs\"\n"
      "[Control Panel\\\\Colors] 1\n"
      "\"ButtonFace\"=dword:00c8d0d4\n"
      "\"Window\"=hex(2):32,00,35,00,35,00,00,00\n",
      "user.reg");
  Registry registry(hive);
  // OpenKey takes this path with a leading backslash, while the colors key below is opened without
  // one.
  ASSERT_TRUE(
      registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
  EXPECT_EQ(registry.ReadString("Programs"), "C:\\users\\me\\Start Menu\\Programs");
  ASSERT_TRUE(registry.OpenKey(
      "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"));
  // An expand string reads back as written, with the variable not replaced.
  EXPECT_EQ(registry.ReadString("Programs"), "%USERPROFILE%\\Start Menu\\Programs");

  Registry colors(hive);
  colors.OpenKey("Control Panel\\Colors");
  // The hex(2) bytes are UTF-16 and come back as UTF-8 text without the final NUL unit.
  EXPECT_EQ(colors.ReadString("Window"), "255");
  // A value that is not there reads as the empty string instead of raising.
  EXPECT_EQ(colors.ReadString("Menu"), "");
  try {
    // A dword is not text, so the read raises, and the message names the value.
    colors.ReadString("ButtonFace");
    ADD_FAILURE() << "a dword read as a string";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'ButtonFace'");
  }
}

}  // namespace
}  // namespace brontel::platform
