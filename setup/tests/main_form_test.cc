#include "setup/main_form.h"

#include <gtest/gtest.h>

#include "platform/env.h"
#include "platform/file_system.h"
#include "platform/testing/fault_file_system.h"
#include "platform/testing/memory_env.h"
#include "ui/application.h"
#include "ui/testing/accessibility_tree.h"
#include "ui/testing/dialog_recorder.h"
#include "ui/testing/label_fit.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

namespace input = ui::testing;
using ui::ModalResult;

constexpr char kCloseQuestion[] =
    "Setup is not complete.  If you abort now, the program may not run properly.  Are you sure "
    "you want to cancel installation? ";

// The services of `target` (not owned), with every change to the files counted.
struct CountingEnv : platform::EnvWrapper {
  explicit CountingEnv(platform::Env& target) : EnvWrapper(&target), files(&target.Files()) {
    files.OnChange([this](platform::testing::Change) { ++changes; });
  }
  platform::FileSystem& Files() override { return files; }
  platform::testing::FaultFileSystem files;
  int changes = 0;
};

// Drive c: holds Work\Tools and the process starts in C:\Work; d: is an empty drive and x: a
// drive without a medium. The window sees them through the application's Env, held in memory.
class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() {
    EXPECT_FALSE(files_.CreateDir("C:\\Work"));
    EXPECT_FALSE(files_.CreateDir("C:\\Work\\Tools"));
    env_.MemoryFiles().AddMissingDrive('x');
    Restart();
  }
  ~MainFormTest() override { Stop(); }

  // A fresh application and main window, started in C:\Work.
  void Restart() {
    Stop();
    EXPECT_FALSE(files_.ChangeDirectory("C:\\Work"));
    app_ = std::make_unique<ui::Application>(ui::testing::CreateTestBackend());
    app_->SetEnv(&env_);
    app_->SetTitle("Setup");
    boxes_ = std::make_unique<ui::testing::DialogRecorder>(*app_);
    app_->CreateForm(frmMain);
    form_ = frmMain;
  }
  void Stop() {
    boxes_.reset();
    app_.reset();
    frmMain = nullptr;
    form_ = nullptr;
  }

  // Shows the window and presses Continue on the welcome panel.
  void ToFolderPanel() {
    ASSERT_TRUE(input::ActivateWindow(*form_));
    input::Click(*form_->btnContinue);
    ASSERT_TRUE(form_->PathPanel->Visible());
  }

  int LineOf(const std::string& text) const {
    const auto& items = form_->dir->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].text == text) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no line " << text;
    return -1;
  }
  int DriveLine(char letter) const {
    const auto& items = form_->drive->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].front() == letter) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no drive " << letter;
    return -1;
  }

  platform::testing::MemoryEnv env_{platform::Env::Default(), "CD"};
  platform::FileSystem& files_ = env_.Files();
  CountingEnv counting_{env_};  // for a test that sets it as the application's Env
  std::unique_ptr<ui::Application> app_;
  std::unique_ptr<ui::testing::DialogRecorder> boxes_;
  TfrmMain* form_ = nullptr;
};

