/*
 * Wraps the mapped bytes in a stream; file_ is declared, and so initialised, first.
 */
#include "tools/vorn/archive_file.h"

namespace brontel::vorn {

ArchiveFile::ArchiveFile(const std::string& path)
    : file_(path), stream_(file_.data(), static_cast<std::int64_t>(file_.size())) {}

}  // namespace brontel::vorn
