// The program in each of its modes, started as main starts it: which of them make an
// application and which windows they show, and the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sha256.h"
#include "platform/testing/fault_file_system.h"
#include "setup/app_modules.h"
#include "setup/core/exit_codes.h"
#include "setup/core/journal.h"
#include "setup/core/product.h"
#include "setup/core/uninstall_entry.h"
#include "setup/program.h"
#include "setup/tests/install_fixture.h"
#include "setup/uninstall_program.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

namespace input = ui::testing;
using testing::kPayloadFiles;
using testing::PayloadFile;

class ProgramModesTest : public ::testing::Test {
 protected:
  // Runs the installer with `arguments`; `then` (when given) runs in its message loop.
  int Run(const std::vector<std::string>& arguments, std::function<void()> then = {}) {
    ProgramModules modules;
    AddProgramModules(modules);
    return RunInstaller(modules, services_, ParseCommandLine(arguments, std::nullopt),
                        "brontel-setup", CountedBackend(), NoWait(), [&](ui::Application& app) {
                          RecordedBoxes()(app);
                          if (then) app.Post(then);
                        });
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_) texts.push_back(box.text);
    return texts;
  }
  // Runs the uninstaller in `folder` (by default the installation folder) with `arguments`.
  int Uninstall(const std::vector<std::string>& arguments, std::string folder = "") {
    if (folder.empty()) folder = env_.Dest();
    services_.process.executable = folder + "\\" + kUninstallerName;
    ProgramModules modules;
    AddProgramModules(modules);
    const int code = RunUninstaller(modules, services_, ParseUninstallCommandLine(arguments),
                                    "uninstall", CountedBackend(), NoWait(), RecordedBoxes());
    services_.process.executable = env_.Installer();
    return code;
  }
  // Test backends, counted in backends_.
  BackendFactory CountedBackend() {
    return [this] {
      ++backends_;
      return ui::testing::CreateTestBackend();
    };
  }
  static Sleeper NoWait() {
    return [](std::chrono::milliseconds) {};
  }
  // Every box goes to boxes_ and is answered from answers_ (OK when it runs dry).
  std::function<void(ui::Application&)> RecordedBoxes() {
    return [this](ui::Application& app) {
      app.SetDialogHook([this](const ui::MessageBoxRequest& box) {
        boxes_.push_back(box);
        if (press_enter_) return box.default_button;
        if (answers_.empty()) return ui::ModalResult::kOk;
        const ui::ModalResult answer = answers_.front();
        answers_.pop_front();
        return answer;
      });
    };
  }
  // Every payload file as shipped but `changed`.
  void ExpectInstalledBut(const std::string& changed) const {
    for (const auto& name : kPayloadFiles) {
      if (name != changed) {
        EXPECT_EQ(env_.Read(env_.Dest() + "\\" + name), PayloadFile(name)) << name;
      }
    }
  }
  void ExpectInstalled() const {
    for (const auto& name : kPayloadFiles) {
      EXPECT_EQ(env_.Read(env_.Dest() + "\\" + name), PayloadFile(name)) << name;
    }
  }

  testing::InstallEnvironment env_;
  testing::RecordingEnv services_{&env_.Services()};
  int backends_ = 0;
  bool press_enter_ = false;  // every box answered as Enter answers it
  std::vector<ui::MessageBoxRequest> boxes_;
  std::deque<ui::ModalResult> answers_;
};

TEST_F(ProgramModesTest, ASilentRunMakesNoApplication) {
  EXPECT_EQ(Run({"/S"}), kExitInstalled);
  EXPECT_EQ(backends_, 0);
  ExpectInstalled();
  EXPECT_TRUE(env_.IsFile(env_.LinkFile()));

  // Nor does a refused line of an unattended run, which only the exit code (and a log) tells.
  EXPECT_EQ(Run({"/P", "/BACKUP=2"}), kExitBadCommandLine);
  EXPECT_EQ(backends_, 0);
}

