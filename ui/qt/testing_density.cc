// Densities on Qt: one for the whole program, so a form at another density has every form
// there; each control of the form is drawn again at it.
#include <QImage>
#include <QWidget>
#include <algorithm>

#include "ui/qt/conversions.h"
#include "ui/qt/qt_peer.h"
#include "ui/testing/label_fit.h"

namespace brontel::ui::testing {

namespace {

QWidget* WidgetOf(const Control& control) {
  return static_cast<qt::QtPeer*>(control.GetPeer())->Widget();
}

// Depth first, the control's peer syncs font, content and bounds, then each child does the same,
// so every control below the form is drawn again at the density now in force.
void Resync(Control& control) {
  for (Aspect aspect : {Aspect::kFont, Aspect::kContent, Aspect::kBounds}) {
    control.GetPeer()->Sync(aspect);
  }
  for (Control* child : control.Children()) Resync(*child);
}

}  // namespace

void SetDensity(Form& form, int dpi) {
  qt::OverrideDensity(dpi);
  Resync(form);
}

// The topmost ancestor is the form. The widget's origin is mapped into the form's widget, and the
// width and height are added for the right and bottom edges. For example, a widget at (10, 20) of
// size 50×30 gives {10, 20, 60, 50}.
Rect ShownBounds(const Control& control) {
  const Control* form = &control;
  while (form->Parent() != nullptr) form = form->Parent();
  QWidget* widget = WidgetOf(control);
  const QPoint at = widget->mapTo(WidgetOf(*form), QPoint(0, 0));
  return Rect{at.x(), at.y(), at.x() + widget->width(), at.y() + widget->height()};
}

Rect InkBounds(Form& form, const Rect& area, std::uint32_t background) {
  const QImage image = WidgetOf(form)->grab().toImage();
  // Starts inverted, with each edge at the opposite side of `area`, so the first differing pixel
  // sets all four edges.
  Rect ink{area.right, area.bottom, area.left, area.top};
  // The area is clipped to the grabbed image, so an area that reaches past the form reads no
  // pixels outside it.
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height()); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.right, image.width()); ++x) {
      // Only the RGB bits are compared, because alpha is masked off; `background` is given as
      // 0xRRGGBB.
      if ((image.pixel(x, y) & 0xFFFFFF) == background) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      // Right and bottom are exclusive: ink at x = 12 makes right 13.
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink.Empty() ? Rect{} : ink;
}

}  // namespace brontel::ui::testing
