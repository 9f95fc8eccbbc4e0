// An archive in a host file, with a read-only stream over its bytes; the file is mapped rather
// than copied where the host allows it.
#pragma once

#include <span>
#include <string>

#include "base/memory_stream.h"
#include "tools/vorn/mapped_file.h"

namespace brontel::vorn {

class ArchiveFile {
 public:
  // Raises as MappedFile does.
  explicit ArchiveFile(const std::string& path);
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  // Both valid while this object lives.
  MemoryStream& Stream() { return stream_; }
  std::span<const unsigned char> Bytes() const { return {file_.data(), file_.size()}; }

 private:
  MappedFile file_;
  MemoryStream stream_;
};

}  // namespace brontel::vorn
