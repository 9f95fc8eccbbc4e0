/*
 * Tests single controls first: the gauge's range, the recording canvas's clipping and colour
 * lookup, and a graphic control's need for a parent before it paints. Then, on a form shown
 * through the toolkit backend, it tests synchronous repaint, the edit box's change events and a
 * gauge loaded from layout text. Swatch is registered in the class registry so the layout can make
 * it by name.
 */
#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/edit.h"
#include "ui/exceptions.h"
#include "ui/gauge.h"
#include "ui/graphic_control.h"
#include "ui/panel.h"
#include "ui/recording_canvas.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

TEST(GaugeTest, HoldsItsValueWithinZeroToHundred) {
  Gauge gauge(nullptr);
  struct Case {
    int set;
    int held;
    const char* text;
  } const cases[] = {
      {40, 40, "40%"}, {-5, 0, "0%"}, {100, 100, "100%"}, {250, 100, "100%"}, {7, 7, "7%"}};
  // Values below 0 are held as 0 and values above 100 as 100, and the text follows the held value.
  for (const Case& c : cases) {
    gauge.SetProgress(c.set);
    EXPECT_EQ(gauge.Progress(), c.held) << c.set;
    EXPECT_EQ(gauge.PercentText(), c.text);
  }
}

TEST(RecordingCanvasTest, ClipsToTheSurfaceAndKnowsTheLastColourAtAPoint) {
  // These rects read left, top, right, bottom: the 10 by 5 surface clips {2, 2, 20, 20} to {2, 2,
  // 10, 5}.
  RecordingCanvas canvas(10, 5);
  canvas.SetBrushColor(clRed);
  canvas.FillRect(Rect{-5, -5, 4, 4});
  canvas.SetBrushColor(clBlue);
  canvas.FillRect(Rect{2, 2, 20, 20});
  canvas.FillRect(Rect{10, 0, 12, 5});  // wholly outside
  // A fill wholly outside the surface is still recorded, with an empty drawn rectangle.
  ASSERT_EQ(canvas.Fills().size(), 3u);
  EXPECT_EQ(canvas.Fills()[0].drawn, (Rect{0, 0, 4, 4}));
  EXPECT_EQ(canvas.Fills()[1].drawn, (Rect{2, 2, 10, 5}));
  EXPECT_TRUE(canvas.Fills()[2].drawn.Empty());
  EXPECT_EQ(canvas.ColorAt(0, 0), clRed);
  EXPECT_EQ(canvas.ColorAt(3, 3), clBlue);  // the later fill wins
  // Point (9, 0) lies on the surface but under no fill: the red fill ends at x 4 and the blue one
  // starts at y 2.
  EXPECT_EQ(canvas.ColorAt(9, 0), std::nullopt);
  EXPECT_EQ(canvas.ColorAt(10, 4), std::nullopt);  // right edge exclusive
}

// A graphic control that fills itself with one colour and counts its paints.
class Swatch : public GraphicControl {
 public:
  explicit Swatch(Form* owner) : GraphicControl(owner) {}
  std::string ClassName() const override { return "Swatch"; }
  void Paint(Canvas& canvas) override {
    ++paints;
    canvas.SetBrushColor(clRed);
    canvas.FillRect(Rect{0, 0, Width(), Height()});
  }
  int paints = 0;
};

TEST(GraphicControlTest, RepaintNeedsAParent) {
  Swatch swatch(nullptr);
  swatch.SetName("Swatch1");
  try {
    swatch.Repaint();
    FAIL() << "painted without a parent";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'Swatch1' has no parent window");
  }
  Panel panel(nullptr);
  swatch.SetParent(&panel);
  swatch.Repaint();  // a parent but no window yet: nothing to paint, nothing fails
  EXPECT_EQ(swatch.paints, 0);
}

class OnScreenControlsTest : public ::testing::Test {
 protected:
  OnScreenControlsTest() : app_(testing::CreateTestBackend()) {
    // The Changed handler appends the edit's text to changes_ each time txtName raises OnChange.
    app_.CreateForm(
        form_,
        "frmTest: TTestForm\n"
        "  ClientSize = 200, 100\n"
        "Swatch1: Swatch in frmTest\n"
        "  Bounds = 10, 10, 50, 50\n"
        "txtName: Edit in frmTest\n"
        "  Bounds = 70, 10, 100, 24\n"
        "  OnChange = Changed\n"
        "Gauge1: Gauge in frmTest\n"
        "  Bounds = 10, 70, 180, 20\n"
        "  Progress = 30\n",
        [this](HandlerTable& handlers) {
          handlers.Add<NotifyEvent>("Changed", [this](Component& sender) {
            changes_.push_back(static_cast<Edit&>(sender).Text());
          });
        },
        [](ClassRegistry& classes) { classes.Add<Swatch>("Swatch"); });
    // The form is shown and its messages processed before any test runs, so every control has its
    // window.
    form_->Show();
    app_.ProcessMessages();
  }
  Application app_;
  TestForm* form_ = nullptr;
  std::vector<std::string> changes_;
};

TEST_F(OnScreenControlsTest, RepaintPaintsBeforeReturning) {
  auto& swatch = form_->Get<Swatch>("Swatch1");
  const int before = swatch.paints;
  // Repaint calls Paint once before it returns, and the grabbed pixel inside the swatch is its
  // red.
  swatch.Repaint();
  EXPECT_EQ(swatch.paints, before + 1);
  // 10 layout pixels in at 96 of 120 pixels per inch.
  EXPECT_EQ(testing::GrabPixel(*form_, 8 + 20, 8 + 20), 0xFF0000u);
}

TEST_F(OnScreenControlsTest, EditRaisesOnChangeForTypingAndForNewText) {
  auto& edit = form_->Get<Edit>("txtName");
  EXPECT_TRUE(changes_.empty());  // not while loading
  // Typing needs the keyboard, and only the active window has it.
  ASSERT_TRUE(testing::ActivateWindow(*form_));
  testing::TypeText(edit, "ab");
  edit.SetText("c:\\x");
  edit.SetText("c:\\x");  // the same text again: no change
  // Typing raises one change per character, so "ab" gives "a" then "ab", and the first SetText
  // adds one more.
  EXPECT_EQ(changes_, (std::vector<std::string>{"a", "ab", "c:\\x"}));
  EXPECT_EQ(edit.Text(), "c:\\x");
}

TEST_F(OnScreenControlsTest, GaugeFromTheLayout) {
  EXPECT_EQ(form_->Get<Gauge>("Gauge1").Progress(), 30);
}

}  // namespace
}  // namespace brontel::ui
