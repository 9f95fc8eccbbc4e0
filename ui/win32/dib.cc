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
  const std::uint32_t offset = Le32(bytes.data() + 10);
  const std::uint32_t header_size = Le32(bytes.data() + kFileHeader);
  if (header_size < sizeof(BITMAPINFOHEADER) || offset >= bytes.size() ||
      header_size > bytes.size() - kFileHeader) {
    return false;
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes.data() + kFileHeader, sizeof header);
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1) return false;
  const long long height = std::llabs(static_cast<long long>(header.biHeight));
  const long long stride =
      ((static_cast<long long>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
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

HICON MakeIcon(std::span<const unsigned char> bytes) {
  DibView dib;
  if (!ParseBmp(bytes, dib)) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP color =
      ::CreateDIBitmap(screen, &dib.info->bmiHeader, CBM_INIT, dib.bits, dib.info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // An all-zero mask: every pixel of the picture shows.
  const int mask_stride = ((dib.width + 15) / 16) * 2;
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
  if (color != nullptr) ::DeleteObject(color);
  if (mask != nullptr) ::DeleteObject(mask);
  return icon;
}

}  // namespace brontel::ui::win32
