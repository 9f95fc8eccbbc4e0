// Expanding entries below a target folder: selection, the check hook, the stop rule, keys,
// checksums, file errors and what stays on disk after each failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive_exceptions.h"
#include "archive/testing/archive_builder.h"
#include "archive/tests/component_fixture.h"
#include "base/exception.h"
#include "base/memory_stream.h"

namespace brontel {
namespace {

using fixtures::ArchiveBuilder;
using fixtures::Bytes;
using fixtures::ToBytes;

// Method number handled by the OnExpand hook. Tests that bind no decoder use it too, and then
// nothing is produced.
constexpr std::uint8_t kCustom = 3;

// A method-3 decoder that copies the body and reports its sum plus `error`.
TExpandEvent CopyingDecoder(std::int32_t error = 0, int* calls = nullptr) {
  // Captures error and calls by value; calls is a pointer, so the caller's counter must outlive
  // the returned decoder. The destination size is ignored.
  return [=](Stream& dest, Stream& source, std::int32_t size, std::int32_t, const std::string&,
             std::int32_t& checksum) {
    if (calls != nullptr) ++*calls;
    Bytes body(static_cast<std::size_t>(size));
    // Reads exactly size bytes, so the source is left just past the body.
    source.ReadBuffer(body.data(), size);
    dest.WriteBuffer(body.data(), size);
    // error skews the reported sum: error 1 makes it one above the true sum, so a header holding
    // the true sum fails.
    checksum = static_cast<std::int32_t>(ArchiveChecksum(body)) + error;
  };
}

// Every test here expands below C:\Dest and may create folders.
class ExpandTest : public ComponentFixture {
 protected:
  ExpandTest() {
    MakeFolder("C:\\Dest");
    vondral_.SetTargetPath("C:\\Dest");
    vondral_.MakeDirectories = true;
  }

