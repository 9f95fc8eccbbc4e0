#include "ui/win32/gdi.h"

#include <algorithm>

#include "platform/win32/wide_string.h"
#include "ui/font_family.h"
#include "ui/win32/dpi.h"

namespace brontel::ui::win32 {

COLORREF ToColorRef(TColor color) {
  // The system colour indices are the system's own COLOR_* numbers.
  if (IsSystemColor(color)) return ::GetSysColor(static_cast<int>(color & 0xFF));
  return RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

namespace {

// Tells the font mapper the family of the face, which it falls back on where the face is
// missing.
BYTE PitchAndFamily(const std::string& face) {
  switch (FamilyOf(face)) {
    case FontFamily::kSerif:
      return VARIABLE_PITCH | FF_ROMAN;
    case FontFamily::kSans:
      return VARIABLE_PITCH | FF_SWISS;
    case FontFamily::kMonospace:
      return FIXED_PITCH | FF_MODERN;
    case FontFamily::kUnknown:
      break;
  }
  return DEFAULT_PITCH | FF_DONTCARE;
}

}  // namespace

HFONT MakeFont(const Font& font, int dpi) {
  LOGFONTW logical_font{};
  // A negative height asks for the character height, as the layouts give it.
  logical_font.lfHeight = -std::max(1, ToDevice(font.height, dpi));
  logical_font.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  logical_font.lfItalic = font.italic ? TRUE : FALSE;
  logical_font.lfCharSet = DEFAULT_CHARSET;
  logical_font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logical_font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logical_font.lfQuality = DEFAULT_QUALITY;
  logical_font.lfPitchAndFamily = PitchAndFamily(font.name);
  std::wstring name = Wide(font.name);
  name.resize(std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
  std::copy(name.begin(), name.end(), logical_font.lfFaceName);
  return ::CreateFontIndirectW(&logical_font);
}

std::wstring Wide(const std::string& text) { return platform::Utf8ToWide(text); }
std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  COLORREF old = ::SetBkColor(dc, color);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

}  // namespace brontel::ui::win32
