/*
 * Checks Sha256 against fixed digests and checks that feeding the input in pieces gives the same
 * digest as hashing it whole.
 */
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace brontel {
namespace {

// The published test vectors, and lengths around the padding boundary (55, 56, 64 bytes), whose
// digests were checked against another implementation.
TEST(Sha256Test, KnownDigests) {
  // Inputs of 55, 56 and 64 bytes each need a different padding layout in the final 64-byte block;
  // the million-byte input runs through many blocks.
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
  }
}

// Pieces of any size give the digest of the whole.
TEST(Sha256Test, PiecesMakeTheWhole) {
  std::string data;
  // 300 bytes of varied values, which is not a whole number of 64-byte blocks, so the final
  // partial block is exercised too.
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<char>(i * 7));
  const std::string whole = Sha256Hex(data);
  // Piece sizes of 1, 63, 64 and 65 bytes put piece boundaries inside, exactly at and just past a
  // 64-byte block boundary.
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}}) {
    Sha256 hash;
    // substr clips the last piece, so 300 bytes in 63-byte pieces end with a 48-byte piece.
    for (std::size_t at = 0; at < data.size(); at += piece) hash.Update(data.substr(at, piece));
    std::string text;
    // Writes the digest in small hexadecimal digits, as Sha256Hex does, so the two texts compare
    // directly.
    for (const std::uint8_t byte : hash.Finish()) {
      static constexpr char kDigits[] = "0123456789abcdef";
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
    }
    EXPECT_EQ(text, whole) << piece;
  }
}

}  // namespace
}  // namespace brontel