// /P: the extraction dialog alone, on top, without its Cancel button, and never a box.
TEST_F(ProgramModesTest, APassiveRunShowsOnlyTheExtractionDialog) {
  bool only_the_dialog = false;
  platform::testing::FaultFileSystem watched(&env_.Files());
  watched.OnChange([&](platform::testing::Change call) {
    if (call != platform::testing::Change::kCreateFile || only_the_dialog) return;
    const ui::Application* app = ui::Application::Current();
    const auto* dialog = dynamic_cast<const TfrmCopy*>(app->BoxOwner());
    only_the_dialog = dialog != nullptr && app->MainForm() == dialog && dialog->Visible() &&
                      !dialog->btnCopyCancel->Visible() && frmMain == nullptr;
  });
  services_.files = &watched;
  EXPECT_EQ(Run({"/P", "/SHORTCUT=0"}), kExitInstalled);
  services_.files = nullptr;
  EXPECT_EQ(backends_, 1);
  EXPECT_TRUE(only_the_dialog);
  EXPECT_TRUE(boxes_.empty());
  ExpectInstalled();
  EXPECT_FALSE(env_.IsFile(env_.LinkFile()));

  // A failure is no box either: the exit code says it.
  env_.Write(env_.Dest() + "\\readme.txt", "old");
  ASSERT_FALSE(env_.Files().SetAttributes(env_.Dest() + "\\readme.txt", platform::kAttrReadOnly));
  EXPECT_EQ(Run({"/P"}), kExitFailed);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(env_.Read(env_.Dest() + "\\readme.txt"), "old");
}

// Without /S or /P the wizard's own mode says what is wrong with the line in a box.
TEST_F(ProgramModesTest, ARefusedLineOfTheWizardIsSaidInABox) {
  EXPECT_EQ(Run({"/Q"}), kExitBadCommandLine);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, ui::MsgDlgType::kError);
  EXPECT_EQ(boxes_[0].text,
            "The command line is refused: \"/Q\" is not a switch of this installer "
            "(brontel-setup /? lists the switches).");
  EXPECT_FALSE(env_.IsFolder(env_.Dest()));
}

// Without /S or /P the windows take the folder of /D= as the folder panel's first text, and /LOG=
// (quoted, as a package manager gives it) logs what they do as an unattended run logs it.
TEST_F(ProgramModesTest, TheWindowsStartAtTheGivenFolderAndLogTheirRun) {
  const std::string folder = "C:\\Other Place\\Brontel";
  answers_ = {ui::ModalResult::kYes, ui::ModalResult::kNo, ui::ModalResult::kYes,
              ui::ModalResult::kNo, ui::ModalResult::kOk};
  std::string first_text;
  const int code = Run({"/LOG=\"C:\\setup run.log\"", "/D=C:\\Other", "Place\\Brontel"}, [&] {
    ASSERT_TRUE(input::ActivateWindow(*frmMain));
    input::Click(*frmMain->btnContinue);
    first_text = frmMain->txtDestPath->Text();
    input::Click(*frmMain->btnDirContinue);
  });
  EXPECT_EQ(code, kExitInstalled);
  EXPECT_EQ(first_text, folder);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"The directory " + folder + " does not exist. Create it?",
                                      testing::kBackupQuestion, testing::kShortcutQuestion,
                                      testing::kReadmeQuestion, testing::kComplete}));
  for (const auto& name : kPayloadFiles) {
    EXPECT_TRUE(env_.Read(folder + "\\" + name) == PayloadFile(name)) << name;
  }
  const std::string log = env_.Read("C:\\setup run.log");
  EXPECT_TRUE(log.starts_with(std::string("Brontel Setup ") + kProductVersion +
                              "\r\nCommand line: brontel-setup\r\n"))
      << log;
  for (const std::string& line :
       {"Destination: " + folder, std::string("Back up replaced files: no"),
        "Expanded " + folder + "\\readme.txt", std::string("Start Menu shortcut: yes"),
        std::string("View the README: no")}) {
    EXPECT_NE(log.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << log;
  }
  EXPECT_TRUE(log.ends_with("\r\nBrontel is installed.\r\nExit code 0\r\n")) << log;
}

