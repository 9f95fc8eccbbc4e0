// The check vorn makes before it reads a file as an archive: every way a file can fail to be one,
// and every place an archive can be cut, named in the message.
#include "tools/vorn/whole_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "base/exception.h"
#include "tools/vorn/archive_writer.h"

namespace brontel::vorn {
namespace {

using Bytes = std::vector<unsigned char>;

// Stored bodies, so that every offset below is plain arithmetic: the archive header (21), then
// "a.txt" at 21 (25 + 5 + 10 bytes), "empty.txt" at 61 (25 + 9 + 0) and "sub\b.bin" at 95
// (25 + 9 + 40), 169 bytes in all, announcing 50 bytes.
Bytes ThreeEntries() {
  std::vector<SourceFile> files(3);
  files[0].name = "a.txt";
  files[0].content = Bytes(10, 'a');
  files[1].name = "empty.txt";
  files[2].name = "sub\\b.bin";
  files[2].content = Bytes(40, 'b');
  return WriteArchive(files, 0, 0);
}

Bytes Prefix(const Bytes& bytes, std::size_t size) {
  return Bytes(bytes.begin(), bytes.begin() + size);
}

// The message of the check; "" when it passes.
std::string Refusal(const Bytes& bytes) {
  try {
    CheckWholeArchive(bytes, "x.vorn");
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(WholeArchiveTest, AWholeArchivePasses) {
  const Bytes archive = ThreeEntries();
  ASSERT_EQ(archive.size(), 169u);
  EXPECT_EQ(Refusal(archive), "");
  // A header alone that announces nothing is an empty archive.
  std::vector<SourceFile> none;
  EXPECT_EQ(Refusal(WriteArchive(none, 0, 0)), "");
}

TEST(WholeArchiveTest, EveryCutIsRefused) {
  const Bytes archive = ThreeEntries();
  for (std::size_t size = 0; size < archive.size(); ++size) {
    EXPECT_NE(Refusal(Prefix(archive, size)), "") << size << " bytes";
  }
}

TEST(WholeArchiveTest, SaysWhatIsWrong) {
  const Bytes archive = ThreeEntries();
  Bytes stray = archive;
  stray.insert(stray.end(), {1, 2, 3});
  Bytes negative_name = Prefix(archive, 61);
  const Bytes bad_header = {0xFD, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  negative_name.insert(negative_name.end(), bad_header.begin(), bad_header.end());
  Bytes negative_body = archive;
  negative_body[61 + 15] = 0xFF;  // the top byte of CompressedSize of "empty.txt"
  struct Case {
    const char* what;
    Bytes bytes;
    std::string message;
  } const cases[] = {
      {"an empty file", {}, "x.vorn: not an archive: the file is empty"},
      {"a short text", Bytes{'n', 'o', 't', 'e', 's', ' ', 'o', 'n', ' ', 'i', 't', '\n'},
       "x.vorn: not an archive: its 12 bytes are fewer than the 21 of an archive header"},
      {"a longer text", Bytes(60, 'j'),
       "x.vorn: not an archive: it does not begin with the archive signature"},
      {"a header cut", Prefix(archive, 20),
       "x.vorn: not an archive: its 20 bytes are fewer than the 21 of an archive header"},
      {"only the header", Prefix(archive, 21),
       "x.vorn: the archive ends after its header: its entries hold 0 of the 50 bytes its "
       "header announces"},
      {"30 bytes", Prefix(archive, 30),
       "x.vorn: the archive ends inside the header of the first entry"},
      {"inside the first name", Prefix(archive, 21 + 25 + 2),
       "x.vorn: the archive ends inside the name of the first entry"},
      {"inside the first body", Prefix(archive, 21 + 25 + 5 + 3),
       "x.vorn: the archive ends inside a.txt, after 3 of its 10 bytes"},
      {"after the first entry", Prefix(archive, 61),
       "x.vorn: the archive ends after a.txt: its entries hold 10 of the 50 bytes its header "
       "announces"},
      {"inside the second header", Prefix(archive, 61 + 24),
       "x.vorn: the archive ends inside the header of the entry after a.txt"},
      {"inside the last body", Prefix(archive, 95 + 25 + 9 + 39),
       "x.vorn: the archive ends inside sub\\b.bin, after 39 of its 40 bytes"},
      {"stray bytes after the last entry", stray,
       "x.vorn: the archive ends inside the header of the entry after sub\\b.bin"},
      {"a negative name length", negative_name,
       "x.vorn: the header of the entry after a.txt is damaged: its name length is -3"},
      {"a negative body size", negative_body,
       "Corrupt archive: entry \"empty.txt\" has a negative compressed size (-16777216)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(c.bytes), c.message) << c.what;
  }
}

// The archive type and the method ID are the component's to judge, in its own words.
TEST(WholeArchiveTest, LeavesTheTypeAndTheMethodToTheComponent) {
  Bytes archive = ThreeEntries();
  archive[12] = 2;   // ArchiveType
  archive[5] = 'X';  // CompressID
  EXPECT_EQ(Refusal(archive), "");
}

}  // namespace
}  // namespace brontel::vorn
