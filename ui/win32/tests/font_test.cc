// The fonts the layouts name, as the Win32 backend asks the system's font mapper for them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ui/win32/gdi.h"

namespace brontel::ui::win32 {
namespace {

struct FaceCase {
  const char* face;
  BYTE family;
  BYTE pitch;
};

// Each face carries its family and pitch in the logical font, so that where the face is missing
// the mapper stands in one of the same family; an unknown face leaves the choice to the mapper.
TEST(FontTest, TheLogicalFontCarriesTheFamilyOfItsFace) {
  const FaceCase cases[] = {
      {"Times New Roman", FF_ROMAN, VARIABLE_PITCH},
      {"MS Sans Serif", FF_SWISS, VARIABLE_PITCH},
      {"Arial", FF_SWISS, VARIABLE_PITCH},
      {"Courier New", FF_MODERN, FIXED_PITCH},
      {"Brontel Nowhere", FF_DONTCARE, DEFAULT_PITCH},
  };
  for (const FaceCase& c : cases) {
    OwnedFont font(MakeFont(Font{c.face, 60, true, true}, 96));
    LOGFONTW logical{};
    ASSERT_NE(::GetObjectW(font.Get(), sizeof logical, &logical), 0) << c.face;
    EXPECT_EQ(logical.lfPitchAndFamily & 0xF0, c.family) << c.face;
    EXPECT_EQ(logical.lfPitchAndFamily & 0x03, c.pitch) << c.face;
    EXPECT_EQ(Narrow(logical.lfFaceName), c.face);
  }
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(HDC dc, const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(wanted.lfFaceName, face);
  bool found = false;
  ::EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The title's face is asked for whether the system has it or not (a fresh Wine prefix has not):
// the font the mapper gives is of the serif family either way, and so for each face named.
TEST(FontTest, TheMapperGivesAFaceOfTheFamilyAskedFor) {
  const FaceCase cases[] = {
      {"Times New Roman", FF_ROMAN, VARIABLE_PITCH},
      {"Courier New", FF_MODERN, FIXED_PITCH},
      {"MS Sans Serif", FF_SWISS, VARIABLE_PITCH},
  };
  ScreenDc dc;
  for (const FaceCase& c : cases) {
    OwnedFont font(MakeFont(Font{c.face, 60, true, true}, 96));
    Selected selected(dc.Get(), font.Get());
    TEXTMETRICW metrics{};
    ASSERT_TRUE(::GetTextMetricsW(dc.Get(), &metrics));
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    EXPECT_EQ(metrics.tmPitchAndFamily & 0xF0, c.family)
        << c.face << " (installed: " << Installed(dc.Get(), Wide(c.face).c_str()) << ") became "
        << Narrow(face);
  }
}

}  // namespace
}  // namespace brontel::ui::win32