  // Expand replaces the list with the target paths it wrote, and those paths are returned.
  std::vector<std::string> ExpandSelected(const Bytes& archive,
                                          const std::vector<std::string>& names) {
    TStringList list;
    for (const auto& name : names) list.Add(name);
    Expand(archive, &list);
    return list.Lines();
  }
};

// A trailing backslash is added only when missing; "" stays empty, "C:" becomes "C:\\", and "\\"
// is left alone.
TEST(SetTargetPathTest, AppendsOneBackslashToANonEmptyPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Dest", "C:\\Dest\\"},
      {"C:\\Dest\\", "C:\\Dest\\"},
      {"", ""},
      {"C:", "C:\\"},
      {"\\", "\\"},
      {"rel", "rel\\"},
  };
  // A TVondral of its own on an in-memory file system, since no fixture is needed.
  platform::testing::MemoryFileSystem files;
  TVondral vondral(&files);
  for (const auto& [value, expected] : cases) {
    vondral.SetTargetPath(value);
    EXPECT_EQ(vondral.TargetPath(), expected) << value;
  }
}

TEST(NameInListTest, MatchesWholeNamesWithAsciiLettersInEitherCase) {
  const TStringList list = {"README.TXT", "sub\\Data.ini", "\xE4.txt"};
  EXPECT_TRUE(TVondral::NameInList(list, "readme.txt"));
  EXPECT_TRUE(TVondral::NameInList(list, "ReadMe.Txt"));
  EXPECT_TRUE(TVondral::NameInList(list, "SUB\\DATA.INI"));
  EXPECT_FALSE(TVondral::NameInList(list, "data.ini"));      // the folder part must match
  EXPECT_FALSE(TVondral::NameInList(list, "sub/data.ini"));  // separators are not letters
  EXPECT_FALSE(TVondral::NameInList(list, "readme.txt "));   // length counts
  EXPECT_FALSE(TVondral::NameInList(list, "\xC4.txt"));      // only a-z fold
  EXPECT_TRUE(TVondral::NameInList(list, "\xE4.TXT"));
  // An empty list never matches, even for the empty name; a list holding "" does match it.
  EXPECT_FALSE(TVondral::NameInList(TStringList{}, ""));
  EXPECT_TRUE(TVondral::NameInList(TStringList{""}, ""));
}

TEST_F(ExpandTest, WithoutAListEveryEntryIsWrittenWithItsFolders) {
  // The empty file comes first: once the sizes passed reach TotalSize the walk ends, so an empty
  // last entry would never be reached.
  const Bytes archive = ArchiveBuilder()
                            .Stored("empty.txt", "")
                            .Stored("readme.txt", "hello")
                            .Stored("sub\\deep\\b.txt", "bb")
                            .Build();
  // With no list, every entry is written, and MakeDirectories lets sub\deep be created on the way.
  Expand(archive);
  EXPECT_EQ(ReadFile("C:\\Dest\\readme.txt"), "hello");
  EXPECT_EQ(ReadFile("C:\\Dest\\sub\\deep\\b.txt"), "bb");
  EXPECT_TRUE(FileExists("C:\\Dest\\empty.txt"));
  EXPECT_EQ(ReadFile("C:\\Dest\\empty.txt"), "");
}

TEST_F(ExpandTest, TheListSelectsNamesAndIsReplacedByTheTargetPathsWritten) {
  const Bytes archive = ArchiveBuilder()
                            .Stored("readme.txt", "top")
                            .Stored("sub\\readme.txt", "sub")
                            .Stored("Other.TXT", "other")
                            .Build();
  struct Case {
    std::vector<std::string> list;
    std::vector<std::string> written;
  };
  // Written paths follow archive order, not list order: "other.txt" is listed first but comes
  // after sub\readme.txt. A path keeps the archive's spelling (Other.TXT), and a prefix such as
  // "readme.tx" selects nothing.
  const Case cases[] = {
      {{"README.TXT"}, {"C:\\Dest\\readme.txt"}},
      {{"sub\\readme.txt"}, {"C:\\Dest\\sub\\readme.txt"}},
      {{"other.txt", "SUB\\README.TXT"}, {"C:\\Dest\\sub\\readme.txt", "C:\\Dest\\Other.TXT"}},
      {{"readme.tx"}, {}},
      {{}, {}},
  };
  const char* const targets[] = {"C:\\Dest\\readme.txt", "C:\\Dest\\sub\\readme.txt",
                                 "C:\\Dest\\Other.TXT"};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    // Removed first, so the existence checks reflect only this case.
    for (const char* path : targets) FileSystem().RemoveFile(path);  // left by the case before
    EXPECT_EQ(ExpandSelected(archive, c.list), c.written);
    for (const char* path : targets) {
      const bool listed = std::find(c.written.begin(), c.written.end(), path) != c.written.end();
      EXPECT_EQ(FileExists(path), listed) << path;
    }
  }
}

TEST_F(ExpandTest, AnEmptyListStillValidatesTheHeaderAndWalksTheEntries) {
  // A changed signature byte still raises EInvalidHeader when the list selects nothing.
  const Bytes bad = ArchiveBuilder().SetSignatureByte(0, 'W').Stored("a.txt", "a").Build();
  TStringList empty;
  EXPECT_THROW(Expand(bad, &empty), EInvalidHeader);

  TFileHeader negative;
  negative.OriginalSize = 1;
  negative.CompressedSize = -1;
  // The header after a.txt is bad. The empty list still walks every header, so the corrupt size is
  // found.
  const Bytes corrupt = ArchiveBuilder().Stored("a.txt", "a").Raw(negative, "b", {}).Build();
  EXPECT_THROW(Expand(corrupt, &empty), ECorruptArchive);
  // a.txt is not selected by the empty list, so nothing was written before the throw.
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt"));
}

TEST_F(ExpandTest, DuplicateNamesAreBothWrittenAndListedTwice) {
  // Both entries match "A.TXT" case-insensitively; the second overwrites the first, and its path
  // is listed again.
  const Bytes archive = ArchiveBuilder().Stored("a.txt", "first").Stored("a.txt", "second").Build();
  EXPECT_EQ(ExpandSelected(archive, {"A.TXT"}),
            (std::vector<std::string>{"C:\\Dest\\a.txt", "C:\\Dest\\a.txt"}));
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "second");
}

