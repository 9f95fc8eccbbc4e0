/*
 * Builds a whole archive in memory. Each source file becomes a file header, then its name in the
 * ANSI code page, then its body encoded by the chosen method. The archive header is placed in
 * front last, once the total original size is known. Each original size, each encoded body and the
 * total must fit in int32, and each name length in int16; any breach throws Exception and no
 * archive is returned.
 */
#include "tools/vorn/archive_writer.h"

#include <limits>
#include <optional>

#include "archive/archive_format.h"
#include "base/exception.h"
#include "platform/ansi_code_page.h"
#include "tools/vorn/encoders.h"

namespace brontel::vorn {

namespace {

// Sizes are compared as int64 against this bound, so the checks themselves cannot overflow.
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

// Methods 0, 1 and 2 pick an encoder; any other number throws.
std::vector<unsigned char> Encode(int method, std::span<const unsigned char> content) {
  switch (method) {
    case 0:
      return EncodeStored(content);
    case 1:
      return EncodeRle(content);
    case 2:
      return EncodeLzh(content);
  }
  throw Exception("Unknown method number " + std::to_string(method));
}

}  // namespace

// Unlike Encode, an unknown method does not throw here.
const char* MethodId(int method) {
  switch (method) {
    case 0:
      return kMethodIdStored;
    case 1:
      return kMethodIdRle;
    case 2:
      return kMethodIdLzh;
  }
  return "";
}

std::vector<unsigned char> WriteArchive(
    const std::vector<SourceFile>& files, int method, std::int32_t key,
    const std::function<void(const std::string& name)>& on_file) {
  // A zero or negative key leaves the archive unlocked.
  const bool locked = key > 0;
  std::vector<unsigned char> entries;
  std::int64_t total = 0;
  for (const auto& file : files) {
    // A name that cannot be converted stops the whole archive, not just this entry.
    const std::optional<std::string> stored_name = platform::Utf8ToAnsi(file.name);
    if (!stored_name) {
      throw Exception("Cannot store the name " + file.name +
                      ": it holds characters that the archive's code page (Windows-1252) lacks");
    }
    if (stored_name->size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
      throw Exception("Name too long for the archive: " + file.name.substr(0, 60) + "...");
    }
    // For example, two files of 1,073,741,824 bytes each bring the total to 2,147,483,648 on the
    // second, which throws even though each file fits alone.
    total += static_cast<std::int64_t>(file.content.size());
    if (static_cast<std::int64_t>(file.content.size()) > kMaxSize || total > kMaxSize) {
      throw Exception("Too large for the archive: " + file.name);
    }
    // Called only after this file's size checks pass and before it is encoded.
    if (on_file) on_file(file.name);
    const auto body = Encode(method, file.content);
    // Encoding can make data larger, so the encoded body needs its own check.
    if (static_cast<std::int64_t>(body.size()) > kMaxSize) {
      throw Exception("Too large for the archive: " + file.name);
    }

    TFileHeader header;
    header.NameLength = static_cast<std::int16_t>(stored_name->size());
    header.FileDate = file.dos_date_time;
    header.Attributes = file.attributes;
    header.OriginalSize = static_cast<std::int32_t>(file.content.size());
    header.CompressedSize = static_cast<std::int32_t>(body.size());
    header.Method = static_cast<std::uint8_t>(method);
    // The checksum covers the original content; when locked the key is added, and the uint32 sum
    // wraps on overflow.
    header.Checksum =
        ArchiveChecksum(file.content) + (locked ? static_cast<std::uint32_t>(key) : 0);
    header.Locked = locked ? 1 : 0;

    // Each entry is laid out as header, then name bytes, then body.
    const auto head = EncodeFileHeader(header);
    entries.insert(entries.end(), head.begin(), head.end());
    entries.insert(entries.end(), stored_name->begin(), stored_name->end());
    entries.insert(entries.end(), body.begin(), body.end());
  }

  TArchiveHeader archive;
  archive.Signature = kArchiveSignature;
  SetCompressId(archive, MethodId(method));
  // The loop checks keep total within kMaxSize, so this cast cannot truncate.
  archive.TotalSize = static_cast<std::int32_t>(total);
  archive.ArchiveType = kArchiveTypeMulti;
  archive.Locked = locked ? 1 : 0;
  const auto head = EncodeArchiveHeader(archive);

  // The header goes in only now because TotalSize is known only after the loop; this shifts every
  // entry byte once.
  entries.insert(entries.begin(), head.begin(), head.end());
  return entries;
}

}  // namespace brontel::vorn
