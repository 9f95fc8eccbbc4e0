// A host file's bytes in memory for reading: mapped where the host can map it, else read whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brontel::vorn {

class MappedFile {
 public:
  // Raises EFOpenError ("Cannot open file %s") when the file cannot be opened or is a folder,
  // and EReadError when reading it fails.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Valid while this object lives; not null even for an empty file.
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;          // the host's mapping, when there is one
  std::vector<unsigned char> read_;  // the bytes read instead
};

}  // namespace brontel::vorn