TEST_F(MainFormTest, AFreshStartShowsTheWelcomePanel) {
  EXPECT_EQ(form_->Caption(), "Brontel Setup");
  EXPECT_EQ(form_->lblTopName->Caption(), "Brontel 2.02");
  EXPECT_EQ(form_->lblShadowName->Caption(), "Brontel 2.02");
  EXPECT_EQ(form_->Label3->Caption(), "by: Quorvane, Inc.");
  EXPECT_EQ(form_->Label4->Caption(), "by: Quorvane, Inc.");
  EXPECT_EQ(form_->lblWelcome->Caption(), "Welcome to Brontel Setup!");
  EXPECT_EQ(form_->lblProgram->Caption(), "This program will install Brontel on your system.");
  EXPECT_EQ(form_->Label1->Caption(), "Click Cancel to abort.");
  EXPECT_EQ(form_->lblDestDir->Caption(), "Select a directory  for installation:");
  EXPECT_EQ(form_->btnContinue->Caption(), "Continue");
  EXPECT_EQ(form_->btnDirContinue->Caption(), "Continue");
  EXPECT_EQ(form_->btnCancel->Caption(), "Cancel");
  EXPECT_EQ(form_->btnDestCancel->Caption(), "Cancel");
  EXPECT_EQ(form_->Gradient1->ColorStart(), ui::clBlue);
  EXPECT_EQ(form_->Gradient1->ColorEnd(), ui::clBlack);
  EXPECT_EQ(form_->Gradient1->ColorTable()[0], ui::clBlue);
  EXPECT_EQ(form_->lblTopName->GetFont().name, "Times New Roman");
  EXPECT_EQ(form_->GetWindowState(), ui::WindowState::kMaximized);
  EXPECT_EQ(form_->GetBorderIcons(), (ui::BorderIcons{true, false, false}));
  EXPECT_EQ(form_->dir->Directory(), "c:\\work");  // reported in small letters from the start
  EXPECT_TRUE(boxes_->Boxes().empty());

  // Placed from the restored size 675 × 426, and left there when the window is maximised.
  auto expect_places = [this] {
    EXPECT_EQ(form_->WelcomePanel->Left(), 190);
    EXPECT_EQ(form_->WelcomePanel->Top(), 111);
    EXPECT_EQ(form_->PathPanel->Left(), 180);
    EXPECT_EQ(form_->PathPanel->Top(), 77);
  };
  expect_places();
  form_->Show();
  app_->ProcessMessages();
  EXPECT_GT(form_->Width(), 675);
  expect_places();
  EXPECT_TRUE(form_->WelcomePanel->Showing());
  EXPECT_TRUE(form_->btnContinue->Showing());
  EXPECT_FALSE(form_->PathPanel->Showing());
  EXPECT_FALSE(form_->txtDestPath->Showing());
  EXPECT_EQ(form_->Gradient1->Width(), form_->ClientWidth());
  EXPECT_EQ(form_->Gradient1->Height(), form_->ClientHeight());
}

// Every text of the window shows whole on screens of the usual densities, those of the hidden
// folder panel too: each label is at least as large as the ink of its text in its own font, and
// lies inside its panel.
TEST_F(MainFormTest, EveryLabelShowsItsWholeTextAtEveryDensity) {
  form_->Show();
  for (const int dpi : {96, 120, 144, 192}) {
    input::SetDensity(*form_, dpi);
    EXPECT_EQ(input::CutLabels(*form_, dpi), std::vector<std::string>{});
  }
  input::SetDensity(*form_, 0);
}

// What a screen reader finds on each panel, read through the toolkit's accessibility interface:
// the shadows and the backdrop are left out, the picture and the edit box are named.
TEST_F(MainFormTest, AScreenReaderFindsEveryControlByRoleNameAndValue) {
  using Row = ui::testing::AccessibleRow;
  form_->Show();
  app_->ProcessMessages();
  const std::vector<Row> welcome = {
      {0, "frmMain", "window", "Brontel Setup", ""},
      {1, "lblTopName", "static text", "Brontel 2.02", ""},
      {1, "Label3", "static text", "by: Quorvane, Inc.", ""},
      {1, "WelcomePanel", "pane", "", ""},
      {2, "lblWelcome", "static text", "Welcome to Brontel Setup!", ""},
      {2, "imgIcon", "graphic", "Brontel", ""},
      {2, "lblProgram", "static text", "This program will install Brontel on your system.", ""},
      {2, "Label1", "static text", "Click Cancel to abort.", ""},
      {2, "btnContinue", "push button", "Continue", ""},
      {2, "btnCancel", "push button", "Cancel", ""},
  };
  ui::testing::ExpectAccessibleTree(ui::testing::ReadAccessibleTree(*form_), welcome);
  EXPECT_EQ(ui::testing::ReadWindowName(*form_), "Brontel Setup");

  ToFolderPanel();
  const std::vector<Row> folder = {
      {0, "frmMain", "window", "Brontel Setup", ""},
      {1, "lblTopName", "static text", "Brontel 2.02", ""},
      {1, "PathPanel", "pane", "", ""},  // its top is above the "by:" line's
      {2, "lblDestDir", "static text", "Select a directory for installation:", ""},
      {2, "txtDestPath", "text",
       "Select a directory for installation:", "C:\\Program Files\\Brontel"},
      {2, "dir", "list", "", ""},
      {2, "btnDirContinue", "push button", "Continue", ""},
      {2, "btnDestCancel", "push button", "Cancel", ""},
      {2, "drive", "combo box", "c:", "c:"},
      {1, "Label3", "static text", "by: Quorvane, Inc.", ""},
  };
  ui::testing::ExpectAccessibleTree(ui::testing::ReadAccessibleTree(*form_), folder);
}

