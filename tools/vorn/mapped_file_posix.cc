#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/strings.h"
#include "tools/vorn/host_files.h"
#include "tools/vorn/mapped_file.h"

namespace brontel::vorn {

MappedFile::MappedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw EFOpenError(FormatS("Cannot open file %s", path));
  }
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    // Populated at once: one pass over the page tables instead of a fault per page.
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      // The archive is read front to back once; let the kernel read ahead generously.
      ::madvise(mapping, size, MADV_SEQUENTIAL);
      mapping_ = mapping;
      data_ = static_cast<const unsigned char*>(mapping);
      size_ = size;
    }
  }
  ::close(fd);
  if (mapping_ == nullptr) {
    // A pipe, an empty file, or a file system that cannot map: read it whole.
    read_ = ReadHostFile(path);
    data_ = read_.data();
    size_ = read_.size();
  }
  static const unsigned char kNothing = 0;
  if (data_ == nullptr) data_ = &kNothing;
}

MappedFile::~MappedFile() {
  if (mapping_ != nullptr) ::munmap(mapping_, size_);
}

}  // namespace brontel::vorn
