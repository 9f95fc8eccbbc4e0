// Peers of the controls that draw themselves: the gauge and graphic controls.
#include <QAccessible>
#include <QPainter>

#include "ui/gauge.h"
#include "ui/graphic_control.h"
#include "ui/peer_makers.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_peer.h"

namespace brontel::ui::qt {

namespace {

// The bar grows from the left in the fore colour over the back colour; the percentage stands
// in the middle, in the back colour where it lies over the bar.
class GaugeWidget : public QWidget {
 public:
  GaugeWidget(Gauge& gauge, QWidget* parent) : QWidget(parent), gauge_(gauge) {
    // paintEvent fills every pixel itself, so Qt does not need to erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor fore = ToQColor(gauge_.ForeColor());
    QColor back = ToQColor(gauge_.BackColor());
    QRect frame = rect();
    painter.fillRect(frame, back);
    painter.setPen(ToQColor(clBlack));
    // The outline's right and bottom edges fall on the last pixel column and row, which is why the
    // rect is shrunk by one there.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    QRect inside = frame.adjusted(1, 1, -1, -1);
    QRect bar = inside;
    // The inner width is multiplied by the percentage and then divided by 100 in integers. For
    // example, 198 inner pixels at 37 give a 73-pixel bar.
    bar.setWidth(inside.width() * gauge_.Progress() / 100);
    painter.fillRect(bar, fore);
    QString text = ToQt(gauge_.PercentText());
    painter.setFont(font());
    painter.save();
    // The same centred text is drawn twice. Clipped to the bar it is drawn in the back colour;
    // clipped to the rest it is drawn in the fore colour. Each part therefore contrasts with what
    // lies under it.
    painter.setClipRect(bar);
    painter.setPen(back);
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.restore();
    // Starts at the column after the bar's last one and spans the remaining inner width.
    painter.setClipRect(
        QRect(bar.right() + 1, inside.top(), inside.width() - bar.width(), inside.height()));
    painter.setPen(fore);
    painter.drawText(inside, Qt::AlignCenter, text);
  }

 private:
  Gauge& gauge_;
};

class GaugePeer : public QtPeer {
 public:
  GaugePeer(Gauge& gauge, QWidget* widget) : QtPeer(gauge, widget), gauge_(gauge) {}

 protected:
  // A repaint is enough, because paintEvent reads progress, text and colours from the model each
  // time.
  void SyncContent() override { Widget()->update(); }
  void SyncAccessible(bool announce) override {
    QtPeer::SyncAccessible(announce);
    // Only a change from the last announced value raises an event. Because announced_ starts at 0,
    // the first progress away from 0 is the first one announced.
    if (!announce || gauge_.Progress() == announced_) return;
    announced_ = gauge_.Progress();
    QAccessibleValueChangeEvent event(Widget(), announced_);
    Announce(event);
  }
  void SyncColor() override { Widget()->update(); }

 private:
  Gauge& gauge_;
  int announced_ = 0;
};

// The control paints everything itself; nothing is erased before.
class GraphicWidget : public QWidget {
 public:
  GraphicWidget(GraphicControl& control, QWidget* parent) : QWidget(parent), control_(control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // A drawing-only control never takes the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    double factor = ScaleFactor();
    // The control paints in layout units. The painter is scaled by the screen factor, so the
    // canvas works with the control's unscaled Width and Height.
    painter.scale(factor, factor);
    QtCanvas canvas(painter, control_.Width(), control_.Height());
    // The canvas borrows the painter and lives only for this paint event.
    DispatchFor(control_, [this, &canvas] { control_.Paint(canvas); });
  }

 private:
  GraphicControl& control_;
};

class GraphicPeer : public QtPeer {
 public:
  GraphicPeer(GraphicControl& control, QWidget* widget) : QtPeer(control, widget) {}

 protected:
  void SyncContent() override { Widget()->update(); }
  void SyncColor() override { Widget()->update(); }
};

}  // namespace

}  // namespace brontel::ui::qt

namespace brontel::ui {

std::unique_ptr<ControlPeer> MakeGaugePeer(Control& control) {
  // The cast holds only when this maker is chosen for a Gauge.
  auto& gauge = static_cast<Gauge&>(control);
  return std::make_unique<qt::GaugePeer>(gauge,
                                         new qt::GaugeWidget(gauge, qt::ParentWidget(control)));
}

std::unique_ptr<ControlPeer> MakeGraphicPeer(Control& control) {
  auto& graphic = static_cast<GraphicControl&>(control);
  return std::make_unique<qt::GraphicPeer>(
      graphic, new qt::GraphicWidget(graphic, qt::ParentWidget(control)));
}

}  // namespace brontel::ui
