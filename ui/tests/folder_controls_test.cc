/*
 * Tests the folder list and the drive box together on one form, over an in-memory file system
 * provided by the application's Env. The tests cover what the list shows, how it and the process's
 * current folder move, the order of the drive box's click and change events, and how Enter in the
 * list is shared with a default button. Each handler logs one line, so a test compares the whole
 * sequence of events at once.
 */
#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/file_system.h"
#include "platform/testing/memory_env.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

namespace input = testing;

// Drive c: holds Games\Old and Tools; the process starts in c:\Games. Drive d: holds Music.
// The controls see them through the application's Env, held in memory.
class FolderControlsTest : public ::testing::Test {
 protected:
  // A false result from CreateDir, ChangeDirectory and Rename is taken as success throughout. The
  // application is held by pointer so it can be made here, after the folders exist and C:\Games is
  // current.
  FolderControlsTest() {
    for (const char* folder : {"C:\\Games", "C:\\Games\\Old", "C:\\Tools", "D:\\Music"}) {
      EXPECT_FALSE(fs_.CreateDir(folder)) << folder;
    }
    EXPECT_FALSE(fs_.ChangeDirectory("C:\\Games"));
    app_ = std::make_unique<Application>(testing::CreateTestBackend());
    // The env is set before any form is loaded, so the controls read drives and folders from
    // memory.
    app_->SetEnv(&env_);
  }

  // extra is appended to the layout text to add controls to the form.
  void Load(const std::string& extra = "") {
    // Each logged line reads "what directory drive", for instance "dir C:\Games\Old C" after
    // opening Old.
    auto record = [this](const char* what) {
      return [this, what](Component&) {
        events_.push_back(std::string(what) + " " + list_->Directory() + " " +
                          std::string(1, box_->Drive()));
      };
    };
    app_->CreateForm(form_,
                     "frmTest: TTestForm\n"
                     "  ClientSize = 300, 300\n"
                     "dir: DirectoryListBox in frmTest\n"
                     "  Bounds = 10, 10, 200, 200\n"
                     "  OnChange = DirChanged\n"
                     "drive: DriveComboBox in frmTest\n"
                     "  Bounds = 10, 220, 200, 22\n"
                     "  OnClick = DriveClicked\n"
                     "  OnChange = DriveChanged\n" +
                         extra,
                     [&](HandlerTable& handlers) {
                       handlers.Add<NotifyEvent>("DirChanged", record("dir"));
                       handlers.Add<NotifyEvent>("DriveClicked", record("click"));
                       handlers.Add<NotifyEvent>("DriveChanged", record("change"));
                       handlers.Add<NotifyEvent>("Go",
                                                 [this](Component&) { events_.push_back("go"); });
                     });
    list_ = &form_->Get<DirectoryListBox>("dir");
    box_ = &form_->Get<DriveComboBox>("drive");
  }

  // Gives one text per line: a '>' for each level and a '[' for an open line, so {level 1, open,
  // Games} reads ">[Games".
  static std::vector<std::string> Texts(const DirectoryListBox& list) {
    std::vector<std::string> texts;
    for (const DirectoryListBox::Item& item : list.Items()) {
      texts.push_back(std::string(item.level, '>') + (item.open ? "[" : "") + item.text);
    }
    return texts;
  }

