// Peers of the folder list and the drive box.
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <span>

#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/form.h"
#include "ui/peer_makers.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_peer.h"

namespace brontel::ui::qt {

namespace {

// Item data role that carries each line's level: SyncContent writes it from the model and
// IndentDelegate::paint reads it back. It sits one past Qt::UserRole so it stays clear of Qt's own
// roles.
constexpr int kLevelRole = Qt::UserRole + 1;

// A folder picture with its background (the colour of its corner pixels) left clear, so that
// the list's own colour shows there; a null icon when there is no picture.
QIcon FolderIcon(bool open) {
  std::span<const unsigned char> bytes = DirectoryListBox::FolderPicture(open);
  QImage picture;
  // An empty picture and one Qt cannot decode both give a null icon, and the lines then show text
  // alone.
  if (bytes.empty() || !picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) {
    return QIcon();
  }
  // Converted to ARGB32 so that the pixels cleared below can hold an alpha value.
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  // Only the top-left pixel is sampled. Every pixel of exactly that colour anywhere in the picture
  // becomes fully transparent, not just the pixels joined to the corner.
  const QRgb background = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) == background) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return QIcon(QPixmap::fromImage(picture));
}

// Indents each line by its level and gives every line the list's item height.
class IndentDelegate : public QStyledItemDelegate {
 public:
  IndentDelegate(DirectoryListBox& list, QObject* parent)
      : QStyledItemDelegate(parent), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented = option;
    // Only the painted rect moves, and icon and text shift together. For example, a line at level
    // 2 starts Scale(20) pixels in from the left edge.
    indented.rect.adjust(index.data(kLevelRole).toInt() * Scale(10), 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Every line gets the one height the model gives, which is what setUniformItemSizes in the
    // peer relies on.
    size.setHeight(Scale(list_.ItemHeight()));
    return size;
  }

 private:
  DirectoryListBox& list_;
};

// Enter goes to the form's default button first, as a dialog key; only when no button takes it
// does it open the chosen line.
class DirectoryListWidget : public QListWidget {
 public:
  DirectoryListWidget(DirectoryListBox& list, QWidget* parent) : QListWidget(parent), list_(list) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Accepted before dispatching, so the key is not passed on to the parent widget as well.
      event->accept();
      DispatchFor(list_, [this] {
        Form* form = list_.Owner();
        // The form's default button wins when the form takes Enter. With no owner form, or when
        // HandleDialogKey declines, the model's current ItemIndex is opened.
        if (form == nullptr || !form->HandleDialogKey(DialogKey::kEnter)) {
          list_.OpenItem(list_.ItemIndex());
        }
      });
      return;
    }
    QListWidget::keyPressEvent(event);
  }

 private:
  DirectoryListBox& list_;
};

class DirectoryListPeer : public QtPeer {
 public:
  DirectoryListPeer(DirectoryListBox& list, DirectoryListWidget* widget)
      : QtPeer(list, widget), list_(list), q_(widget) {
    // The delegate is parented to the widget, so Qt deletes it along with the widget.
    q_->setItemDelegate(new IndentDelegate(list_, q_));
    q_->setUniformItemSizes(true);
    // Keyboard and mouse moves of the current row go straight to the model. SyncContent blocks
    // this signal so that its own clear and setCurrentRow do not echo back here.
    QObject::connect(q_, &QListWidget::currentRowChanged, q_,
                     [this](int row) { list_.SetItemIndex(row); });
    QObject::connect(q_, &QListWidget::itemDoubleClicked, q_, [this](QListWidgetItem* item) {
      // The row number is captured rather than the item, since SyncContent's clear deletes every
      // item.
      int row = q_->row(item);
      DispatchFor(list_, [this, row] { list_.OpenItem(row); });
    });
  }

 protected:
  void SyncContent() override {
    // Without the blocker, clear() would report row -1 to SetItemIndex and the model would lose
    // its chosen line.
    QSignalBlocker block(q_);
    q_->clear();
    for (const DirectoryListBox::Item& item : list_.Items()) {
      // Each line takes the open or the closed folder icon according to item.open.
      auto* line = new QListWidgetItem(item.open ? open_ : closed_, ToQt(item.text));
      line->setData(kLevelRole, item.level);
      q_->addItem(line);
    }
    const int line = Scale(list_.ItemHeight());
    // Icons are two pixels smaller than the scaled line height, leaving a pixel of margin. For
    // example, a line height that scales to 18 gives 16×16 icons.
    q_->setIconSize(QSize(line - 2, line - 2));
    // Set after the rows exist, so the model's index can select one of them.
    q_->setCurrentRow(list_.ItemIndex());
    // Lays the items out now, so the new icon size and the delegate's height take effect at once.
    q_->doItemsLayout();
  }

 private:
  DirectoryListBox& list_;
  DirectoryListWidget* q_;
  // Both icons are built once per peer. Each is null when its picture is absent or unreadable.
  const QIcon open_ = FolderIcon(true);
  const QIcon closed_ = FolderIcon(false);
};

class DriveComboPeer : public QtPeer {
 public:
  DriveComboPeer(DriveComboBox& box, QComboBox* widget)
      : QtPeer(box, widget), box_(box), q_(widget) {
    QObject::connect(q_, &QComboBox::activated, q_, [this](int index) {
      // SyncContent runs only if the handler left the combo box widget alive.
      QPointer<QComboBox> alive(q_);
      DispatchFor(box_, [this, index] { box_.UserSelected(index); });
      // Whatever the handlers did, show the drive the box holds now.
      if (alive) SyncContent();
    });
  }

 protected:
  void SyncContent() override {
    QSignalBlocker block(q_);
    // The box is cleared and refilled only when the number of drives differs, so an activation
    // that only changes the index keeps the existing entries.
    if (q_->count() != static_cast<int>(box_.Items().size())) {
      q_->clear();
      // Every entry shares the style's hard-disk icon.
      QIcon icon = q_->style()->standardIcon(QStyle::SP_DriveHDIcon);
      for (const std::string& item : box_.Items()) q_->addItem(icon, ToQt(item));
    }
    // Always taken from the model, so a choice the handler did not keep is shown as the model's
    // index.
    q_->setCurrentIndex(box_.ItemIndex());
  }

 private:
  DriveComboBox& box_;
  QComboBox* q_;
};

}  // namespace

}  // namespace brontel::ui::qt

namespace brontel::ui {

std::unique_ptr<ControlPeer> MakeDirectoryListPeer(Control& control) {
  // The cast holds only when this maker is chosen for a DirectoryListBox.
  auto& list = static_cast<DirectoryListBox&>(control);
  return std::make_unique<qt::DirectoryListPeer>(
      list, new qt::DirectoryListWidget(list, qt::ParentWidget(control)));
}

std::unique_ptr<ControlPeer> MakeDriveComboPeer(Control& control) {
  auto& box = static_cast<DriveComboBox&>(control);
  return std::make_unique<qt::DriveComboPeer>(box, new QComboBox(qt::ParentWidget(control)));
}

}  // namespace brontel::ui
