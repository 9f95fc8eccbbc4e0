/*
 * Expands every entry of the program's payload archive into memory, in archive order, checking
 * each entry's extent and name before its body is expanded.
 */
#include "setup/core/payload_contents.h"

#include <memory>

#include "archive/entry_checks.h"
#include "archive/vondral.h"
#include "base/memory_stream.h"

namespace brontel {

std::vector<PayloadEntry> ReadPayload(platform::FileSystem& file_system) {
  TVondral archive(&file_system);
  const std::unique_ptr<Stream> stream = TVondral::OpenResourceStream("data", "");
  TArchiveHeader archive_header;
  std::string compress_id;
  archive.ReadArchiveHeader(*stream, archive_header, compress_id);

  // The walk of an expansion: the archive's total ends it, each body is checked before use.
  std::vector<PayloadEntry> entries;
  std::int64_t done = 0;
  TFileHeader header;
  std::string name;
  while (TVondral::ReadFileHeader(*stream, header, name)) {
    // Headers past the point where the expanded sizes reach the archive's TotalSize are not taken
    // as entries.
    if (done >= archive_header.TotalSize) break;
    const std::int64_t body_start = stream->Position();
    // The header's offset is the body's start less the fixed header size and the name's length.
    CheckEntryExtent(header, name, body_start - TFileHeader::kSize - header.NameLength);
    CheckEntryName(name);
    done += header.OriginalSize;
    BufferStream body;
    archive.ExpandEntry(body, *stream, header.CompressedSize, header.OriginalSize, header.Checksum,
                        header.Method, compress_id, header.Locked > 0);
    // Seeks to the body's end by its compressed size, whatever position ExpandEntry left the
    // stream at.
    stream->SetPosition(body_start + header.CompressedSize);
    entries.push_back({name, std::string(body.Bytes().begin(), body.Bytes().end())});
  }
  return entries;
}

}  // namespace brontel
