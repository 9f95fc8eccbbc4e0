/*
 * Builds a PNG in memory and writes it out in one call. The pixels become rows of RGB bytes, each
 * after a filter byte. The rows are wrapped in a zlib stream of stored deflate blocks ending with
 * its Adler-32, and that stream goes into an IDAT chunk between IHDR and IEND. Each chunk is
 * closed by a CRC-32 over its type and body. Nothing is compressed, so the file is somewhat larger
 * than the raw pixel bytes.
 */
#include "ui/win32/testing/png_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/win32/wide_string.h"

namespace brontel::ui::win32::testing {

namespace {

// Computes a bitwise CRC-32 with the reflected polynomial that PNG uses. The term (0u - (crc &
// 1u)) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed in
// without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends length, type, body and CRC. The length counts the body only, while the CRC covers type
// and body, which is why `start` is taken after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char type[4],
           const std::vector<std::uint8_t>& body) {
  PutBe32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels) {
  // A size mismatch is refused here, so the row loop below reads only inside `pixels`.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  // Rows, each after the filter byte 0 (none).
  std::vector<std::uint8_t> raw;
  // Each row takes one filter byte plus three bytes per pixel, so a 2 × 2 image gives 2 × 7 = 14
  // bytes.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      raw.push_back(static_cast<std::uint8_t>(p >> 16));
      raw.push_back(static_cast<std::uint8_t>(p >> 8));
      raw.push_back(static_cast<std::uint8_t>(p));
    }
  }
  // A zlib stream of stored blocks, at most 65535 bytes each, and the Adler-32 of the data.
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // Each block header is a byte with BFINAL in bit 0 and type 00 (stored), followed by LEN and
    // its one's complement NLEN, both little-endian. BFINAL is set only on the block that reaches
    // the end. Example: 100000 raw bytes make a block of 65535, then a final one of 34465.
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // For the Adler-32, a starts at 1 and b sums each running a, both kept mod 65521. The result is
  // stored big-endian with b in the high half.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, b << 16 | a);

  std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(width));
  PutBe32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", z);
  Chunk(file, "IEND", {});

  // The UTF-8 path is widened for _wfopen, and fclose runs on every return once the file is open.
  std::unique_ptr<FILE, int (*)(FILE*)> out(_wfopen(platform::Utf8ToWide(path).c_str(), L"wb"),
                                            &std::fclose);
  if (!out) return false;
  return std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
}

}  // namespace brontel::ui::win32::testing