TEST_F(ExpandTest, AFailureKeepsTheListAndTheFilesWrittenBefore) {
  TFileHeader bad;
  // Checksum 5 against the zero sum of an empty output gives EBadChecksum on the second entry.
  bad.Method = kCustom;  // no decoder bound: nothing is produced, so checksum 5 cannot match
  bad.Checksum = 5;
  const Bytes archive =
      ArchiveBuilder().Stored("a.txt", "a").Raw(bad, "b.txt", {}).Stored("c.txt", "c").Build();
  TStringList list = {"a.txt", "b.txt", "c.txt"};
  EXPECT_THROW(Expand(archive, &list), EBadChecksum);
  // The failed call leaves the list as given, names and not paths.
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_TRUE(FileExists("C:\\Dest\\a.txt"));
  EXPECT_FALSE(FileExists("C:\\Dest\\b.txt"));  // the failed file leaves nothing
  // No temporary file under the partial name is left either.
  EXPECT_FALSE(FileExists("C:\\Dest\\b.txt.~partial"));
  // The entry after the failure is never reached.
  EXPECT_FALSE(FileExists("C:\\Dest\\c.txt"));
}

TEST_F(ExpandTest, CheckHookSeesEachTargetAndAStarStopsTheWalk) {
  ArchiveBuilder builder;
  for (int i = 1; i <= 5; ++i) builder.Stored(std::to_string(i) + ".txt", "x");
  std::vector<std::string> seen;
  vondral_.OnCheckFile = [&](std::string& path, TVProcessMode mode) {
    EXPECT_EQ(mode, TVProcessMode::pmExpand);
    // pmExpand has the numeric value 1.
    EXPECT_EQ(static_cast<int>(mode), 1);
    seen.push_back(path);
    // On the third call the path becomes "*". That entry is neither written nor listed, and no
    // later entry is reached.
    if (seen.size() == 3) path = "*";
  };
  TStringList list = {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"};
  Expand(builder.Build(), &list);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"C:\\Dest\\1.txt", "C:\\Dest\\2.txt", "C:\\Dest\\3.txt"}));
  // Only the two entries before the star are listed.
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"C:\\Dest\\1.txt", "C:\\Dest\\2.txt"}));
  for (const char* absent : {"C:\\Dest\\3.txt", "C:\\Dest\\4.txt", "C:\\Dest\\5.txt"}) {
    EXPECT_FALSE(FileExists(absent)) << absent;
  }
}

TEST_F(ExpandTest, CheckHookMayRewriteOrEmptyThePath) {
  MakeFolder("C:\\Elsewhere");
  vondral_.OnCheckFile = [](std::string& path, TVProcessMode) {
    // An emptied path skips the entry: no file is written and nothing is listed.
    if (path == "C:\\Dest\\skip.txt") path.clear();
    // A rewritten path is where the file goes and is what the list records.
    if (path == "C:\\Dest\\move.txt") path = "C:\\Elsewhere\\moved.txt";
  };
  const Bytes archive = ArchiveBuilder()
                            .Stored("skip.txt", "s")
                            .Stored("move.txt", "m")
                            .Stored("keep.txt", "k")
                            .Build();
  TStringList list = {"skip.txt", "move.txt", "keep.txt"};
  Expand(archive, &list);
  EXPECT_EQ(list.Lines(),
            (std::vector<std::string>{"C:\\Elsewhere\\moved.txt", "C:\\Dest\\keep.txt"}));
  EXPECT_FALSE(FileExists("C:\\Dest\\skip.txt"));
  EXPECT_FALSE(FileExists("C:\\Dest\\move.txt"));
  EXPECT_EQ(ReadFile("C:\\Elsewhere\\moved.txt"), "m");
}