// What the windows refuse or the user gives up is in the log with its words, and the exit code.
TEST_F(ProgramModesTest, TheLogOfTheWindowsHoldsEachErrorAndTheExitCode) {
  // A folder the panel refuses; the user then closes the window.
  answers_ = {ui::ModalResult::kOk, ui::ModalResult::kYes};
  EXPECT_EQ(Run({"/LOG=C:\\refused.log", "/D=C:\\"},
                [] {
                  input::Click(*frmMain->btnContinue);
                  input::Click(*frmMain->btnDirContinue);
                  input::Click(*frmMain->btnDestCancel);
                }),
            kExitCancelled);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].kind, ui::MsgDlgType::kError);
  const std::string refused = env_.Read("C:\\refused.log");
  EXPECT_NE(refused.find("\r\nError: " + boxes_[0].text + "\r\n"), std::string::npos) << refused;
  EXPECT_TRUE(refused.ends_with("\r\nExit code 1\r\n")) << refused;

  // A file that cannot be replaced, given up in its Retry/Cancel box.
  boxes_.clear();
  env_.Write(env_.Dest() + "\\readme.txt", "old");
  ASSERT_FALSE(env_.Files().SetAttributes(env_.Dest() + "\\readme.txt", platform::kAttrReadOnly));
  answers_ = {ui::ModalResult::kNo, ui::ModalResult::kCancel};
  EXPECT_EQ(Run({"/LOG=C:\\cancelled.log"},
                [] {
                  input::Click(*frmMain->btnContinue);
                  input::Click(*frmMain->btnDirContinue);
                }),
            kExitCancelled);
  const std::string cancelled = env_.Read("C:\\cancelled.log");
  EXPECT_NE(cancelled.find("\r\nThe file " + env_.Dest() +
                           "\\readme.txt cannot be replaced: it is read-only.\r\nCancel.\r\n"),
            std::string::npos)
      << cancelled;
  EXPECT_TRUE(cancelled.ends_with("\r\nCancelled.\r\nExit code 1\r\n")) << cancelled;
  EXPECT_EQ(env_.Read(env_.Dest() + "\\readme.txt"), "old");
}

// Every mode of both programs first ends what a run that died left: here an installation killed
// between putting the old readme.txt aside and the new one in its place. Each says so first, in
// a box or in its log, and the folder then holds the new file.
TEST_F(ProgramModesTest, EveryStartFirstFinishesAnInterruptedInstallation) {
  const std::string folder = env_.Dest();
  const std::string text = "Finished an interrupted installation of Brontel in " + folder + ".";
  const std::vector<std::pair<const char*, std::function<void()>>> modes = {
      {"/S",
       [&] {
         Run({"/S", "/LOG=C:\\run.log"});
       }},
      {"windows",
       [&] {
         answers_ = {ui::ModalResult::kOk, ui::ModalResult::kYes};  // the box, then "quit?"
         Run({"/LOG=C:\\run.log"}, [] { input::CloseWindow(*frmMain); });
       }},
      {"uninstaller /S",
       [&] {
         Uninstall({"/S", "/LOG=C:\\run.log"});
       }},
      {"uninstaller",
       [&] {
         answers_ = {ui::ModalResult::kOk, ui::ModalResult::kNo};
         Uninstall({});
       }},
  };
  for (const auto& [mode, run] : modes) {
    SCOPED_TRACE(mode);
    env_.RemoveTree(folder);
    testing::LeaveInterruptedInstallation(env_, folder);
    env_.Write("C:\\run.log", "");
    boxes_.clear();

    run();
    const std::string log = env_.Read("C:\\run.log");
    if (std::string(mode) == "uninstaller") {
      ASSERT_FALSE(boxes_.empty());
      EXPECT_EQ(boxes_[0].text, text);
      EXPECT_EQ(boxes_[0].kind, ui::MsgDlgType::kInformation);
    } else {
      // Right after the command line, before anything else is logged.
      const std::size_t after_command = log.find("\r\n", log.find("Command line: ")) + 2;
      EXPECT_EQ(log.substr(after_command, text.size()), text) << log;
    }
    if (std::string(mode) == "windows") {
      ASSERT_FALSE(boxes_.empty());
      EXPECT_EQ(boxes_[0].text, text);
    }
    EXPECT_FALSE(env_.IsFile(folder + "\\" + kJournalName));
    EXPECT_FALSE(env_.IsFile(folder + "\\readme.txt.~old"));
    // The silent uninstaller then goes on to remove the payload file, which it carries too.
    EXPECT_EQ(env_.IsFile(folder + "\\readme.txt"), std::string(mode) != "uninstaller /S");
  }
}

