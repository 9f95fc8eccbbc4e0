// Entry names that would leave the target folder, and entry sizes that would derail the walk,
// refused in listing and expanding before anything is made.
#include "archive/entry_checks.h"

#include <gtest/gtest.h>

#include "archive/archive_exceptions.h"
#include "archive/testing/archive_builder.h"
#include "archive/tests/component_fixture.h"
#include "base/memory_stream.h"

namespace brontel {
namespace {

using fixtures::ArchiveBuilder;
using fixtures::Bytes;

// Each row pairs a name with the answer EntryNameStaysInside must give. Going by the rows,
// backslash and slash both split components, and a ".." that only undoes an earlier step stays
// inside. A ".." that reaches above the start is refused, even from a leading root, as in
// "\\..\\evil.txt". Runs of dots or dots with blanks as the first component are refused, while
// "sub\\...\\x" and "..a\\x" pass. Any drive letter is refused, with or without a backslash after
// the colon.
TEST(EntryNameTest, NamesThatClimbAboveTheirStartOrNameADriveAreRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"readme.txt", true},
      {"", true},
      {"sub\\deep\\file.txt", true},
      {"sub\\..\\file.txt", true},
      {"a\\b\\..\\..\\c", true},
      {".\\file.txt", true},
      {"\\rooted.txt", true},
      {"\\a\\..\\b.txt", true},
      {"..", false},
      {"..\\evil.txt", false},
      {"../evil.txt", false},
      {"sub\\..\\..\\evil.txt", false},
      {"sub/../../evil.txt", false},
      {"a\\b\\..\\..\\..\\c", false},
      {"\\..\\evil.txt", false},
      {"...\\evil.txt", false},
      {".. \\evil.txt", false},
      {". .\\evil.txt", false},
      {"sub\\...\\x", true},
      {"..a\\x", true},
      {"C:\\Windows\\evil.dll", false},
      {"c:evil.txt", false},
      {"file..txt", true},
  };
  // The name is streamed into the failure message so a broken row identifies itself.
  for (const auto& [name, inside] : cases) {
    EXPECT_EQ(EntryNameStaysInside(name), inside) << name;
  }
  // CheckEntryName is the throwing form of the same test; the message must quote the refused name
  // exactly as given, backslashes included.
  try {
    CheckEntryName("..\\evil.txt");
    // Reached only when CheckEntryName returned normally, so a missing refusal fails the test and
    // does not pass quietly.
    FAIL() << "no exception";
  } catch (const EUnsafeEntryName& e) {
    EXPECT_EQ(e.Message(), "Entry name leaves the target folder: \"..\\evil.txt\"");
  }
}