TEST_F(ExpandTest, TheWalkStopsOncePassedSizesReachTotalSize) {
  // Three 5-byte entries, but the header claims only 10 bytes in all.
  const Bytes archive = ArchiveBuilder()
                            .SetTotalSize(10)
                            .Stored("a.txt", "aaaaa")
                            .Stored("b.txt", "bbbbb")
                            .Stored("c.txt", "ccccc")
                            .Build();
  // Entries passed over by the selection count towards the total...
  EXPECT_EQ(ExpandSelected(archive, {"c.txt"}), std::vector<std::string>{});
  // ...entries the check hook empties do not.
  vondral_.OnCheckFile = [](std::string& path, TVProcessMode) {
    // Drops a.txt by emptying its path.
    if (path.ends_with("a.txt")) path.clear();
  };
  // TotalSize 10. In the first call a and b are passed over (5 + 5 = 10), so c is never reached.
  // Here a is emptied and does not count; b is written (5) and c is written (10).
  EXPECT_EQ(ExpandSelected(archive, {"a.txt", "b.txt", "c.txt"}),
            (std::vector<std::string>{"C:\\Dest\\b.txt", "C:\\Dest\\c.txt"}));
}

TEST_F(ExpandTest, TotalSizeZeroExpandsNothing) {
  // With TotalSize 0 the walk ends before the first entry.
  const Bytes archive =
      ArchiveBuilder().SetTotalSize(0).Stored("a.txt", "a").Stored("b.txt", "b").Build();
  TStringList list = {"a.txt", "b.txt"};
  Expand(archive, &list);
  // The list is replaced by the empty set of written paths.
  EXPECT_EQ(list.Count(), 0);
  Expand(archive);
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt"));
  EXPECT_FALSE(FileExists("C:\\Dest\\b.txt"));
}

TEST_F(ExpandTest, OneStreamServesAListingAndSeveralExpansions) {
  const Bytes archive = ArchiveBuilder()
                            .Stored("a.txt", "alpha")
                            .Stored("b.txt", "beta")
                            .Stored("c.txt", "gamma")
                            .Build();
  MemoryStream stream(archive.data(), static_cast<std::int64_t>(archive.size()));
  TStringList names;
  // Names come back in archive order, without the target path.
  vondral_.ScanCompressedStream(stream, names);
  ASSERT_EQ(names.Count(), 3);
  // Expanding in reverse order on one stream shows each call works wherever the call before left
  // the stream.
  for (int i = names.Count() - 1; i >= 0; --i) {
    TStringList one = {names.Strings(i)};
    vondral_.ExpandFilesFromStream(stream, &one);
    EXPECT_EQ(one.Lines(), std::vector<std::string>{"C:\\Dest\\" + names.Strings(i)});
  }
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "alpha");
  EXPECT_EQ(ReadFile("C:\\Dest\\c.txt"), "gamma");
}

TEST_F(ExpandTest, TheFileGetsItsStoredDateAndAttributes) {
  const Bytes archive = ArchiveBuilder().Stored("dated.txt", "d").Build();
  Expand(archive);
  // The DOS date-time the file was given, field by field: 4 July 1999, 13:45:30.
  const auto dos = FileSystem().DosDateTime("C:\\Dest\\dated.txt");
  ASSERT_TRUE(dos);
  // DOS packing: years since 1980 in bits 25–31, month in 21–24, day in 16–20, hour in 11–15,
  // minute in 5–10 and seconds halved in 0–4.
  EXPECT_EQ((*dos >> 25) + 1980, 1999u);
  EXPECT_EQ(*dos >> 21 & 0xF, 7u);
  EXPECT_EQ(*dos >> 16 & 0x1F, 4u);
  EXPECT_EQ(*dos >> 11 & 0x1F, 13u);
  EXPECT_EQ(*dos >> 5 & 0x3F, 45u);
  EXPECT_EQ((*dos & 0x1F) * 2, 30u);

  TFileHeader read_only;
  // 0x21 is the DOS archive bit plus the read-only bit.
  read_only.Attributes = 0x21;
  read_only.OriginalSize = 1;
  read_only.CompressedSize = 1;
  const Bytes second = ArchiveBuilder().Raw(read_only, "ro.txt", {'r'}).Build();
  Expand(second);
  const auto attributes = FileSystem().GetAttributes("C:\\Dest\\ro.txt");
  ASSERT_TRUE(attributes);
  EXPECT_NE(*attributes & platform::kAttrReadOnly, 0u);
}