// A log that cannot be made stops the windows before they show, as it stops an unattended run.
TEST_F(ProgramModesTest, ALogTheWindowsCannotMakeIsAnErrorBeforeAnything) {
  EXPECT_EQ(Run({"/LOG=Q:\\setup.log"}), kExitBadCommandLine);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, ui::MsgDlgType::kError);
  EXPECT_TRUE(boxes_[0].text.starts_with("The log file Q:\\setup.log cannot be made: "))
      << boxes_[0].text;
  EXPECT_FALSE(env_.IsFolder(env_.Dest()));
}

// A /LOG= name that is a link is never written through: what it leads to stays as it was, and
// each mode ends as it ends for a log that cannot be made.
TEST_F(ProgramModesTest, ALogThatIsALinkIsRefusedInEveryMode) {
  const std::string outside = "C:\\Elsewhere\\keep.txt";
  env_.Write(outside, "someone else's");
  ASSERT_FALSE(env_.MemoryFiles()->MakeLink("C:\\setup.log", outside));
  EXPECT_EQ(Run({"/S", "/LOG=C:\\setup.log"}), kExitBadCommandLine);
  EXPECT_EQ(Uninstall({"/S", "/LOG=C:\\setup.log"}), kExitBadCommandLine);
  EXPECT_EQ(Run({"/LOG=C:\\setup.log"}), kExitBadCommandLine);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "The log file C:\\setup.log cannot be made: Too many levels of symbolic links.");
  EXPECT_EQ(env_.Read(outside), "someone else's");
  EXPECT_FALSE(env_.IsFolder(env_.Dest()));
}