  platform::testing::MemoryEnv env_{platform::Env::Default(), "CD"};
  // A reference into env_, which is declared first and so is built first.
  platform::FileSystem& fs_ = env_.Files();
  std::unique_ptr<Application> app_;
  TestForm* form_ = nullptr;
  DirectoryListBox* list_ = nullptr;
  DriveComboBox* box_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(FolderControlsTest, TheListShowsThePathThenTheSubfolders) {
  Load();
  EXPECT_EQ(list_->Directory(), "C:\\Games");
  // The lines of the path are open, the root then Games, and the subfolder Old follows one level
  // deeper. The current line, Games, is item 1.
  EXPECT_EQ(Texts(*list_), (std::vector<std::string>{"[C:\\", ">[Games", ">>Old"}));
  EXPECT_EQ(list_->ItemIndex(), 1);
  EXPECT_EQ(list_->Drive(), 'C');
  EXPECT_TRUE(events_.empty());
}

TEST_F(FolderControlsTest, OpeningALineMovesTheListAndTheProcess) {
  Load();
  list_->OpenItem(2);
  EXPECT_EQ(list_->Directory(), "C:\\Games\\Old");
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\Games\\Old");
  EXPECT_EQ(Texts(*list_), (std::vector<std::string>{"[C:\\", ">[Games", ">>[Old"}));
  list_->OpenItem(0);
  EXPECT_EQ(list_->Directory(), "C:\\");
  // From the root the list shows its subfolders, Games and Tools, and Games is no longer open.
  EXPECT_EQ(Texts(*list_), (std::vector<std::string>{"[C:\\", ">Games", ">Tools"}));

  form_->Show();
  app_->ProcessMessages();
  input::DoubleClickItem(*list_, 2);  // Tools, through the toolkit
  EXPECT_EQ(list_->Directory(), "C:\\Tools");
  // One dir event per move, whether the move came from code or from a toolkit double-click.
  EXPECT_EQ(events_,
            (std::vector<std::string>{"dir C:\\Games\\Old C", "dir C:\\ C", "dir C:\\Tools C"}));
}

TEST_F(FolderControlsTest, TheListKeepsTheSpellingItWasGiven) {
  Load();
  list_->SetDirectory("c:\\games");
  EXPECT_EQ(list_->Directory(), "c:\\games");
  // The path is shown in the case it was given, while the subfolder keeps the case it has on disk.
  EXPECT_EQ(Texts(*list_), (std::vector<std::string>{"[c:\\", ">[games", ">>Old"}));
  list_->SetDirectory("c:\\games");  // the same text: no change
  list_->SetDirectory("");           // nothing at all
  EXPECT_EQ(events_, (std::vector<std::string>{"dir c:\\games C"}));
}

TEST_F(FolderControlsTest, AFolderThatCannotBeEnteredLeavesTheListAlone) {
  Load();
  EXPECT_THROW(list_->SetDirectory("C:\\Nowhere"), EInOutError);
  EXPECT_FALSE(fs_.Rename("C:\\Games\\Old", "C:\\Gone"));  // gone from under the list
  EXPECT_THROW(list_->OpenItem(2), EInOutError);
  EXPECT_EQ(list_->Directory(), "C:\\Games");
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\Games");
  // Both failures leave the directory, the current folder and the events unchanged.
  EXPECT_TRUE(events_.empty());
}

TEST_F(FolderControlsTest, ChangingDriveGoesWhereTheListLastWasOnIt) {
  Load();
  list_->SetDrive('c');  // the drive it is on, in the other case: nothing
  list_->SetDrive('d');
  // On a drive the list has not been on yet, it goes to the root, written in the case of the
  // letter given.
  EXPECT_EQ(list_->Directory(), "d:\\");
  EXPECT_EQ(Texts(*list_), (std::vector<std::string>{"[d:\\", ">Music"}));
  list_->OpenItem(1);
  list_->SetDrive('C');
  // Back on C, the list returns to C:\Games, where it last was on that drive.
  EXPECT_EQ(list_->Directory(), "C:\\Games");
  list_->SetDrive('D');
  EXPECT_EQ(list_->Directory(), "d:\\Music");
  // Four changes were logged: d:\, d:\Music, C:\Games and d:\Music. The same-drive call gave none.
  EXPECT_EQ(events_.size(), 4u);
}

TEST_F(FolderControlsTest, TheDriveBoxRaisesClickBeforeItTakesTheChoice) {
  Load();
  // The items are lower-case, while Drive starts as an upper-case C.
  EXPECT_EQ(box_->Items(), (std::vector<std::string>{"c:", "d:"}));
  EXPECT_EQ(box_->Drive(), 'C');
  EXPECT_EQ(box_->ItemIndex(), 0);
  form_->Show();
  app_->ProcessMessages();

  input::ChooseDrive(*box_, 1);
  input::ChooseDrive(*box_, 1);  // the same drive again: a click, no change
  box_->SetDrive('c');           // by code: a change, no click
  box_->SetDrive('C');           // the same letter in the other case: nothing
  // The click is raised while the drive is still C, and the change after it sees d.
  EXPECT_EQ(events_, (std::vector<std::string>{"click C:\\Games C", "change C:\\Games d",
                                               "click C:\\Games d", "change C:\\Games c"}));
  EXPECT_EQ(box_->Drive(), 'c');
  EXPECT_EQ(box_->ItemIndex(), 0);
}

TEST_F(FolderControlsTest, AChangeHandlerMayPutTheBoxBack) {
  Load();
  box_->OnChange = [this](Component&) {
    events_.push_back(std::string("change ") + box_->Drive());
    if (box_->Drive() == 'd') box_->SetDrive('c');
  };
  // UserSelected raises the click and then the change to d. Inside that change the handler's
  // SetDrive raises a second change, to c.
  box_->UserSelected(1);
  EXPECT_EQ(box_->Drive(), 'c');
  EXPECT_EQ(box_->ItemIndex(), 0);
  EXPECT_EQ(events_, (std::vector<std::string>{"click C:\\Games C", "change d", "change c"}));
}

TEST_F(FolderControlsTest, EnterInTheListOpensTheLineUnlessADefaultButtonTakesIt) {
  Load();
  ASSERT_TRUE(input::ActivateWindow(*form_));
  list_->SetFocus();
  list_->SetItemIndex(2);
  input::PressKey(*form_, input::Key::kEnter);
  // With no default button, Enter opens the selected line, Old.
  EXPECT_EQ(list_->Directory(), "C:\\Games\\Old");
}

TEST_F(FolderControlsTest, EnterInTheListPressesTheDefaultButton) {
  Load(
      "btnGo: Button in frmTest\n"
      "  Bounds = 220, 10, 70, 25\n"
      "  Default = true\n"
      "  OnClick = Go\n");
  ASSERT_TRUE(input::ActivateWindow(*form_));
  list_->SetFocus();
  list_->SetItemIndex(2);
  input::PressKey(*form_, input::Key::kEnter);
  // The default button takes Enter: Go runs and the list stays on C:\Games.
  EXPECT_EQ(list_->Directory(), "C:\\Games");
  EXPECT_EQ(events_, (std::vector<std::string>{"go"}));
}

}  // namespace
}  // namespace brontel::ui
