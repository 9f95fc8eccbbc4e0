/*
 * Checks, before an archive is read, that a buffer holds exactly a whole archive, and throws an
 * Exception with a message naming where it falls short. It checks the signature in the archive
 * header, then walks each entry (file header, name, body) until the bytes run out, and at the end
 * compares the sum of the entries' original sizes with the total the header announces. The archive
 * type and the method ID are left unchecked.
 */
#include "tools/vorn/whole_archive.h"

#include "archive/archive_format.h"
#include "archive/entry_checks.h"
#include "base/exception.h"
#include "platform/ansi_code_page.h"

namespace brontel::vorn {

namespace {

// An entry as a message names it.
std::string Called(const std::string& name) {
  return name.empty() ? "the entry without a name" : name;
}

}  // namespace

void CheckWholeArchive(std::span<const unsigned char> bytes, const std::string& label) {
  // Offsets are signed 64-bit and every bound is tested as "size - at < length", which keeps the
  // sums from overflowing when a header holds a huge length.
  const auto size = static_cast<std::int64_t>(bytes.size());
  const auto fail = [&label](const std::string& what) { throw Exception(label + ": " + what); };
  if (size == 0) fail("not an archive: the file is empty");
  if (size < TArchiveHeader::kSize) {
    fail("not an archive: its " + std::to_string(size) + " bytes are fewer than the " +
         std::to_string(TArchiveHeader::kSize) + " of an archive header");
  }
  const TArchiveHeader archive = DecodeArchiveHeader(bytes.first<TArchiveHeader::kSize>());
  if (archive.Signature != kArchiveSignature) {
    fail("not an archive: it does not begin with the archive signature");
  }

  std::int64_t at = TArchiveHeader::kSize;
  std::int64_t expanded = 0;
  std::string previous;  // the last whole entry's name
  bool any = false;
  // The walk stops only when an entry ends exactly at the buffer's end; stray bytes shorter than a
  // file header are reported as a cut header.
  while (at < size) {
    const std::string which = any ? "the entry after " + Called(previous) : "the first entry";
    if (size - at < TFileHeader::kSize) fail("the archive ends inside the header of " + which);
    const TFileHeader header =
        DecodeFileHeader(bytes.subspan(static_cast<std::size_t>(at)).first<TFileHeader::kSize>());
    if (header.NameLength < 0) {
      fail("the header of " + which + " is damaged: its name length is " +
           std::to_string(header.NameLength));
    }
    const std::int64_t name_at = at + TFileHeader::kSize;
    if (size - name_at < header.NameLength) {
      fail("the archive ends inside the name of " + which);
    }
    const auto stored = bytes.subspan(static_cast<std::size_t>(name_at),
                                      static_cast<std::size_t>(header.NameLength));
    const std::string name = platform::AnsiToUtf8(
        std::string(reinterpret_cast<const char*>(stored.data()), stored.size()));
    // The entry checks run before the body test, which a negative compressed size would pass, so
    // such a size is reported in their own words.
    CheckEntryExtent(header, name, at);
    const std::int64_t body_at = name_at + header.NameLength;
    if (size - body_at < header.CompressedSize) {
      fail("the archive ends inside " + Called(name) + ", after " + std::to_string(size - body_at) +
           " of its " + std::to_string(header.CompressedSize) + " bytes");
    }
    expanded += header.OriginalSize;
    previous = name;
    any = true;
    at = body_at + header.CompressedSize;
  }
  // Only a shortfall is refused: entries holding more than the announced total pass. For example,
  // a three-entry archive cut after its 10-byte first entry holds 10 of the 50 bytes announced.
  if (expanded < archive.TotalSize) {
    fail("the archive ends after " + (any ? Called(previous) : std::string("its header")) +
         ": its entries hold " + std::to_string(expanded) + " of the " +
         std::to_string(archive.TotalSize) + " bytes its header announces");
  }
}

}  // namespace brontel::vorn