// Changed on purpose: a body with a bad checksum used to leave its partly written file at the
// target. It is now written under a partial name and removed; the old file stays as it was.
TEST_F(ExpandTest, ABadChecksumLeavesTheOldFileAndNoPartOfTheNewOne) {
  // The decoder reports one above the true sum, so this entry must fail.
  vondral_.OnExpand = CopyingDecoder(/*error=*/1);
  const Bytes content = ToBytes("partly written");
  TFileHeader header;
  header.FileDate = ArchiveBuilder::kSomeDate;
  header.Attributes = 0x21;
  header.OriginalSize = static_cast<std::int32_t>(content.size());
  header.CompressedSize = static_cast<std::int32_t>(content.size());
  header.Method = kCustom;
  // The stored sum is the true one, so the mismatch comes only from the decoder's error.
  header.Checksum = ArchiveChecksum(content);
  const Bytes archive = ArchiveBuilder("CUS").Raw(header, "bad.txt", content).Build();
  // This file must survive the failed expansion untouched.
  WriteFile("C:\\Dest\\bad.txt", "the old file");
  try {
    Expand(archive);
    FAIL() << "no exception";
  } catch (const EBadChecksum& e) {
    EXPECT_EQ(e.Message(), "Bad checksum during expansion -- data may be invalid");
  }
  EXPECT_EQ(ReadFile("C:\\Dest\\bad.txt"), "the old file");
  // The failed entry's 0x21 attributes were not applied to the old file.
  EXPECT_EQ(FileSystem().GetAttributes("C:\\Dest\\bad.txt"), 0u);
  EXPECT_FALSE(FileExists("C:\\Dest\\bad.txt.~partial"));
}

// A body cut short whose checksum was forged to match what its bits still decode to fails all
// the same: the decoder ran out of bits before the declared size.
TEST_F(ExpandTest, ATruncatedLzhBodyFailsEvenWithAMatchingChecksum) {
  // Symbol 116 (0x74) has the 8-bit code 00000000: one zero byte decodes to "t", and the
  // next code of zeros already ends past the slack.
  TFileHeader header;
  header.Method = 2;
  // Half a billion bytes are declared but there is only one body byte. The stored sum 0x74 equals
  // the sum of the single "t" that byte decodes to, so only the early end of bits can cause the
  // failure.
  header.OriginalSize = 500000000;
  header.CompressedSize = 1;
  header.Checksum = 0x74;
  const Bytes archive = ArchiveBuilder("LZH").Raw(header, "huge.bin", {0x00}).Build();
  EXPECT_THROW(Expand(archive), EBadChecksum);
  EXPECT_FALSE(FileExists("C:\\Dest\\huge.bin"));
  EXPECT_FALSE(FileExists("C:\\Dest\\huge.bin.~partial"));
}

TEST_F(ExpandTest, UnknownOrUnboundMethodsProduceNothingAndFailOnlyOnANonZeroChecksum) {
  // Method 3 has no OnExpand bound in this test; 4 and 255 are not handled either.
  for (const std::uint8_t method : {kCustom, std::uint8_t{4}, std::uint8_t{255}}) {
    SCOPED_TRACE(int{method});
    TFileHeader header;
    header.Method = method;
    header.OriginalSize = 3;
    header.CompressedSize = 3;
    // Nothing is produced, so the sum is 0 and matches. The entry becomes an empty file, and the
    // walk skips its 3 body bytes to reach "z".
    header.Checksum = 0;
    const Bytes good = ArchiveBuilder().Raw(header, "n.txt", {1, 2, 3}).Stored("z", "z").Build();
    TStringList list = {"n.txt", "z"};
    Expand(good, &list);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"C:\\Dest\\n.txt", "C:\\Dest\\z"}));
    EXPECT_EQ(ReadFile("C:\\Dest\\n.txt"), "");

    // 6 is 1 + 2 + 3, the sum of the raw body. The output is still empty, so its sum 0 does not
    // match.
    header.Checksum = 6;
    const Bytes bad = ArchiveBuilder().Raw(header, "m.txt", {1, 2, 3}).Build();
    EXPECT_THROW(Expand(bad), EBadChecksum);
    EXPECT_FALSE(FileExists("C:\\Dest\\m.txt"));
  }
}

