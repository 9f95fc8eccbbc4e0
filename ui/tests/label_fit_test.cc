// The check that the window tests use to find labels whose text is cut: it must report a label
// far too narrow for its caption and pass one with room, and the places it compares must follow
// the density.
#include "ui/testing/label_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/label.h"
#include "ui/testing/test_backend.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

TEST(LabelFitTest, ReportsALabelTooNarrowForItsCaptionAtEveryDensity) {
  Application app(testing::CreateTestBackend());
  TestForm* form = nullptr;
  app.CreateForm(form,
                 "frmTest: TTestForm\n"
                 "  Left = 0\n"
                 "  Top = 0\n"
                 "  ClientSize = 300, 120\n"
                 "  BorderStyle = None\n"
                 "lblNarrow: Label in frmTest\n"
                 "  Bounds = 10, 10, 10, 20\n"
                 "  AutoSize = false\n"
                 "  Caption = \"A caption far longer than its label\"\n"
                 "lblRoomy: Label in frmTest\n"
                 "  Bounds = 10, 50, 200, 30\n"
                 "  AutoSize = false\n"
                 "  Caption = \"Fits\"\n");
  ASSERT_NE(form, nullptr);
  form->Show();
  for (const int dpi : {96, 192}) {
    testing::SetDensity(*form, dpi);
    const std::vector<std::string> cut = testing::CutLabels(*form, dpi);
    ASSERT_EQ(cut.size(), 1u) << dpi << " dpi";
    EXPECT_TRUE(cut[0].starts_with("lblNarrow \"A caption far longer than its label\" at " +
                                   std::to_string(dpi) + " dpi: needs "))
        << cut[0];
  }
  // The layout's 200 pixels are at 120 dpi: 160 shown at 96, 320 at 192.
  testing::SetDensity(*form, 96);
  const int at_96 = testing::ShownBounds(form->Get<Label>("lblRoomy")).Width();
  testing::SetDensity(*form, 192);
  const int at_192 = testing::ShownBounds(form->Get<Label>("lblRoomy")).Width();
  EXPECT_NEAR(at_96, 160, 2);
  EXPECT_NEAR(at_192, 2 * at_96, 2);
  testing::SetDensity(*form, 0);
}

}  // namespace
}  // namespace brontel::ui
