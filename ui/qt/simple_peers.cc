// Peers of the plain controls: panel, label, button, edit box, image.
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/peer_makers.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_peer.h"

namespace brontel::ui::qt {

namespace {

// Panel: its colour and the bevels, outer then inner, each BevelWidth pixels wide.
class PanelWidget : public QWidget {
 public:
  PanelWidget(Panel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(panel_.Color()));
    QRect r = rect();
    // At least one pixel wide, even when the scaled bevel width comes out as 0.
    int width = std::max(1, Scale(panel_.BevelWidth()));
    // The outer bevel is drawn first. The inner bevel then continues inward from the already
    // shrunken rect.
    for (Bevel bevel : {panel_.BevelOuter(), panel_.BevelInner()}) {
      if (bevel == Bevel::kNone) continue;
      QColor light = ToQColor(clBtnHighlight);
      QColor dark = ToQColor(clBtnShadow);
      // A lowered bevel swaps the colours, so it looks pressed in.
      if (bevel == Bevel::kLowered) std::swap(light, dark);
      // Each pass shrinks r by one pixel on every side. The loop stops early once r is one pixel
      // wide or high.
      for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        painter.setPen(light);
        // The light top and left edges stop one pixel short of the far corners, which the dark
        // right and bottom edges then cover.
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(dark);
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
      }
    }
    if (!panel_.Caption().empty()) {
      painter.setPen(palette().color(QPalette::WindowText));
      // The caption is centred over the whole widget, not inside the bevels.
      painter.drawText(rect(), Qt::AlignCenter, ToQt(panel_.Caption()));
    }
  }

 private:
  Panel& panel_;
};

class PanelPeer : public QtPeer {
 public:
  PanelPeer(Panel& panel, QWidget* widget) : QtPeer(panel, widget) {}

 protected:
  // Every change only schedules a repaint, because paintEvent reads the panel model directly.
  void SyncText() override { Widget()->update(); }
  void SyncContent() override { Widget()->update(); }
  void SyncColor() override { Widget()->update(); }
};

class LabelPeer : public QtPeer {
 public:
  LabelPeer(Label& label, QLabel* widget) : QtPeer(label, widget), label_(label), q_(widget) {}

 protected:
  void SyncText() override { q_->setText(ToQt(label_.Caption())); }
  void SyncContent() override {
    q_->setWordWrap(label_.WordWrap());
    // Any alignment other than centre or right maps to left.
    Qt::Alignment h = label_.GetAlignment() == Alignment::kCenter  ? Qt::AlignHCenter
                      : label_.GetAlignment() == Alignment::kRight ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    // Text always sits at the top, whatever the horizontal alignment.
    q_->setAlignment(h | Qt::AlignTop);
    // The background depends on Transparent as well as on the colour, so it is reapplied whenever
    // the content changes.
    SyncColor();
  }
  void SyncColor() override {
    // A transparent label fills nothing, and the parent's painting shows through.
    q_->setAutoFillBackground(!label_.Transparent());
    QPalette palette = q_->palette();
    palette.setColor(QPalette::Window, ToQColor(label_.Color()));
    q_->setPalette(palette);
  }
  void FitSize() override {
    if (!label_.AutoSize()) {
      SyncBounds();  // the size the layout gives, whatever was fitted before
      return;
    }
    // From the layout's width each time: a wrapped label keeps it and takes the height its
    // lines need; a single line takes the size of its text.
    if (label_.WordWrap()) {
      int width = Scale(label_.Width());
      // heightForWidth gives the height the wrapped lines need at this width. Keeping at least 1
      // means the label never gets a zero height.
      q_->resize(width, std::max(q_->heightForWidth(width), 1));
    } else {
      q_->resize(q_->sizeHint());
    }
  }

 private:
  Label& label_;
  QLabel* q_;
};

