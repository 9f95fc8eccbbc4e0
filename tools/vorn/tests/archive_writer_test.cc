/*
 * Tests WriteArchive by decoding its output with the format's decoders and expanding it through
 * the component. TwoFiles gives a three-byte text file with a set date and a 5000-byte file in a
 * subfolder that is marked as not writable. The tests check the header fields, the effect of
 * positive and negative keys, and that each method round-trips.
 */
#include "tools/vorn/archive_writer.h"

#include <gtest/gtest.h>

#include "archive/archive_format.h"
#include "archive/vondral.h"
#include "base/memory_stream.h"
#include "platform/testing/memory_file_system.h"

namespace brontel::vorn {
namespace {

std::vector<unsigned char> Text(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<SourceFile> TwoFiles() {
  std::vector<SourceFile> files(2);
  files[0].name = "readme.txt";
  files[0].content = Text("abc");  // sums to 294
  files[0].dos_date_time = 0x2347900D;
  files[1].name = "sub\\data.bin";
  files[1].content = std::vector<unsigned char>(5000, 0x41);
  // 0x21 adds the attribute for a file the owner may not write to the 0x20 default.
  files[1].attributes = 0x21;
  return files;
}

TEST(ArchiveWriterTest, WritesTheHeadersOfAStoredArchive) {
  const auto bytes = WriteArchive(TwoFiles(), 0, 0);
  // A 21-byte archive header, then for each entry a 25-byte header, the name and the stored body:
  // 10 + 3 for readme.txt and 12 + 5000 for sub\data.bin.
  ASSERT_EQ(bytes.size(), 21u + 25 + 10 + 3 + 25 + 12 + 5000);
  const TArchiveHeader archive =
      DecodeArchiveHeader(std::span<const unsigned char, 21>(bytes.data(), 21));
  EXPECT_EQ(archive.Signature, kArchiveSignature);
  EXPECT_EQ(CompressIdText(archive), "NON");
  // 5003 is 3 + 5000, the sizes of the two bodies.
  EXPECT_EQ(archive.TotalSize, 5003);
  EXPECT_EQ(archive.ArchiveType, 1);
  EXPECT_EQ(archive.Reserved, 0);
  EXPECT_EQ(archive.Locked, 0);
  const TFileHeader first =
      DecodeFileHeader(std::span<const unsigned char, 25>(bytes.data() + 21, 25));
  EXPECT_EQ(first.NameLength, 10);
  EXPECT_EQ(first.FileDate, 0x2347900Du);
  EXPECT_EQ(first.Attributes, 0x20);
  EXPECT_EQ(first.OriginalSize, 3);
  EXPECT_EQ(first.CompressedSize, 3);
  EXPECT_EQ(first.Method, 0);
  EXPECT_EQ(first.Checksum, 294u);
  EXPECT_EQ(first.Locked, 0);
  // The name follows the entry header at offset 21 + 25 = 46 and runs ten bytes.
  EXPECT_EQ(std::string(bytes.begin() + 46, bytes.begin() + 56), "readme.txt");
}

TEST(ArchiveWriterTest, APositiveKeyLocksEveryEntryAndTheArchive) {
  const auto bytes = WriteArchive(TwoFiles(), 0, 1000);
  EXPECT_EQ(DecodeArchiveHeader(std::span<const unsigned char, 21>(bytes.data(), 21)).Locked, 1);
  const TFileHeader first =
      DecodeFileHeader(std::span<const unsigned char, 25>(bytes.data() + 21, 25));
  EXPECT_EQ(first.Locked, 1);
  // 1294 is the unkeyed checksum 294 plus the key 1000.
  EXPECT_EQ(first.Checksum, 1294u);

  // A negative key locks nothing; only keys above zero do.
  const auto negative = WriteArchive(TwoFiles(), 0, -5);
  EXPECT_EQ(DecodeFileHeader(std::span<const unsigned char, 25>(negative.data() + 21, 25)).Locked,
            0);
}

TEST(ArchiveWriterTest, EveryMethodExpandsBackThroughTheComponent) {
  for (int method = 0; method <= 2; ++method) {
    SCOPED_TRACE(method);
    const auto files = TwoFiles();
    // Key 77 locks the entries, so the component is given the same key to expand them.
    const auto bytes = WriteArchive(files, method, 77);
    MemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    platform::testing::MemoryFileSystem memory;
    TVondral vondral(&memory);
    vondral.Key = 77;
    TStringList entries;
    vondral.ScanCompressedStream(stream, entries);
    ASSERT_EQ(entries.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      const auto& info = dynamic_cast<const TVondralFileInfo&>(*entries.Objects(i));
      EXPECT_EQ(info.Method, method);
      // The body starts after the 25-byte header and the name; these names are ASCII, so their
      // UTF-8 length equals the stored length.
      stream.SetPosition(info.HeaderPosition + 25 + static_cast<int>(files[i].name.size()));
      BufferStream out;
      vondral.ExpandEntry(out, stream, info.CompressedSize, info.OriginalSize, info.Checksum,
                          info.Method, MethodId(method), info.Locked);
      EXPECT_EQ(out.Bytes(), files[i].content);
    }
  }
}

TEST(ArchiveWriterTest, MethodIds) {
  EXPECT_STREQ(MethodId(0), "NON");
  EXPECT_STREQ(MethodId(1), "RLE");
  EXPECT_STREQ(MethodId(2), "LZH");
}

}  // namespace
}  // namespace brontel::vorn
