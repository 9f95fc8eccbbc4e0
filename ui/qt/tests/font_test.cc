// The fonts the layouts name, as the Qt backend asks fontconfig for them: each face leads to a
// face of its own family, also where the machine has no face of that name.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>

#include "ui/font.h"
#include "ui/qt/conversions.h"
#include "ui/testing/test_backend.h"

namespace brontel::ui::qt {
namespace {

TEST(FontTest, EachFaceLeadsToAFaceOfItsFamily) {
  const auto backend = testing::CreateTestBackend();  // makes the application object
  struct Case {
    const char* face;
    QFont::StyleHint hint;
    const char* word;  // in the name of the family found
    const char* not_word;
  } const cases[] = {
      {"Times New Roman", QFont::Serif, "Serif", "Sans"},
      {"MS Serif", QFont::Serif, "Serif", "Sans"},
      {"MS Sans Serif", QFont::SansSerif, "Sans", "Mono"},
      {"Courier New", QFont::Monospace, "Mono", "Serif"},
  };
  for (const Case& c : cases) {
    const QFont font = ToQFont(Font{c.face, 60, true, true});
    EXPECT_EQ(font.styleHint(), c.hint) << c.face;
    const QString found = QFontInfo(font).family();
    EXPECT_TRUE(found.contains(c.word) && !found.contains(c.not_word))
        << c.face << " became " << found.toStdString();
  }
}

}  // namespace
}  // namespace brontel::ui::qt