TEST_F(ExpandTest, TheCustomDecoderGetsTheBodyAndTheArchiveId) {
  std::vector<std::string> ids;
  vondral_.OnExpand = [&](Stream& dest, Stream& source, std::int32_t size, std::int32_t dest_size,
                          const std::string& id, std::int32_t& checksum) {
    // Collects the id each call receives, to show it is the archive's own.
    ids.push_back(id);
    EXPECT_EQ(size, 4);
    // dest_size is the original size, taken from Coded's 8-byte expanded content.
    EXPECT_EQ(dest_size, 8);
    Bytes body(4);
    source.ReadBuffer(body.data(), 4);
    Bytes twice = body;
    twice.insert(twice.end(), body.begin(), body.end());
    dest.WriteBuffer(twice.data(), 8);
    // The sum is over the 8 bytes produced, so it matches the header Coded wrote.
    checksum = static_cast<std::int32_t>(ArchiveChecksum(twice));
  };
  // Recognizes only the id "DUP"; the decoder above must then receive that same id.
  vondral_.OnRecognize = [](const std::string& id, bool& recognized) { recognized = id == "DUP"; };
  const Bytes archive = ArchiveBuilder("DUP")
                            .Coded("two.txt", kCustom, ToBytes("abcd"), ToBytes("abcdabcd"))
                            .Stored("after.txt", "next")
                            .Build();
  Expand(archive);
  EXPECT_EQ(ids, std::vector<std::string>{"DUP"});
  EXPECT_EQ(ReadFile("C:\\Dest\\two.txt"), "abcdabcd");
  // The stored entry after the coded one is read from the right place.
  EXPECT_EQ(ReadFile("C:\\Dest\\after.txt"), "next");
}

TEST_F(ExpandTest, ADecoderThatStopsShortOfItsBodyDoesNotDerailTheWalk) {
  vondral_.OnExpand = [](Stream&, Stream& source, std::int32_t, std::int32_t, const std::string&,
                         std::int32_t& checksum) {
    char first;
    source.ReadBuffer(&first, 1);  // reads one byte of four
    // With checksum 0 and nothing written, the entry itself does not fail.
    checksum = 0;
  };
  TFileHeader header;
  header.Method = kCustom;
  header.CompressedSize = 4;
  const Bytes archive =
      ArchiveBuilder("CUS").Raw(header, "short.txt", {9, 9, 9, 9}).Stored("b.txt", "b").Build();
  // b.txt is still found although three body bytes were left unread, so the walk does not rely on
  // the decoder's read position.
  Expand(archive);
  EXPECT_EQ(ReadFile("C:\\Dest\\b.txt"), "b");
}

// Changed on purpose: the refused entry used to delete the file it would have replaced.
TEST_F(ExpandTest, ALockedEntryWithoutKeyIsRefusedAndLeavesTheOldFile) {
  int calls = 0;
  vondral_.OnExpand = CopyingDecoder(0, &calls);
  WriteFile("C:\\Dest\\locked.txt", "an older file");
  const Bytes content = ToBytes("secret");
  const Bytes archive =
      ArchiveBuilder("CUS").Coded("locked.txt", kCustom, content, content, true, 7).Build();
  try {
    Expand(archive);
    FAIL() << "no exception";
  } catch (const EInvalidKey& e) {
    EXPECT_EQ(e.Message(), "File locked -- valid key required");
  }
  // The refusal comes before decoding: the decoder was never called.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ReadFile("C:\\Dest\\locked.txt"), "an older file");
  EXPECT_FALSE(FileExists("C:\\Dest\\locked.txt.~partial"));
}

