// SHA-256 (FIPS 180-4) over bytes in memory, for telling whether a file is still the one that
// was written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brontel {

// Computes the digest of data fed in pieces; feeding "ab" then "c" equals feeding "abc".
class Sha256 {
 public:
  Sha256();
  void Update(std::string_view bytes);
  // The digest of everything fed so far. The object is spent afterwards: feed no more.
  std::array<std::uint8_t, 32> Finish();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes fed
};

// The digest of `bytes` as 64 small hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace brontel