// The uninstaller started by a double click asks first, then about what the user changed, and
// says at the end what stays.
TEST_F(ProgramModesTest, TheUninstallerAsksBeforeItRemovesAndSaysWhatStays) {
  ASSERT_EQ(Run({"/S"}), kExitInstalled);
  env_.Write(env_.Dest() + "\\SITES.INI", "[my sites]");
  const std::string question = "Remove Brontel from " + env_.Dest() + "?";

  answers_ = {ui::ModalResult::kNo};
  EXPECT_EQ(Uninstall({}), kExitCancelled);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, question);
  EXPECT_EQ(boxes_[0].kind, ui::MsgDlgType::kConfirmation);
  ExpectInstalledBut("SITES.INI");
  EXPECT_TRUE(env_.IsFile(env_.LinkFile()));

  boxes_.clear();
  answers_ = {ui::ModalResult::kYes, ui::ModalResult::kNo};
  EXPECT_EQ(Uninstall({"/LOG=C:\\uninstall.log"}), kExitInstalled);
  ASSERT_EQ(boxes_.size(), 3u);
  EXPECT_EQ(boxes_[0].text, question);
  EXPECT_EQ(boxes_[1].kind, ui::MsgDlgType::kWarning);
  EXPECT_EQ(boxes_[1].text,
            "These stay unless you remove them as well:\n\nChanged since Brontel installed "
            "them:\n" +
                env_.Dest() + "\\SITES.INI\n\nRemove them as well?");
  // Enter and Escape keep; the first question keeps Yes as its default.
  EXPECT_EQ(boxes_[1].default_button, ui::ModalResult::kNo);
  EXPECT_EQ(boxes_[1].cancel_button, ui::ModalResult::kNo);
  EXPECT_EQ(boxes_[0].default_button, ui::ModalResult::kYes);
  EXPECT_EQ(boxes_[2].text,
            "Brontel has been removed from your computer. What you chose to keep stays in " +
                env_.Dest() + ".");
  EXPECT_EQ(env_.Read(env_.Dest() + "\\SITES.INI"), "[my sites]");
  EXPECT_EQ(env_.Read(env_.Dest() + "\\readme.txt"), "");
  EXPECT_FALSE(env_.IsFile(env_.LinkFile()));
  EXPECT_FALSE(env_.MachineHive().KeyExists(kUninstallKey));
  EXPECT_EQ(services_.process.removals_after_exit.size(), 1u);
  // With /LOG= the windows log the removal as /S does.
  const std::string log = env_.Read("C:\\uninstall.log");
  EXPECT_TRUE(log.starts_with(std::string("Brontel Uninstall ") + kProductVersion +
                              "\r\nCommand line: uninstall\r\n"))
      << log;
  EXPECT_NE(log.find("\r\nKept " + env_.Dest() + "\\SITES.INI\r\n"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("\r\nBrontel is removed.\r\nExit code 0\r\n")) << log;
}

// /S removes without a window or a question, keeping what the user changed or added.
TEST_F(ProgramModesTest, TheSilentUninstallerMakesNoApplicationAndKeepsTheUsersFiles) {
  ASSERT_EQ(Run({"/S"}), kExitInstalled);
  env_.Write(env_.Dest() + "\\notes.txt", "mine");
  env_.Write(env_.Dest() + "\\readme.txt", "edited");
  EXPECT_EQ(Uninstall({"/S", "/LOG=C:\\uninstall.log"}), kExitInstalled);
  EXPECT_EQ(backends_, 0);
  EXPECT_EQ(env_.Read(env_.Dest() + "\\notes.txt"), "mine");
  EXPECT_EQ(env_.Read(env_.Dest() + "\\readme.txt"), "edited");
  EXPECT_EQ(env_.Read(env_.Dest() + "\\Brontel.exe"), "");
  const std::string log = env_.Read("C:\\uninstall.log");
  EXPECT_TRUE(log.starts_with(std::string("Brontel Uninstall ") + kProductVersion +
                              "\r\nCommand line: uninstall\r\n"))
      << log;
  EXPECT_NE(log.find("Kept " + env_.Dest() + "\\readme.txt\r\n"), std::string::npos) << log;
  EXPECT_NE(
      log.find("The folder " + env_.Dest() + " stays: it holds files that are not Brontel's.\r\n"),
      std::string::npos)
      << log;
  EXPECT_TRUE(log.ends_with("Brontel is removed.\r\nExit code 0\r\n")) << log;

  // A line it does not know is refused without a window too.
  EXPECT_EQ(Uninstall({"/S", "/P"}), kExitBadCommandLine);
  EXPECT_EQ(backends_, 0);
}

