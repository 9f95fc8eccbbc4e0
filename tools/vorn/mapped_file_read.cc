// Hosts without a mapping here read the archive whole, in large blocks.
#include "tools/vorn/host_files.h"
#include "tools/vorn/mapped_file.h"

namespace brontel::vorn {

MappedFile::MappedFile(const std::string& path) : read_(ReadHostFile(path)) {
  static const unsigned char kNothing = 0;
  data_ = read_.empty() ? &kNothing : read_.data();
  size_ = read_.size();
}

MappedFile::~MappedFile() = default;

}  // namespace brontel::vorn