// Names that stay inside their folder yet name something Windows cannot hold: the same
// refusal, in the same words, on every platform.
TEST(EntryNameTest, NamesWindowsCannotHoldAreRefused) {
  // Each row either must pass CheckEntryName or must raise EUnsafeEntryName with exactly this
  // text. In the text, the whole entry name comes first and then the single component at fault
  // ("what?" out of "sub\\what?\\x").
  struct Case {
    const char* name;
    const char* message;  // null: accepted
  } const cases[] = {
      {"sub\\x\xC3\xA9\xC3\xBC\xC3\xBC.txt", nullptr},
      {"file..txt", nullptr},
      {"a<b.txt",
       "Entry name \"a<b.txt\" cannot be used: the name \"a<b.txt\" contains the "
       "character \"<\", which Windows does not allow in names"},
      {"sub\\what?\\x",
       "Entry name \"sub\\what?\\x\" cannot be used: the name \"what?\" "
       "contains the character \"?\", which Windows does not allow in names"},
      {"trail \\x",
       "Entry name \"trail \\x\" cannot be used: the name \"trail \" ends with a "
       "blank, which Windows would drop"},
      {"readme.",
       "Entry name \"readme.\" cannot be used: the name \"readme.\" ends with a dot, "
       "which Windows would drop"},
      {"sub\\CON",
       "Entry name \"sub\\CON\" cannot be used: the name \"CON\" is a device name "
       "that Windows reserves"},
      {"nul.txt",
       "Entry name \"nul.txt\" cannot be used: the name \"nul.txt\" is a device "
       "name that Windows reserves"},
      {"lpt1",
       "Entry name \"lpt1\" cannot be used: the name \"lpt1\" is a device name that "
       "Windows reserves"},
      {"tab\there",
       "Entry name \"tab\there\" cannot be used: the name \"tab\there\" contains a "
       "control character, which Windows does not allow in names"},
  };
  // Going by the rows, device names are refused in any letter case and with an extension
  // ("nul.txt"), a trailing blank or dot is refused on any component, and a tab counts as a
  // control character.
  for (const Case& c : cases) {
    // Labels every expectation in this iteration with the name under test.
    SCOPED_TRACE(c.name);
    if (c.message == nullptr) {
      EXPECT_NO_THROW(CheckEntryName(c.name));
      continue;
    }
    try {
      CheckEntryName(c.name);
      // ADD_FAILURE, not FAIL: FAIL returns from the whole test function, which would skip the
      // remaining rows.
      ADD_FAILURE() << "no exception";
    } catch (const EUnsafeEntryName& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// The target sits one level below C:\Top, so a name that climbs once would land in C:\Top, which
// is where the tests look for an escaped file.
class FaultsTest : public ComponentFixture {
 protected:
  FaultsTest() {
    MakeFolder("C:\\Top\\Dest");
    vondral_.SetTargetPath("C:\\Top\\Dest");
    // With folder creation on, a refused "sub\\..." entry could have made C:\Top\Dest\sub; its
    // absence shows the refusal came before any folder was made.
    vondral_.MakeDirectories = true;
  }
};

TEST_F(FaultsTest, AClimbingNameIsRefusedBeforeAnyFileIsMade) {
  int checks = 0;
  // Counts hook calls, to show which entries reached the check hook.
  vondral_.OnCheckFile = [&](std::string&, TVProcessMode) { ++checks; };
  for (const char* name : {"..\\escape.txt", "sub\\..\\..\\escape.txt", "../escape.txt"}) {
    SCOPED_TRACE(name);
    // A good entry comes before the bad one and another after it. The first must be written and
    // the last must not, so the walk stops at the bad name.
    const Bytes archive =
        ArchiveBuilder().Stored("fine.txt", "f").Stored(name, "evil").Stored("z", "z").Build();
    TStringList list = {"fine.txt", name, "z"};
    EXPECT_THROW(Expand(archive, &list), EUnsafeEntryName);
    // On failure the list keeps its three original names and is not replaced by target paths.
    EXPECT_EQ(list.Count(), 3);  // unchanged
    EXPECT_TRUE(FileExists("C:\\Top\\Dest\\fine.txt"));
    EXPECT_FALSE(FileExists("C:\\Top\\escape.txt"));
    EXPECT_FALSE(FileExists("C:\\Top\\Dest\\z"));
    EXPECT_FALSE(vondral_.DirectoryExists("C:\\Top\\Dest\\sub"));
  }
  // Three loops, each with one call for "fine.txt": the refused name and "z" never reach the hook,
  // so the name check runs before it.
  EXPECT_EQ(checks, 3);  // the hook saw only the good entries
}

TEST_F(FaultsTest, ANameWindowsCannotHoldIsRefusedBeforeAnyFileIsMade) {
  // A forbidden character, a reserved device name with an extension, and trailing dots, each
  // inside a subfolder.
  for (const char* name : {"sub\\bad|name.txt", "sub\\aux.log", "sub\\dots..."}) {
    SCOPED_TRACE(name);
    const Bytes archive = ArchiveBuilder().Stored("fine.txt", "f").Stored(name, "x").Build();
    TStringList list = {"fine.txt", name};
    EXPECT_THROW(Expand(archive, &list), EUnsafeEntryName);
    EXPECT_TRUE(FileExists("C:\\Top\\Dest\\fine.txt"));
    EXPECT_FALSE(vondral_.DirectoryExists("C:\\Top\\Dest\\sub"));
  }
}

// "..\\x" is not in the list, so it is walked past without being checked; only selected names are
// refused.
TEST_F(FaultsTest, AClimbingNameThatIsNotSelectedDoesNoHarm) {
  const Bytes archive = ArchiveBuilder().Stored("..\\x", "x").Stored("ok.txt", "ok").Build();
  TStringList list = {"ok.txt"};
  Expand(archive, &list);
  EXPECT_EQ(list.Lines(), std::vector<std::string>{"C:\\Top\\Dest\\ok.txt"});
  EXPECT_FALSE(FileExists("C:\\Top\\x"));
}

TEST_F(FaultsTest, ANegativeCompressedSizeIsACorruptArchive) {
  TFileHeader bad;
  bad.OriginalSize = 4;
  bad.CompressedSize = -30;  // would send the walk back into the first entry, for ever
  const Bytes archive = ArchiveBuilder()
                            .Stored("first.txt", "1111")
                            .Raw(bad, "loop.txt", {})
                            .Stored("last.txt", "2")
                            .Build();
  // Every call below must raise ECorruptArchive naming the entry and its size.
  const auto expect_corrupt = [](const std::function<void()>& action) {
    try {
      action();
      FAIL() << "no exception";
    } catch (const ECorruptArchive& e) {
      EXPECT_EQ(e.Message(),
                "Corrupt archive: entry \"loop.txt\" has a negative compressed size (-30)");
    }
  };
  // The same stream serves the listing and then the expansion.
  MemoryStream stream(archive.data(), static_cast<std::int64_t>(archive.size()));
  TStringList files;
  expect_corrupt([&] { vondral_.ScanCompressedStream(stream, files); });
  // Names read before the bad header are kept in the list; "loop.txt" itself is never added.
  EXPECT_EQ(files.Lines(), std::vector<std::string>{"first.txt"});

  // "first.txt" is not selected, so it is passed over. The walk still reaches loop.txt and throws
  // before last.txt is written.
  TStringList list = {"loop.txt", "last.txt"};
  expect_corrupt([&] { vondral_.ExpandFilesFromStream(stream, &list); });
  EXPECT_FALSE(FileExists("C:\\Top\\Dest\\loop.txt"));
  EXPECT_FALSE(FileExists("C:\\Top\\Dest\\last.txt"));
  // After the throw the list still holds its two original names.
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(FaultsTest, EverySizeThatWouldHoldTheWalkStillIsRefused) {
  // -2147483647 - 1 is the usual way to spell the smallest int32: the literal 2147483648 is too
  // large for an int, so negating it would not give an int32 value.
  for (const std::int32_t size : {-1, -25, -26, -2147483647 - 1}) {
    SCOPED_TRACE(size);
    TFileHeader bad;
    bad.CompressedSize = size;
    // A lone entry with an empty name; only the negative size should make the listing fail.
    const Bytes archive = ArchiveBuilder().Raw(bad, "", {}).Build();
    MemoryStream stream(archive.data(), static_cast<std::int64_t>(archive.size()));
    TStringList files;
    EXPECT_THROW(vondral_.ScanCompressedStream(stream, files), ECorruptArchive);
  }
}

// The offset argument may reach 2147483647, the largest int32, and one byte more is refused; the
// message names that limit.
TEST(EntryExtentTest, HeadersBeyondThe32BitPositionsAreRefused) {
  TFileHeader header;
  EXPECT_NO_THROW(CheckEntryExtent(header, "x", 2147483647));
  try {
    // The LL suffix keeps the value from overflowing int before it is passed.
    CheckEntryExtent(header, "x", 2147483648LL);
    FAIL() << "no exception";
  } catch (const ECorruptArchive& e) {
    EXPECT_EQ(e.Message(), "Corrupt archive: entry \"x\" lies beyond offset 2147483647");
  }
}

}  // namespace
}  // namespace brontel