// Installed with /D= into a folder that holds the user's work, then removed pressing Enter on
// every box: the user's files stay, a changed README is kept, and so does the folder, which no
// installation made.
TEST_F(ProgramModesTest, EnterOnEveryBoxKeepsWhatWasInTheFolderBefore) {
  const std::string tools = "C:\\Tools";
  env_.Write(tools + "\\thesis.doc", "chapter one");
  env_.Write(tools + "\\notes\\monday.txt", "ideas");
  ASSERT_EQ(Run({"/S", "/D=" + tools}), kExitInstalled);
  env_.Write(tools + "\\readme.txt", "my own remarks");

  services_.process.executable = tools + "\\" + kUninstallerName;
  ProgramModules modules;
  AddProgramModules(modules);
  press_enter_ = true;
  EXPECT_EQ(RunUninstaller(modules, services_, ParseUninstallCommandLine({}), "uninstall",
                           CountedBackend(), NoWait(), RecordedBoxes()),
            kExitInstalled);
  ASSERT_EQ(boxes_.size(), 3u);
  EXPECT_EQ(boxes_[1].text,
            "These stay unless you remove them as well:\n\nChanged since "
            "Brontel installed them:\nC:\\Tools\\readme.txt\n\nRemove them as "
            "well?");
  EXPECT_EQ(boxes_[2].text,
            "Brontel has been removed from your computer. What you chose to keep stays in "
            "C:\\Tools. The folder C:\\Tools stays because it holds files that are not "
            "Brontel's.");
  EXPECT_EQ(env_.Read(tools + "\\thesis.doc"), "chapter one");
  EXPECT_EQ(env_.Read(tools + "\\notes\\monday.txt"), "ideas");
  EXPECT_EQ(env_.Read(tools + "\\readme.txt"), "my own remarks");
  for (const char* gone :
       {"Brontel.exe", "Brontel.hlp", "SITES.INI", "versions.txt", "install.rec"}) {
    EXPECT_FALSE(env_.IsFile(tools + "\\" + gone)) << gone;
  }
  // The folder was there before: the uninstaller's own file goes, the folder is not asked for.
  const std::vector<std::pair<std::string, std::vector<std::string>>> hand_off = {
      {tools + "\\" + kUninstallerName, {}}};
  EXPECT_EQ(services_.process.removals_after_exit, hand_off);
}

// What ends the uninstaller before it removes anything: with its boxes a box says why, under /S
// the log; the exit code tells, and everything stays.
TEST_F(ProgramModesTest, TheUninstallersEarlyRefusalsRemoveNothing) {
  ASSERT_EQ(Run({"/S"}), kExitInstalled);
  const std::string tools = "C:\\Tools";
  env_.Write(tools + "\\thesis.doc", "chapter one");
  env_.Write(tools + "\\readme.txt", "not Brontel's");
  env_.Write(tools + "\\" + kUninstallerName, "a copy");
  const std::string cannot_be_made =
      "The lock that keeps two installations of Brontel apart cannot be made: Read-only file "
      "system.";
  std::unique_ptr<platform::InstanceLock> held;
  struct Refusal {
    std::string name;
    std::string folder;  // the uninstaller's
    std::function<void()> arrange;
    int code;
    ui::MsgDlgType kind;
    std::string box;
    std::string log_line;
  };
  const std::vector<Refusal> refusals = {
      {"a folder without Brontel", tools, [] {}, kExitBadCommandLine, ui::MsgDlgType::kError,
       "Brontel is not installed in C:\\Tools.", "Error: Brontel is not installed in C:\\Tools."},
      {"another installation running", env_.Dest(),
       [&] { held = services_.process.LockInstance(kInstallLockName).lock; }, kExitAlreadyRunning,
       ui::MsgDlgType::kWarning,
       "Another installation of Brontel is running. Let it finish, then start the uninstaller "
       "again.",
       "Error: another installation of Brontel is running."},
      {"a lock that cannot be made", env_.Dest(),
       [&] {
         held.reset();
         services_.process.locks.RefuseLocks(
             std::make_error_code(std::errc::read_only_file_system));
       },
       kExitFailed, ui::MsgDlgType::kError, cannot_be_made, "Error: " + cannot_be_made},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    refusal.arrange();
    const auto before = env_.FilesBelow("C:\\");
    std::vector<std::string> contents;
    for (const std::string& path : before) contents.push_back(env_.Read(path));
    boxes_.clear();
    press_enter_ = true;
    EXPECT_EQ(Uninstall({}, refusal.folder), refusal.code);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, refusal.kind);
    EXPECT_EQ(boxes_[0].text, refusal.box);

    EXPECT_EQ(Uninstall({"/S", "/LOG=C:\\uninstall.log"}, refusal.folder), refusal.code);
    const std::string log = env_.Read("C:\\uninstall.log");
    EXPECT_TRUE(log.ends_with("\r\n" + refusal.log_line + "\r\nExit code " +
                              std::to_string(refusal.code) + "\r\n"))
        << log;
    ASSERT_FALSE(env_.Files().RemoveFile("C:\\uninstall.log"));
    ASSERT_EQ(env_.FilesBelow("C:\\"), before);
    std::vector<std::string> now;
    for (const std::string& path : before) now.push_back(env_.Read(path));
    EXPECT_EQ(now, contents);
    EXPECT_TRUE(services_.process.removals_after_exit.empty());
  }
}