TEST_F(ExpandTest, LockedEntriesExpandWithAMatchingKeyOrAPlainSum) {
  vondral_.OnExpand = CopyingDecoder();
  const Bytes content = ToBytes("abc");  // sums to 294
  struct Case {
    std::int32_t key;
    std::uint32_t stored;
    bool good;
  };
  // "abc" sums to 294. A stored sum is accepted when it equals 294 plus the key, wrapping at 32
  // bits, or the plain 294. Key -1 gives 293, and key -300 gives -6, which is 0xFFFFFFFA. Stored
  // 302 with key 7 and stored 0 with key 1 match neither.
  const Case cases[] = {
      {7, 294 + 7, true},
      {7, 294, true},
      {123, 294, true},
      {7, 294 + 8, false},
      {-1, 293, true},           // 294 + 0xFFFFFFFF wraps to 293
      {-300, 0xFFFFFFFA, true},  // 294 - 300 wraps below zero
      {1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key << " stored " << c.stored);
    // Key is set on the shared vondral before each case.
    vondral_.Key = c.key;
    TFileHeader header;
    header.Method = kCustom;
    header.OriginalSize = 3;
    header.CompressedSize = 3;
    header.Checksum = c.stored;
    header.Locked = 1;
    const Bytes archive = ArchiveBuilder("CUS").Raw(header, "k.txt", content).Build();
    if (c.good) {
      EXPECT_NO_THROW(Expand(archive));
      EXPECT_EQ(ReadFile("C:\\Dest\\k.txt"), "abc");
    } else {
      // A refused key must leave this old file as it was.
      WriteFile("C:\\Dest\\k.txt", "old");
      EXPECT_THROW(Expand(archive), EInvalidKey);
      EXPECT_EQ(ReadFile("C:\\Dest\\k.txt"), "old");
    }
  }
}

TEST_F(ExpandTest, AStoredLockedEntryIsNeverVerified) {
  vondral_.Key = 9;
  TFileHeader header;
  header.OriginalSize = 2;
  header.CompressedSize = 2;
  // 12345 matches no sum of "ok", yet the entry is written, because a stored body is not verified.
  header.Checksum = 12345;
  header.Locked = 1;
  Expand(ArchiveBuilder().Raw(header, "s.txt", ToBytes("ok")).Build());
  EXPECT_EQ(ReadFile("C:\\Dest\\s.txt"), "ok");
}