// A screen reader follows the focus from panel to panel and from control to control. The
// toolkit announces each move; where the recorder cannot hear that (Qt offscreen), only that the
// focus got there is checked.
TEST_F(MainFormTest, TheFocusIsAnnouncedAsItMoves) {
  ASSERT_TRUE(input::ActivateWindow(*form_));
  ui::testing::AccessibleEventRecorder recorder;
  std::vector<std::string> reached;
  auto note = [this, &reached] {
    app_->ProcessMessages();
    const ui::Control* focused = form_->FocusedControl();
    reached.push_back(focused != nullptr ? focused->Name() : "");
  };
  input::Click(*form_->btnContinue);
  note();
  input::PressKey(*form_, input::Key::kTab);
  note();
  EXPECT_EQ(reached, (std::vector<std::string>{"txtDestPath", "btnDirContinue"}));
  std::vector<std::string> focus;
  for (const std::string& event : recorder.Events()) {
    if (event.starts_with("focus ")) focus.push_back(event);
  }
  if (!ui::testing::AccessibleEventRecorder::HearsFocus()) {
    EXPECT_EQ(focus, std::vector<std::string>{}) << "no focus event is made up";
    return;
  }
  ASSERT_GE(focus.size(), 2u) << ::testing::PrintToString(recorder.Events());
  EXPECT_EQ(std::vector<std::string>(focus.end() - 2, focus.end()),
            (std::vector<std::string>{"focus txtDestPath", "focus btnDirContinue"}));
}

// Every control of the folder panel that takes input is reached by Tab, all the way round, on
// screens of 96 and 192 pixels per inch, and a reader is told of each where the recorder hears
// the toolkit's focus announcements (not on Qt offscreen: there only the reach is checked).
TEST_F(MainFormTest, TabReachesEveryInputControlAtEachDensity) {
  ToFolderPanel();
  const std::vector<std::string> round = {"btnDirContinue", "btnDestCancel", "dir", "drive",
                                          "txtDestPath"};
  const std::vector<std::string> told =
      ui::testing::AccessibleEventRecorder::HearsFocus() ? round : std::vector<std::string>{};
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    input::SetDensity(*form_, dpi);
    form_->txtDestPath->SetFocus();
    app_->ProcessMessages();
    ui::testing::AccessibleEventRecorder recorder;
    std::vector<std::string> reached;
    for (std::size_t i = 0; i < round.size(); ++i) {
      input::PressKey(*form_, input::Key::kTab);
      const ui::Control* focused = form_->FocusedControl();
      reached.push_back(focused != nullptr ? focused->Name() : "");
    }
    app_->ProcessMessages();
    EXPECT_EQ(reached, round);
    std::vector<std::string> announced;
    for (const std::string& event : recorder.Events()) {
      if (event.starts_with("focus ")) announced.push_back(event.substr(6));
    }
    EXPECT_EQ(announced, told);
  }
  input::SetDensity(*form_, 0);
}

TEST_F(MainFormTest, ContinueShowsTheFolderPanelWithTheFixedFolder) {
  ToFolderPanel();
  EXPECT_FALSE(form_->WelcomePanel->Visible());
  EXPECT_TRUE(form_->txtDestPath->Showing());
  EXPECT_EQ(form_->txtDestPath->Text(), "C:\\Program Files\\Brontel");
  EXPECT_EQ(form_->dir->Directory(), "c:\\work");
}