// Another run, of any session or user, holds the lock of the installation folder: every mode of
// both programs says so in a box or in its log, changes nothing and ends with code 4.
TEST_F(ProgramModesTest, WhileAnotherRunChangesTheFolderEveryModeEndsWithFour) {
  ASSERT_EQ(Run({"/S"}), kExitInstalled);
  std::error_code error;
  const auto held = env_.Files().LockFolder(env_.Dest(), error);
  ASSERT_NE(held, nullptr) << error.message();
  const std::string text =
      "Another run of the installer or the uninstaller is changing " + env_.Dest() + ".";
  const std::vector<std::pair<std::string, std::function<int()>>> modes = {
      {"/S",
       [&] {
         return Run({"/S", "/LOG=C:\\run.log"});
       }},
      {"/P",
       [&] {
         return Run({"/P", "/LOG=C:\\run.log"});
       }},
      {"windows",
       [&] {
         // No backups, the error, then "quit?".
         answers_ = {ui::ModalResult::kNo, ui::ModalResult::kOk, ui::ModalResult::kYes};
         return Run({"/LOG=C:\\run.log"}, [] {
           input::Click(*frmMain->btnContinue);
           input::Click(*frmMain->btnDirContinue);
           input::CloseWindow(*frmMain);
         });
       }},
      {"uninstaller /S",
       [&] {
         return Uninstall({"/S", "/LOG=C:\\run.log"});
       }},
      {"uninstaller",
       [&] {
         answers_ = {ui::ModalResult::kYes, ui::ModalResult::kOk};  // remove?, the error
         return Uninstall({});
       }},
  };
  for (const auto& [mode, run] : modes) {
    SCOPED_TRACE(mode);
    env_.Write("C:\\run.log", "");
    boxes_.clear();
    EXPECT_EQ(run(), kExitAlreadyRunning);
    if (mode == "windows" || mode == "uninstaller") {
      ASSERT_FALSE(boxes_.empty());
      const bool said = std::any_of(boxes_.begin(), boxes_.end(), [&](const auto& box) {
        return box.text == text && box.kind == ui::MsgDlgType::kError;
      });
      EXPECT_TRUE(said) << ::testing::PrintToString(BoxTexts());
    }
    if (mode != "uninstaller") {
      const std::string log = env_.Read("C:\\run.log");
      EXPECT_NE(log.find("\r\nError: " + text + "\r\n"), std::string::npos) << log;
      EXPECT_TRUE(log.ends_with("\r\nExit code 4\r\n")) << log;
    }
    ExpectInstalled();
    EXPECT_FALSE(env_.IsFile(env_.Dest() + "\\" + kJournalName));
  }
  EXPECT_TRUE(services_.process.removals_after_exit.empty());
}

}  // namespace
}  // namespace brontel
