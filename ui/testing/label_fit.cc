/*
 * Measures, for each label of a form, the ink its caption leaves when drawn again on a roomy
 * reference form in the same font, wrapping and density. It reports each label whose shown place
 * is smaller than that ink, or that sticks out of its parent. ReferenceForm turns one label into
 * layout text. CutLabels walks the labels with ForEachLabel and, for each one, makes, shows,
 * scales, grabs and destroys a ReferenceForm, then compares the measure with ShownBounds of the
 * original label.
 */
#include "ui/testing/label_fit.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "ui/application.h"
#include "ui/label.h"

namespace brontel::ui::testing {

namespace {

// Room for any one text of the program at the largest density tried, on a 1024 by 768 screen:
// a text that reaches the edge of it counts as cut.
constexpr int kRoomWidth = 600;
// LayoutFor makes the reference form's client area 20 pixels larger each way than this room (620
// by 300), so the label sits inside it with white margin to its right and below.
constexpr int kRoomHeight = 280;

// A form that holds one label with the text and font of another, left-aligned, black on white.
class ReferenceForm : public Form {
 public:
  // The layout is built once, from the label as it is at construction, and LayoutText returns that
  // same text afterwards.
  ReferenceForm(Application& app, const Label& label)
      : Form(app, "TReferenceForm", "REFERENCE"), layout_(LayoutFor(label)) {}

 protected:
  std::string LayoutText() const override { return layout_; }

 private:
  // Wraps text in double quotes and doubles each quote inside it, so a"b becomes "a""b".
  static std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      out += c;
      if (c == '"') out += '"';
    }
    return out + "\"";
  }

  // A wrapping label keeps its own width, so its lines break where they do on screen, and only its
  // height grows to the room; a non-wrapping label gets the full room width. AutoSize is off so
  // these bounds hold whatever the text.
  static std::string LayoutFor(const Label& label) {
    const Font font = label.GetFont();
    std::ostringstream layout;
    layout << "frmReference: TReferenceForm\n"
           << "  Left = 0\n"
           << "  Top = 0\n"
           << "  ClientSize = " << kRoomWidth + 20 << ", " << kRoomHeight + 20 << "\n"
           << "  BorderStyle = None\n"
           << "  StayOnTop = true\n"
           << "  Color = clWhite\n"
           << "lblText: Label in frmReference\n"
           << "  Bounds = 0, 0, " << (label.WordWrap() ? label.Width() : kRoomWidth) << ", "
           << kRoomHeight << "\n"
           << "  AutoSize = false\n"
           << "  WordWrap = " << (label.WordWrap() ? "true" : "false") << "\n"
           << "  Color = clWhite\n"
           << "  Caption = " << Quoted(label.Caption()) << "\n"
           << "  Font.Name = " << Quoted(font.name) << "\n"
           << "  Font.Height = " << font.height << "\n"
           << "  Font.Color = clBlack\n";
    // Bold and italic together give "Bold, Italic", one alone gives just that one, and neither
    // leaves the line out.
    if (font.bold || font.italic) {
      layout << "  Font.Style = " << (font.bold ? "Bold" : "")
             << (font.bold && font.italic ? ", " : "") << (font.italic ? "Italic" : "") << "\n";
    }
    return layout.str();
  }

  std::string layout_;
};

// Searches depth first, checking each label before its children, and searches the children of
// every control, so labels nested in containers are found too.
void ForEachLabel(Control& control, const std::function<void(Label&)>& check) {
  for (Control* child : control.Children()) {
    if (child->Kind() == ControlKind::kLabel) check(static_cast<Label&>(*child));
    ForEachLabel(*child, check);
  }
}

// An 80 by 20 rectangle at left 5, top 10 reads "80x20 at 5,10".
std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << r.Width() << "x" << r.Height() << " at " << r.left << "," << r.top;
  return out.str();
}

}  // namespace

std::vector<std::string> CutLabels(Form& form, int dpi) {
  std::vector<std::string> cut;
  Application& app = *form.App();
  ForEachLabel(form, [&](Label& label) {
    const Rect shown = ShownBounds(label);
    // CreateForm sets this pointer to the new form. The form is destroyed before the checks below,
    // so only the three rectangles outlive it.
    ReferenceForm* reference = nullptr;
    app.CreateForm(reference, label);
    reference->Show();
    // The density is set after Show and only on the reference, so the caption is measured at the
    // dpi the form under test is drawn at.
    SetDensity(*reference, dpi);
    const Control& text = reference->Get<Label>("lblText");
    const Rect room = ShownBounds(text);
    // Ink is searched only inside the label's room, against the white that the layout paints.
    const Rect ink = InkBounds(*reference, room, 0xFFFFFF);
    app.DestroyForm(reference);

    std::ostringstream fault;
    // An empty or single-space caption may leave no ink without counting as a fault.
    if (ink.Empty() && !label.Caption().empty() && label.Caption() != " ") {
      fault << "draws nothing";
    } else if (ink.right >= room.right || ink.bottom >= room.bottom) {
      fault << "reaches the edge of the room it had to spare (ink " << Describe(ink) << " in "
            << Describe(room) << ")";
    } else {
      // Left-aligned in the reference; a label of another alignment needs the same width.
      const int width =
          label.GetAlignment() == Alignment::kLeft ? ink.right - room.left : ink.Width();
      const int height = ink.bottom - room.top;
      // With the room at left 0 and ink from x 3 to 83, a left-aligned label needs 83 pixels and
      // any other needs 80. Either is a fault only if it exceeds the shown width.
      if (width > shown.Width() || height > shown.Height()) {
        // The size fault ends in "; " because a parent fault may follow on the same line.
        fault << "needs " << width << "x" << height << ", shown " << Describe(shown) << "; ";
      }
      // Labels placed straight on the form are not checked against it. A label sticks out when
      // part of its shown rectangle lies outside its parent's, since the intersection is then
      // smaller than the rectangle.
      if (label.Parent() != nullptr && label.Parent() != &form) {
        const Rect parent = ShownBounds(*label.Parent());
        if (shown.Intersect(parent) != shown) {
          fault << "reaches out of " << label.Parent()->Name() << " (" << Describe(parent)
                << "), shown " << Describe(shown);
        }
      }
    }
    // Each label with a fault gives one line holding its name, caption, density and every fault
    // found.
    if (!fault.str().empty()) {
      cut.push_back(label.Name() + " \"" + label.Caption() + "\" at " + std::to_string(dpi) +
                    " dpi: " + fault.str());
    }
  });
  return cut;
}

}  // namespace brontel::ui::testing
