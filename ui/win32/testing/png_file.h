// Writes pictures as PNG files without a compression library: the image data goes into stored
// (uncompressed) deflate blocks, which every PNG reader accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brontel::ui::win32::testing {

// Writes `pixels` (0xRRGGBB, rows from the top) of `width` × `height` to `path` (UTF-8) as an
// 8-bit RGB PNG. Returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels);

}  // namespace brontel::ui::win32::testing
