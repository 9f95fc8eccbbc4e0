// The folder list shows the shipped folder pictures: the open one on each folder of the path,
// the closed one on each subfolder, with the list's own colour around them.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QString>
#include <memory>

#include "platform/env.h"
#include "platform/file_system.h"
#include "platform/testing/memory_env.h"
#include "ui/application.h"
#include "ui/directory_list_box.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_peer.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

// A picture as shipped in resources/, in a format whose pixels compare as colours.
QImage Shipped(const char* name) {
  QImage picture(QString::fromUtf8(BRONTEL_PICTURES_DIR "/") + QString::fromUtf8(name));
  return picture.convertToFormat(QImage::Format_ARGB32);
}

// How many pixels of `icon`, at the picture's own size, differ from `shipped`, whose background
// (the colour of its corner) must be clear.
int PixelsDiffering(const QIcon& icon, const QImage& shipped) {
  QImage shown = icon.pixmap(shipped.size()).toImage().convertToFormat(QImage::Format_ARGB32);
  if (shown.size() != shipped.size()) return shipped.width() * shipped.height();
  const QRgb background = shipped.pixel(0, 0);
  int differing = 0;
  for (int y = 0; y < shipped.height(); ++y) {
    for (int x = 0; x < shipped.width(); ++x) {
      const QRgb want = shipped.pixel(x, y);
      const QRgb got = shown.pixel(x, y);
      const bool same = want == background ? qAlpha(got) == 0 : got == want;
      if (!same) ++differing;
    }
  }
  return differing;
}

// Drive c: holds Games with the subfolders New and Old; the list starts in c:\Games.
class FolderPicturesTest : public ::testing::Test {
 protected:
  FolderPicturesTest() : app_(qt::CreateQtBackend()) {
    for (const char* folder : {"C:\\Games", "C:\\Games\\New", "C:\\Games\\Old"}) {
      EXPECT_FALSE(env_.Files().CreateDir(folder)) << folder;
    }
    EXPECT_FALSE(env_.Files().ChangeDirectory("C:\\Games"));
    app_.SetEnv(&env_);
  }

  platform::testing::MemoryEnv env_{platform::Env::Default(), "C"};
  Application app_;
};

TEST_F(FolderPicturesTest, OpenFoldersOnThePathClosedOnesBelow) {
  const QImage open = Shipped("folder_open.bmp");
  const QImage closed = Shipped("folder_closed.bmp");
  ASSERT_FALSE(open.isNull());
  ASSERT_FALSE(closed.isNull());
  ASSERT_NE(open, closed);

  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  ClientSize = 300, 300\n"
                  "dir: DirectoryListBox in frmTest\n"
                  "  Bounds = 10, 10, 200, 200\n");
  form->Show();
  app_.ProcessMessages();
  auto& list = form->Get<DirectoryListBox>("dir");
  auto* shown = qobject_cast<QListWidget*>(static_cast<qt::QtPeer*>(list.GetPeer())->Widget());
  ASSERT_NE(shown, nullptr);

  // C:\ and Games are the path; New and Old its subfolders.
  const bool path[] = {true, true, false, false};
  ASSERT_EQ(shown->count(), 4);
  for (int row = 0; row < shown->count(); ++row) {
    SCOPED_TRACE(shown->item(row)->text().toStdString());
    EXPECT_EQ(PixelsDiffering(shown->item(row)->icon(), path[row] ? open : closed), 0);
    EXPECT_NE(PixelsDiffering(shown->item(row)->icon(), path[row] ? closed : open), 0);
  }

  // Into a subfolder: it joins the path and shows open.
  list.OpenItem(3);
  app_.ProcessMessages();
  ASSERT_EQ(shown->count(), 3);
  for (int row = 0; row < shown->count(); ++row) {
    SCOPED_TRACE(shown->item(row)->text().toStdString());
    EXPECT_EQ(PixelsDiffering(shown->item(row)->icon(), open), 0);
  }
}

}  // namespace
}  // namespace brontel::ui
