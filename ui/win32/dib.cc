/*
 * Reads Windows bitmap files held in memory. ParseBmp checks the headers and fills a view that
 * points into the caller's bytes, which must outlive it. DrawOnBackground stretches a palette
 * image into a box with its first pixel's colour replaced by a background. MakeIcon turns a parsed
 * bitmap into an icon that shows every pixel.
 */
#include "ui/win32/dib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brontel::ui::win32 {

namespace {
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
}  // namespace

bool ParseBmp(std::span<const unsigned char> bytes, DibView& view) {
  constexpr std::size_t kFileHeader = 14;
  if (bytes.size() < kFileHeader + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M') {
    return false;
  }
  // bfOffBits at byte 10 locates the pixels; biSize at byte 14 is the info header's size, which
  // may exceed BITMAPINFOHEADER.
  const std::uint32_t offset = Le32(bytes.data() + 10);
  const std::uint32_t header_size = Le32(bytes.data() + kFileHeader);
  if (header_size < sizeof(BITMAPINFOHEADER) || offset >= bytes.size() ||
      header_size > bytes.size() - kFileHeader) {
    return false;
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes.data() + kFileHeader, sizeof header);
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1) return false;
  // A negative height marks a top-down bitmap; the view keeps only its magnitude.
  const long long height = std::llabs(static_cast<long long>(header.biHeight));
  // Rows are padded to 4 bytes: 10 pixels at 4 bits take 40 bits, (40+31)/32 = 2 words, 8 bytes.
  const long long stride =
      ((static_cast<long long>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  // Only BI_RGB data is checked against the bytes after the offset; other compressions pass
  // unchecked.
  if (header.biCompression == BI_RGB &&
      stride * height > static_cast<long long>(bytes.size() - offset)) {
    return false;
  }
  view.info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + kFileHeader);
  view.bits = bytes.data() + offset;
  view.width = header.biWidth;
  view.height = static_cast<int>(height);
  return true;
}

bool DrawOnBackground(HDC dc, const RECT& box, std::span<const unsigned char> bytes,
                      COLORREF background) {
  DibView dib;
  if (!ParseBmp(bytes, dib)) return false;
  const BITMAPINFOHEADER& header = dib.info->bmiHeader;
  const int bits = header.biBitCount;
  if (header.biCompression != BI_RGB || (bits != 1 && bits != 4 && bits != 8)) return false;
  // biClrUsed of 0 means a full palette of 2 to the `bits` entries, 16 at 4 bits.
  const std::size_t colours = header.biClrUsed != 0 ? header.biClrUsed : std::size_t{1} << bits;
  const auto* palette = reinterpret_cast<const unsigned char*>(dib.info) + header.biSize;
  const auto* pixels = static_cast<const unsigned char*>(dib.bits);
  if (colours > 256 || palette + colours * sizeof(RGBQUAD) > pixels) return false;
  // A copy of the header and palette, with the first pixel's colour replaced.
  std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
  std::memcpy(info.data(), &header, sizeof(BITMAPINFOHEADER));
  // biSize is reset so the copied palette directly follows the header, whatever larger header the
  // file had.
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSize = sizeof(BITMAPINFOHEADER);
  std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), palette, colours * sizeof(RGBQUAD));
  // The top `bits` bits of the first stored byte give the first stored pixel's palette index, the
  // bottom-left pixel of a bottom-up bitmap; at 4 bits, byte 0x3A gives index 3.
  const std::size_t first = pixels[0] >> (8 - bits);
  if (first < colours) {
    // RGBQUAD stores blue, green and red in that order.
    const RGBQUAD quad{GetBValue(background), GetGValue(background), GetRValue(background), 0};
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER) + first * sizeof(RGBQUAD), &quad,
                sizeof quad);
  }
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  ::StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0,
                  dib.width, dib.height, dib.bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                  DIB_RGB_COLORS, SRCCOPY);
  return true;
}

HICON MakeIcon(std::span<const unsigned char> bytes) {
  DibView dib;
  if (!ParseBmp(bytes, dib)) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP color =
      ::CreateDIBitmap(screen, &dib.info->bmiHeader, CBM_INIT, dib.bits, dib.info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // An all-zero mask: every pixel of the picture shows.
  const int mask_stride = ((dib.width + 15) / 16) * 2;
  // Monochrome rows are padded to 2 bytes: 10 pixels need 2 bytes, 20 need 4.
  std::vector<unsigned char> zeros(static_cast<std::size_t>(mask_stride) * dib.height, 0);
  HBITMAP mask = ::CreateBitmap(dib.width, dib.height, 1, 1, zeros.data());
  HICON icon = nullptr;
  if (color != nullptr && mask != nullptr) {
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = color;
    icon = ::CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies both bitmaps, so they are deleted either way; the caller owns the
  // icon.
  if (color != nullptr) ::DeleteObject(color);
  if (mask != nullptr) ::DeleteObject(mask);
  return icon;
}

}  // namespace brontel::ui::win32