// Enter is left to the form, which presses this button when it has the focus and can be
// pressed, else the default one. The toolkit's own press of a focused default button would
// also press one that was hidden or disabled with the focus still on it.
class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(QWidget* parent) : QPushButton(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Ignored, so the key event travels on to the parent widgets and the form's handling.
      event->ignore();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

class ButtonPeer : public QtPeer {
 public:
  ButtonPeer(Button& button, QPushButton* widget)
      : QtPeer(button, widget), button_(button), q_(widget) {
    // clicked covers mouse presses and Space alike, and both reach the model through DispatchFor.
    QObject::connect(q_, &QPushButton::clicked, q_,
                     [this] { DispatchFor(button_, [this] { button_.Click(); }); });
  }

 protected:
  void SyncText() override { q_->setText(ToQt(button_.Caption())); }
  void SyncContent() override {
    // Auto-default is off, so taking the focus never makes a button the default; only the model's
    // Default flag does.
    q_->setAutoDefault(false);
    q_->setDefault(button_.Default());
  }

 private:
  Button& button_;
  QPushButton* q_;
};

class EditPeer : public QtPeer {
 public:
  EditPeer(Edit& edit, QLineEdit* widget) : QtPeer(edit, widget), edit_(edit), q_(widget) {
    // textEdited fires only on the user's edits, not on setText, so SyncText does not loop back
    // into TextEdited.
    QObject::connect(q_, &QLineEdit::textEdited, q_, [this](const QString& text) {
      DispatchFor(edit_, [this, text] { edit_.TextEdited(FromQt(text)); });
    });
  }

 protected:
  void SyncText() override {
    QString text = ToQt(edit_.Text());
    // Set only when the text differs, since setText resets the cursor and would disturb typing
    // when the model echoes the same text back.
    if (q_->text() != text) q_->setText(text);
  }

 private:
  Edit& edit_;
  QLineEdit* q_;
};

// Image: the picture at the top-left corner, scaled to the screen like the layout.
class ImageWidget : public QWidget {
 public:
  ImageWidget(Image& image, QWidget* parent) : QWidget(parent), image_(image) {}
  void Reload() {
    std::span<const unsigned char> bytes = image_.Picture();
    // Cleared first, so a missing or unreadable picture leaves nothing to paint rather than the
    // previous picture.
    picture_ = QImage();
    if (!bytes.empty()) picture_.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // With no picture, nothing is painted at all.
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture's pixel size is passed through Scale, and it is drawn from the top-left corner.
    // Any part beyond the widget is clipped.
    QSize size(Scale(picture_.width()), Scale(picture_.height()));
    painter.drawImage(QRect(QPoint(0, 0), size), picture_);
  }

 private:
  Image& image_;
  QImage picture_;
};

class ImagePeer : public QtPeer {
 public:
  ImagePeer(Image& image, ImageWidget* widget) : QtPeer(image, widget), q_(widget) {}

 protected:
  // The bytes are read from the model and decoded again on each content sync.
  void SyncContent() override { q_->Reload(); }

 private:
  ImageWidget* q_;
};

}  // namespace

}  // namespace brontel::ui::qt

namespace brontel::ui {

std::unique_ptr<ControlPeer> MakePanelPeer(Control& control) {
  // The cast holds only when this maker is chosen for a Panel.
  auto& panel = static_cast<Panel&>(control);
  return std::make_unique<qt::PanelPeer>(panel,
                                         new qt::PanelWidget(panel, qt::ParentWidget(control)));
}

std::unique_ptr<ControlPeer> MakeLabelPeer(Control& control) {
  auto& label = static_cast<Label&>(control);
  auto* widget = new QLabel(qt::ParentWidget(control));
  // Plain text, so a caption containing markup characters is shown as written.
  widget->setTextFormat(Qt::PlainText);
  // Labels never take the focus. The focus goes to their buddy, which SyncAccessible sets.
  widget->setFocusPolicy(Qt::NoFocus);
  return std::make_unique<qt::LabelPeer>(label, widget);
}

std::unique_ptr<ControlPeer> MakeButtonPeer(Control& control) {
  auto& button = static_cast<Button&>(control);
  auto* widget = new qt::ButtonWidget(qt::ParentWidget(control));
  // Strong focus lets a button take the focus by Tab as well as by click.
  widget->setFocusPolicy(Qt::StrongFocus);
  return std::make_unique<qt::ButtonPeer>(button, widget);
}

std::unique_ptr<ControlPeer> MakeEditPeer(Control& control) {
  auto& edit = static_cast<Edit&>(control);
  // The cast holds only when this maker is chosen for an Edit, and the QLineEdit is handed to the
  // peer, which owns it.
  return std::make_unique<qt::EditPeer>(edit, new QLineEdit(qt::ParentWidget(control)));
}

std::unique_ptr<ControlPeer> MakeImagePeer(Control& control) {
  auto& image = static_cast<Image&>(control);
  return std::make_unique<qt::ImagePeer>(image,
                                         new qt::ImageWidget(image, qt::ParentWidget(control)));
}

}  // namespace brontel::ui