TEST_F(MainFormTest, AFolderPickedInTheListReplacesTheText) {
  ToFolderPanel();
  input::TypeText(*form_->txtDestPath, "\\elsewhere");
  input::DoubleClickItem(*form_->dir, LineOf("Tools"));
  EXPECT_EQ(form_->txtDestPath->Text(), "c:\\work\\Tools\\Brontel");
  input::DoubleClickItem(*form_->dir, 0);
  EXPECT_EQ(form_->dir->Directory(), "c:\\");
  EXPECT_EQ(form_->txtDestPath->Text(), "c:\\Brontel");  // no doubled backslash at a root
  EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(MainFormTest, AnotherDriveMovesTheList) {
  ToFolderPanel();
  input::ChooseDrive(*form_->drive, DriveLine('d'));
  EXPECT_EQ(form_->SavedDrive, 'C');
  EXPECT_EQ(form_->dir->Directory(), "d:\\");
  EXPECT_EQ(form_->txtDestPath->Text(), "d:\\Brontel");
  EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(MainFormTest, AnUnreachableDriveIsReportedAndTheBoxGoesBack) {
  ToFolderPanel();
  input::TypeText(*form_->txtDestPath, "!");
  const std::string typed = form_->txtDestPath->Text();
  input::ChooseDrive(*form_->drive, DriveLine('x'));
  ASSERT_EQ(boxes_->Boxes().size(), 1u);
  EXPECT_EQ(boxes_->Boxes()[0].kind, ui::MsgDlgType::kError);
  EXPECT_EQ(boxes_->Boxes()[0].title, "Error");
  EXPECT_EQ(boxes_->Boxes()[0].text, "Unable to access x:\\");
  EXPECT_EQ(boxes_->Boxes()[0].buttons, ui::mbOK);
  EXPECT_EQ(form_->drive->Drive(), 'C');
  EXPECT_EQ(form_->drive->ItemIndex(), DriveLine('c'));
  EXPECT_EQ(form_->dir->Directory(), "c:\\work");
  EXPECT_EQ(form_->txtDestPath->Text(), typed);

  // From another drive, the box goes back to that one.
  input::ChooseDrive(*form_->drive, DriveLine('d'));
  input::ChooseDrive(*form_->drive, DriveLine('x'));
  ASSERT_EQ(boxes_->Boxes().size(), 2u);
  EXPECT_EQ(form_->drive->Drive(), 'd');
  EXPECT_EQ(form_->dir->Directory(), "d:\\");
}

TEST_F(MainFormTest, EveryWayToCloseAsksFirst) {
  struct Way {
    const char* name;
    bool folder_panel;
    std::function<void(TfrmMain&)> close;
  } const ways[] = {
      {"welcome Cancel", false, [](TfrmMain& f) { input::Click(*f.btnCancel); }},
      {"folder Cancel", true, [](TfrmMain& f) { input::Click(*f.btnDestCancel); }},
      {"close box", false, [](TfrmMain& f) { input::CloseWindow(f); }},
      {"close box on the folder panel", true, [](TfrmMain& f) { input::CloseWindow(f); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Restart();
    ASSERT_TRUE(input::ActivateWindow(*form_));
    if (way.folder_panel) input::Click(*form_->btnContinue);

    boxes_->Answer(ModalResult::kNo);
    way.close(*form_);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    const ui::MessageBoxRequest& box = boxes_->Boxes()[0];
    EXPECT_EQ(box.kind, ui::MsgDlgType::kWarning);
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text, kCloseQuestion);
    EXPECT_EQ(box.buttons, ui::mbYes | ui::mbNo);
    EXPECT_TRUE(form_->Visible());
    EXPECT_EQ(form_->PathPanel->Visible(), way.folder_panel);
    EXPECT_FALSE(app_->Terminated());

    boxes_->Answer(ModalResult::kYes);
    way.close(*form_);
    EXPECT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_FALSE(form_->Visible());
    EXPECT_TRUE(app_->Terminated());
  }
}

TEST_F(MainFormTest, EnterPressesTheVisiblePanelsDefaultButton) {
  ASSERT_TRUE(input::ActivateWindow(*form_));
  input::PressKey(*form_, input::Key::kEnter);
  EXPECT_TRUE(form_->PathPanel->Visible());

  int continued = 0;
  form_->btnDirContinue->OnClick = [&](ui::Component&) { ++continued; };
  form_->txtDestPath->SetFocus();
  input::PressKey(*form_, input::Key::kEnter);
  EXPECT_EQ(continued, 1);
  form_->dir->SetFocus();
  input::PressKey(*form_, input::Key::kEnter);
  EXPECT_EQ(continued, 2);

  // Another button of the panel with the focus takes Enter itself.
  boxes_->Answer(ModalResult::kNo);
  form_->btnDestCancel->SetFocus();
  input::PressKey(*form_, input::Key::kEnter);
  EXPECT_EQ(continued, 2);
  ASSERT_EQ(boxes_->Boxes().size(), 1u);
  EXPECT_EQ(boxes_->Boxes()[0].text, kCloseQuestion);
}

// Nobody places the focus here: it is wherever the window system and the forms layer leave it
// when the welcome panel goes and the folder panel comes.
TEST_F(MainFormTest, EnterTwiceFromTheStartAsksAboutTheFolder) {
  ASSERT_TRUE(input::ActivateWindow(*form_));
  input::PressKey(*form_, input::Key::kEnter);
  ASSERT_TRUE(form_->PathPanel->Visible());
  EXPECT_TRUE(form_->txtDestPath->Focused());

  boxes_->Answer(ModalResult::kNo);
  input::PressKey(*form_, input::Key::kEnter);
  ASSERT_EQ(boxes_->Boxes().size(), 1u);
  EXPECT_EQ(boxes_->Boxes()[0].text,
            "The directory C:\\Program Files\\Brontel does not exist. Create it?");
  EXPECT_TRUE(form_->PathPanel->Visible());
}

// What the folder panel's Continue makes of the typed text, through the real window: the
// creation question names the full folder, and a text that cannot be a folder is refused in an
// Error box of its own while the panel stays as it was. Every question is answered No, so
// nothing is made.
TEST_F(MainFormTest, ContinueMakesTheFolderFullOrRefusesIt) {
  // The longest name of the payload is "versions.txt", 12 characters: with its "\" a folder of
  // 246 characters keeps every path within 259.
  const std::string at_limit = "C:\\" + std::string(120, 'a') + "\\" + std::string(122, 'b');
  const std::string too_long = at_limit + "c";
  struct Case {
    std::string typed;
    std::string box;  // the first box's text
    bool refused;     // an Error box rather than the creation question
  } const cases[] = {
      {"", "Please enter the folder to install Brontel into.", true},
      {"   ", "Please enter the folder to install Brontel into.", true},
      {"foo\\bar", "The directory C:\\Work\\foo\\bar does not exist. Create it?", false},
      {"..\\..\\x", "The directory C:\\x does not exist. Create it?", false},
      {"Tools\\..\\.\\New", "The directory C:\\Work\\New does not exist. Create it?", false},
      {"\\rooted", "The directory C:\\rooted does not exist. Create it?", false},
      {"d:fresh", "The directory d:\\fresh does not exist. Create it?", false},
      {"C:\\Program Files\\Brontel\\",
       "The directory C:\\Program Files\\Brontel does not exist. "
       "Create it?",
       false},
      {"C:\\x\xC3\xA9\xC3\xBC\xC3\xBC",
       "The directory C:\\x\xC3\xA9\xC3\xBC\xC3\xBC does not "
       "exist. Create it?",
       false},
      {"C:\\\xE7\xA8\x8B\xE5\xBA\x8F",
       "The directory C:\\\xE7\xA8\x8B\xE5\xBA\x8F does not exist. "
       "Create it?",
       false},
      {"C:\\bad<>|\"?*name",
       "The folder C:\\bad<>|\"?*name cannot be used: the name "
       "\"bad<>|\"?*name\" contains the character \"<\", which Windows does "
       "not allow in names.",
       true},
      {"C:\\a:b",
       "The folder C:\\a:b cannot be used: the name \"a:b\" contains the character "
       "\":\", which Windows does not allow in names.",
       true},
      {"C:\\trail ",
       "The folder C:\\trail  cannot be used: the name \"trail \" ends with a "
       "blank, which Windows would drop.",
       true},
      {"C:\\trail.\\x",
       "The folder C:\\trail.\\x cannot be used: the name \"trail.\" ends with a "
       "dot, which Windows would drop.",
       true},
      {"C:\\CON",
       "The folder C:\\CON cannot be used: the name \"CON\" is a device name that "
       "Windows reserves.",
       true},
      {"C:\\Program Files\\nul.txt",
       "The folder C:\\Program Files\\nul.txt cannot be used: the "
       "name \"nul.txt\" is a device name that Windows reserves.",
       true},
      {"com1\\x",
       "The folder com1\\x cannot be used: the name \"com1\" is a device name that "
       "Windows reserves.",
       true},
      {"\\\\server\\share",
       "The folder \\\\server\\share cannot be used: network folders are not "
       "supported; choose a folder on a drive.",
       true},
      // A drive alone, or its root, would mix the files with everything else on it.
      {"C:", "Please choose a folder, not the root of a drive.", true},
      {"d:", "Please choose a folder, not the root of a drive.", true},
      {"C:\\", "Please choose a folder, not the root of a drive.", true},
      {"\\", "Please choose a folder, not the root of a drive.", true},
      {"..\\..\\..", "Please choose a folder, not the root of a drive.", true},
      // A drive that is not there, or has no medium, as the drive box says it.
      {"Q:\\x", "Unable to access q:\\", true},
      {"x:\\data", "Unable to access x:\\", true},
      // A file is no folder, nor can a folder be made below one.
      {"C:\\Work\\notes.txt",
       "The folder C:\\Work\\notes.txt cannot be used: it is a file, not a folder.", true},
      {"notes.txt\\Brontel",
       "The folder notes.txt\\Brontel cannot be used: C:\\Work\\notes.txt is a file, not a "
       "folder.",
       true},
      // A link, and a path through one: it is named with where it leads.
      {"C:\\Work\\linked",
       "The folder C:\\Work\\linked cannot be used: it is a link to C:\\Elsewhere; choose the "
       "folder it leads to, or another.",
       true},
      {"linked\\Brontel",
       "The folder linked\\Brontel cannot be used: C:\\Work\\linked is a link to C:\\Elsewhere; "
       "choose the folder it leads to, or another.",
       true},
      // Devices, also those the full path shows.
      {"C:\\a\\CONIN$",
       "The folder C:\\a\\CONIN$ cannot be used: the name \"CONIN$\" is a device name that "
       "Windows reserves.",
       true},
      {"C:\\a\\conout$.log",
       "The folder C:\\a\\conout$.log cannot be used: the name \"conout$.log\" is a device "
       "name that Windows reserves.",
       true},
      {"CLOCK$",
       "The folder CLOCK$ cannot be used: the name \"CLOCK$\" is a device name that Windows "
       "reserves.",
       true},
      // Too long for the shortcut and for programs that keep to Windows' path limit.
      {at_limit, "The directory " + at_limit + " does not exist. Create it?", false},
      {too_long,
       "The folder " + too_long +
           " cannot be used: it is 247 characters long, and the paths of the files in it would "
           "pass Windows' limit of 259 characters; choose one of at most 246 characters.",
       true},
  };
  {
    std::error_code error;
    auto file = files_.CreateWritableFile("C:\\Work\\notes.txt", error);
    ASSERT_TRUE(file) << error.message();
  }
  ASSERT_FALSE(files_.CreateDir("C:\\Elsewhere"));
  ASSERT_FALSE(env_.MemoryFiles().MakeLink("C:\\Work\\linked", "C:\\Elsewhere"));
  app_->SetEnv(&counting_);
  ToFolderPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes_->SetFallback(ModalResult::kNo);
    const std::size_t before = boxes_->Boxes().size();
    form_->txtDestPath->SetText("");
    input::TypeText(*form_->txtDestPath, c.typed);
    ASSERT_EQ(form_->txtDestPath->Text(), c.typed);
    input::Click(*form_->btnDirContinue);
    ASSERT_EQ(boxes_->Boxes().size(), before + 1);
    const ui::MessageBoxRequest& box = boxes_->Boxes().back();
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.kind, c.refused ? ui::MsgDlgType::kError : ui::MsgDlgType::kConfirmation);
    EXPECT_EQ(box.buttons, c.refused ? ui::mbOK : ui::mbYes | ui::mbNo);
    EXPECT_EQ(box.owner, form_);
    // The panel stays with the text as typed, and nothing was made.
    EXPECT_TRUE(form_->PathPanel->Showing());
    EXPECT_EQ(form_->txtDestPath->Text(), c.typed);
  }
  EXPECT_EQ(counting_.changes, 0);
}

TEST_F(MainFormTest, AHandlerFailureIsShownAndTheWindowStaysAsItWas) {
  ToFolderPanel();
  const int tools = LineOf("Tools");
  EXPECT_FALSE(files_.Rename("C:\\Work\\Tools", "C:\\Gone"));  // gone from under the list
  input::DoubleClickItem(*form_->dir, tools);
  ASSERT_EQ(boxes_->Boxes().size(), 1u);
  EXPECT_EQ(boxes_->Boxes()[0].title, "Setup");
  EXPECT_EQ(boxes_->Boxes()[0].icon, ui::MsgIcon::kStop);
  EXPECT_EQ(boxes_->Boxes()[0].text, "Cannot open the folder c:\\work\\Tools.");
  EXPECT_EQ(form_->dir->Directory(), "c:\\work");
  EXPECT_EQ(form_->txtDestPath->Text(), "C:\\Program Files\\Brontel");
  EXPECT_TRUE(form_->PathPanel->Visible());

  input::DoubleClickItem(*form_->dir, 0);  // and the window goes on working
  EXPECT_EQ(form_->txtDestPath->Text(), "c:\\Brontel");
}

}  // namespace
}  // namespace brontel
