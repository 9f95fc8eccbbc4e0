// The family the forms layer knows a face to belong to.
#include "ui/font_family.h"

#include <gtest/gtest.h>

namespace brontel::ui {
namespace {

// The cases fix which word wins when a face has several: "Foo Sans Serif" is sans rather than
// serif, "DejaVu Sans Mono" is monospace rather than sans, and "Sansa", which only begins with
// "Sans", stays unknown like the empty name.
TEST(FontFamilyTest, KnownFacesAndFamilyWords) {
  struct Case {
    const char* face;
    FontFamily family;
  } const cases[] = {
      {"Times New Roman", FontFamily::kSerif},      {"times new roman", FontFamily::kSerif},
      {"MS Sans Serif", FontFamily::kSans},         {"Arial", FontFamily::kSans},
      {"Courier New", FontFamily::kMonospace},      {"Liberation Serif", FontFamily::kSerif},
      {"DejaVu Sans Mono", FontFamily::kMonospace}, {"Foo Sans Serif", FontFamily::kSans},
      {"Noto Mono", FontFamily::kMonospace},        {"Sansa", FontFamily::kUnknown},
      {"Wingdings", FontFamily::kUnknown},          {"", FontFamily::kUnknown},
  };
  // The face is streamed into the failure message so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(FamilyOf(c.face), c.family) << c.face;
}

}  // namespace
}  // namespace brontel::ui
