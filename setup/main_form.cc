/*
 * The main window's own behaviour, apart from the installation sequence: it registers the gradient
 * class and the handler names the layout binds to, looks up each component by its layout name, and
 * on creation sets the captions and places the panels. It then moves from the welcome panel to the
 * folder panel. On the folder panel, the folder text follows the directory list, and the drive box
 * keeps a drive only when its root can be reached, otherwise going back to the drive saved at the
 * last click. The component pointers are usable only once BindComponents has run.
 */
#include "setup/main_form.h"

#include <string>

#include "base/strings.h"
#include "platform/env.h"
#include "platform/file_system.h"
#include "setup/core/paths.h"
#include "ui/application.h"
#include "ui/class_registry.h"
#include "ui/handler_table.h"
#include "ui/message_dlg.h"

namespace brontel {

// CenterPanels reads the window's size through this pointer, so it must already point at this
// window when FormCreate runs; ProgramRun::Release sets it back to null.
TfrmMain* frmMain = nullptr;

namespace {
constexpr char kProductTitle[] = "Brontel 2.02";
}  // namespace

TfrmMain::TfrmMain(ui::Application& app) : ui::Form(app, "TfrmMain", "MAIN") {}

// Registered under the name the layout uses, so the layout's gradient component can be made and
// found as Gradient1.
void TfrmMain::AddClasses(ui::ClassRegistry& classes) { classes.Add<TGradient>("TGradient"); }

// Each lambda captures this and forwards to the member of the same name, so the table's entries
// are only usable while the form exists.
void TfrmMain::PublishHandlers(ui::HandlerTable& handlers) {
  using ui::Component;
  handlers.Add<ui::NotifyEvent>("FormCreate", [this](Component& s) { FormCreate(s); });
  handlers.Add<ui::NotifyEvent>("btnContinueClick", [this](Component& s) { btnContinueClick(s); });
  handlers.Add<ui::NotifyEvent>("btnCancelClick", [this](Component& s) { btnCancelClick(s); });
  handlers.Add<ui::NotifyEvent>("dirChange", [this](Component& s) { dirChange(s); });
  handlers.Add<ui::NotifyEvent>("driveClick", [this](Component& s) { driveClick(s); });
  handlers.Add<ui::NotifyEvent>("driveChange", [this](Component& s) { driveChange(s); });
  // Unlike the others, this event passes can_close by reference for the handler to set.
  handlers.Add<ui::CloseQueryEvent>(
      "FormCloseQuery", [this](Component& s, bool& can_close) { FormCloseQuery(s, can_close); });
  handlers.Add<ui::NotifyEvent>("btnDirContinueClick",
                                [this](Component& s) { btnDirContinueClick(s); });
}

// Get finds a component by its layout name and type; the pointers stay owned by the form.
void TfrmMain::BindComponents() {
  Gradient1 = &Get<TGradient>("Gradient1");
  lblShadowName = &Get<ui::Label>("lblShadowName");
  lblTopName = &Get<ui::Label>("lblTopName");
  Label4 = &Get<ui::Label>("Label4");
  Label3 = &Get<ui::Label>("Label3");
  WelcomePanel = &Get<ui::Panel>("WelcomePanel");
  imgIcon = &Get<ui::Image>("imgIcon");
  lblWelcome = &Get<ui::Label>("lblWelcome");
  lblProgram = &Get<ui::Label>("lblProgram");
  Label1 = &Get<ui::Label>("Label1");
  btnContinue = &Get<ui::Button>("btnContinue");
  btnCancel = &Get<ui::Button>("btnCancel");
  PathPanel = &Get<ui::Panel>("PathPanel");
  lblDestDir = &Get<ui::Label>("lblDestDir");
  txtDestPath = &Get<ui::Edit>("txtDestPath");
  btnDirContinue = &Get<ui::Button>("btnDirContinue");
  btnDestCancel = &Get<ui::Button>("btnDestCancel");
  dir = &Get<ui::DirectoryListBox>("dir");
  drive = &Get<ui::DriveComboBox>("drive");
}

void TfrmMain::FormCreate(ui::Component&) {
  // From here on the list reports its folder in small letters.
  dir->SetDirectory(LowerAscii(dir->Directory()));
  lblWelcome->SetCaption("Welcome to Brontel Setup!");
  lblProgram->SetCaption("This program will install Brontel on your system.");
  lblTopName->SetCaption(kProductTitle);
  lblShadowName->SetCaption(kProductTitle);
  SetCaption("Brontel Setup");
  // Runs after the captions are set, and leaves only the welcome panel showing.
  CenterPanels();
}

void TfrmMain::CenterPanels() {
  // The restored size, read once: the panels are not moved when the window is maximised.
  const int width = frmMain->Width();
  const int height = frmMain->Height();
  // Integer halves: a window 600 high with a panel 200 high gives the welcome panel a top of 300 -
  // 100 - 12 = 188, and the folder panel a top of 200.
  WelcomePanel->SetTop(height / 2 - WelcomePanel->Height() / 2 - 12);
  WelcomePanel->SetLeft(width / 2 - WelcomePanel->Width() / 2);
  PathPanel->SetTop(height / 2 - PathPanel->Height() / 2);
  PathPanel->SetLeft(width / 2 - PathPanel->Width() / 2);
  PathPanel->Hide();
}

void TfrmMain::btnContinueClick(ui::Component&) {
  // The folder text is set to first_folder_ (the /D= value or the default) each time this runs,
  // replacing what the directory list may have put there.
  txtDestPath->SetText(first_folder_);
  WelcomePanel->Hide();
  PathPanel->Show();
}

void TfrmMain::btnCancelClick(ui::Component&) { Close(); }

void TfrmMain::dirChange(ui::Component&) {
  // Choosing a folder in the list proposes a "Brontel" subfolder of it, not the folder itself.
  txtDestPath->SetText(WithTrailingBackslash(dir->Directory()) + "Brontel");
}

// driveChange puts this value back when a newly chosen drive cannot be reached; it is 0 before any
// click.
void TfrmMain::driveClick(ui::Component&) { SavedDrive = drive->Drive(); }

void TfrmMain::driveChange(ui::Component&) {
  const char letter = drive->Drive();
  // Only a reachable drive reaches the directory list; otherwise the box returns to SavedDrive and
  // the list is left unchanged.
  if (DriveAccessible(letter)) {
    dir->SetDrive(letter);
  } else {
    drive->SetDrive(SavedDrive);
  }
}

bool TfrmMain::DriveAccessible(char letter) {
  // For 'd' this gives "d:\".
  const std::string root = std::string(1, letter) + ":\\";
  std::optional<std::uint32_t> attributes = GetApplication().Env().Files().GetAttributes(root);
  // Reachable means the attributes could be read and mark a directory; no attributes at all (for
  // example, a drive without a disc) also gets the box and false.
  if (attributes && (*attributes & platform::kAttrDirectory)) return true;
  ui::MessageDlg("Unable to access " + root, ui::MsgDlgType::kError, ui::mbOK);
  return false;
}

void TfrmMain::FormCloseQuery(ui::Component&, bool& can_close) {
  // Only Yes lets the window close; any other answer keeps it open.
  can_close = ui::MessageDlg(
                  "Setup is not complete.  If you abort now, the program may not run properly.  "
                  "Are you sure you want to cancel installation? ",
                  ui::MsgDlgType::kWarning, ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
}

}  // namespace brontel