TEST_F(ExpandTest, AShortStoredBodyFailsWithAReadError) {
  TFileHeader header;
  header.OriginalSize = 10;
  header.CompressedSize = 10;
  // Ten bytes are declared but only five follow. The short read raises EReadError and leaves no
  // file.
  const Bytes archive = ArchiveBuilder().Raw(header, "cut.txt", ToBytes("only5")).Build();
  try {
    Expand(archive);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_FALSE(FileExists("C:\\Dest\\cut.txt"));
  EXPECT_FALSE(FileExists("C:\\Dest\\cut.txt.~partial"));
}

TEST_F(ExpandTest, AFileThatCannotBeCreatedIsPassedOverOrRaised) {
  MakeFolder("C:\\Dest\\taken.txt");  // a folder where the file should go
  const Bytes archive = ArchiveBuilder().Stored("taken.txt", "t").Stored("free.txt", "f").Build();
  TStringList list = {"taken.txt", "free.txt"};
  // By default the uncreatable file is passed over and left out of the list, and the walk goes on
  // to free.txt.
  Expand(archive, &list);
  EXPECT_EQ(list.Lines(), std::vector<std::string>{"C:\\Dest\\free.txt"});

  // With this flag on, the same failure raises EFCreateError naming the path.
  vondral_.ExceptionOnFileError = true;
  try {
    Expand(archive);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file C:\\Dest\\taken.txt");
  }
}

TEST_F(ExpandTest, AFolderThatCannotBeMadeRaisesAnIoError) {
  // A file sits where the folder must go. The error carries the system's text, and the file is
  // kept.
  WriteFile("C:\\Dest\\sub", "a file in the way");
  const Bytes archive = ArchiveBuilder().Stored("sub\\inner.txt", "x").Build();
  try {
    Expand(archive);
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Cannot create the folder C:\\Dest\\sub: File exists");
  }
  EXPECT_EQ(ReadFile("C:\\Dest\\sub"), "a file in the way");
}

TEST_F(ExpandTest, WithoutMakeDirectoriesAMissingFolderMeansTheFileCannotBeCreated) {
  // With folder creation off, the missing folder makes the file uncreatable, so it is passed over
  // and not listed.
  vondral_.MakeDirectories = false;
  const Bytes archive = ArchiveBuilder().Stored("missing\\x.txt", "x").Build();
  TStringList list = {"missing\\x.txt"};
  Expand(archive, &list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(FileExists("C:\\Dest\\missing\\x.txt"));
}

TEST_F(ExpandTest, ANameFromTheRootUsesTheCurrentDrive) {
  ASSERT_FALSE(FileSystem().ChangeDirectory("C:\\Dest"));
  // A leading backslash resolves against the current drive (C:), not the target folder.
  const Bytes archive = ArchiveBuilder().Stored("\\rooted.txt", "r").Build();
  TStringList list = {"\\ROOTED.TXT"};
  Expand(archive, &list);
  // The list records the name as stored, without the target path prefix.
  EXPECT_EQ(list.Lines(), std::vector<std::string>{"\\rooted.txt"});
  EXPECT_EQ(ReadFile("C:\\rooted.txt"), "r");
}

TEST_F(ExpandTest, CodedBodiesReportProgressPerChunkAndStoredOnesNone) {
  // Plain bytes other than 0x94 are their own RLE code, so the body is the content itself.
  Bytes content(20000);
  // Every byte is below 91, so none is 0x94.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<unsigned char>(i % 91);
  std::vector<std::int32_t> calls;
  // Collects every progress value reported during the expansion.
  vondral_.OnShowProgress = [&](std::int32_t& percent) { calls.push_back(percent); };
  vondral_.OnExpand = CopyingDecoder();
  const Bytes archive = ArchiveBuilder("RLE")
                            .Stored("stored.bin", content)
                            .Coded("custom.bin", kCustom, content, content)
                            .Coded("coded.bin", 1, content, content)
                            .Build();
  Expand(archive);
  // The stored body reports nothing and the copying decoder never calls the hook, so these three
  // values come from coded.bin alone, ending at 100.
  EXPECT_EQ(calls, (std::vector<std::int32_t>{40, 81, 100}));
  const std::string expected(content.begin(), content.end());
  EXPECT_EQ(ReadFile("C:\\Dest\\coded.bin"), expected);
  EXPECT_EQ(ReadFile("C:\\Dest\\custom.bin"), expected);
}

TEST_F(ExpandTest, AnRleBodyWithTheWrongSumFails) {
  const Bytes content = ToBytes("AAAAAAAAAA");
  TFileHeader header;
  header.Method = 1;
  header.OriginalSize = 10;
  header.CompressedSize = 3;
  header.Checksum = ArchiveChecksum(content);
  // Per the earlier note, 0x94 is the RLE code, and these three body bytes expand to the ten "A"s
  // checked below.
  const Bytes good = ArchiveBuilder("RLE").Raw(header, "r.txt", {'A', 0x94, 10}).Build();
  Expand(good);
  EXPECT_EQ(ReadFile("C:\\Dest\\r.txt"), "AAAAAAAAAA");

  // One above the true sum: the decoded bytes are right but the check fails.
  header.Checksum += 1;
  EXPECT_THROW(Expand(ArchiveBuilder("RLE").Raw(header, "r.txt", {'A', 0x94, 10}).Build()),
               EBadChecksum);
  // The file from the good run is unchanged by the failed one.
  EXPECT_EQ(ReadFile("C:\\Dest\\r.txt"), "AAAAAAAAAA");
}

}  // namespace
}  // namespace brontel
