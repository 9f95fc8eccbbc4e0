// The installation sequence from the folder panel's Continue to the end of the program, each run
// over drive C: in memory and installing for real from the payload this program carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/file_system.h"
#include "platform/testing/fault_file_system.h"
#include "setup/copy_form.h"
#include "setup/core/exit_codes.h"
#include "setup/core/install_record.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/install_fixture.h"
#include "setup/tests/readme_viewer.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;
namespace input = ui::testing;
using platform::testing::Change;
using platform::testing::FaultFileSystem;
using testing::kPayloadFiles;
using testing::PayloadFile;
using ui::ModalResult;
using ui::MsgDlgType;
constexpr ModalResult kYes = ModalResult::kYes;
constexpr ModalResult kNo = ModalResult::kNo;

// "readme.txt" with " (n)" before its extension, the name an earlier backup moves to.
std::string NumberedName(const std::string& name, int n) {
  const std::size_t dot = name.rfind('.');
  return name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
}

class InstallSequenceTest : public testing::InstallTest {
 protected:
  // The installation the folder panel's Continue started.
  static const Installation& Run() {
    const Installation* run = frmMain->CurrentInstallation();
    if (run == nullptr) throw std::logic_error("no installation has started");
    return *run;
  }
  // A new run of the installer that installs into `folder`, typed into the folder panel: the
  // folder is made, nothing backed up, the shortcut made and the README shown.
  void InstallTypedInto(const std::string& folder) {
    Start();
    process_.started.clear();
    Answer({kYes, kNo, kYes, kYes});
    ASSERT_TRUE(input::ActivateWindow(*frmMain));
    input::Click(*frmMain->btnContinue);
    frmMain->txtDestPath->SetText("");
    input::TypeText(*frmMain->txtDestPath, folder);
    input::Click(*frmMain->btnDirContinue);
  }
  // A first installation into the default folder: no backups, no shortcut, no README.
  void FirstInstall() {
    Start();
    Answer({kYes, kNo, kNo, kNo});
    Install();
    ASSERT_EQ(Installed("versions.txt"), PayloadFile("versions.txt"));
    Start();
  }
};

TEST_F(InstallSequenceTest, AFreshInstallCreatesTheFolderAndExpandsEveryFile) {
  // The folder's parent is missing too: the one-level creation fails, and the extraction makes
  // the whole chain as it writes the first file.
  struct Case {
    bool parent_exists;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.parent_exists ? "parent exists" : "parent missing");
    env_.RemoveTree("C:\\Program Files");
    if (c.parent_exists) env_.MakeFolders("C:\\Program Files");
    Start();
    // One level only: the folder is there at the next question when its parent was.
    bool folder_at_backup_question = false;
    boxes_->SetWatcher([&](const ui::MessageBoxRequest& box) {
      if (box.text == testing::kBackupQuestion) {
        folder_at_backup_question = env_.IsFolder(env_.Dest());
      }
    });
    Answer({kYes, kYes, kNo, kNo});
    Install();
    EXPECT_EQ(folder_at_backup_question, c.parent_exists);

    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "The directory C:\\Program Files\\Brontel does not exist. Create it?",
                              testing::kBackupQuestion, testing::kShortcutQuestion,
                              testing::kReadmeQuestion, testing::kComplete}));
    const auto& boxes = boxes_->Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    for (int i : {0, 1, 2}) {
      EXPECT_EQ(boxes[i].kind, MsgDlgType::kConfirmation);
      EXPECT_EQ(boxes[i].buttons, ui::mbYes | ui::mbNo);
    }
    EXPECT_EQ(boxes[3].kind, MsgDlgType::kInformation);
    EXPECT_EQ(boxes[3].buttons, ui::mbYes | ui::mbNo);
    EXPECT_EQ(boxes[4].kind, MsgDlgType::kCustom);
    EXPECT_EQ(boxes[4].title, "Setup");
    EXPECT_EQ(boxes[4].buttons, ui::mbOK);

    for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
    // Backups were asked for, but nothing was replaced.
    EXPECT_FALSE(BackupFolderExists());
    // The record names the folders made for the installation: the wizard's one, or the chain.
    InstallRecord record;
    ASSERT_EQ(ReadInstallRecord(env_.Files(), env_.Dest() + "\\", record), RecordState::kFound);
    std::vector<std::string> made = {"C:\\Program Files\\Brontel"};
    if (!c.parent_exists) made.insert(made.begin(), "C:\\Program Files");
    EXPECT_EQ(record.folders, made);
    EXPECT_FALSE(record.backup_created);
    EXPECT_EQ(Run().Plan().DestDir, "C:\\Program Files\\Brontel");
    EXPECT_EQ(Run().DestDirSlash(), "C:\\Program Files\\Brontel\\");
    EXPECT_EQ(Run().FileCount(), 5);
    EXPECT_TRUE(Run().Plan().BackupReplaced);
    EXPECT_FALSE(frmMain->PathPanel->Visible());
    EXPECT_EQ(frmMain->frmCopy, nullptr);
    EXPECT_FALSE(env_.IsFile(env_.LinkFile()));
    EXPECT_TRUE(process_.started.empty());
    EXPECT_TRUE(app_->Terminated());
    // Ended without the close confirmation.
    EXPECT_TRUE(frmMain->Visible());
  }
}

TEST_F(InstallSequenceTest, DecliningTheFolderCreationLeavesThePanelForAnotherTry) {
  Answer({kNo});
  Install("C:\\Elsewhere\\Brontel");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The directory C:\\Elsewhere\\Brontel does not exist. Create it?"});
  EXPECT_TRUE(frmMain->PathPanel->Visible());
  EXPECT_EQ(frmMain->txtDestPath->Text(), "C:\\Elsewhere\\Brontel");
  EXPECT_FALSE(env_.Files().GetAttributes("C:\\Elsewhere"));
  EXPECT_FALSE(app_->Terminated());

  // A folder that exists is not offered for creation: the first question is the backup one.
  env_.MakeFolders("C:\\Existing");
  Answer({kNo, kNo, kNo});
  frmMain->txtDestPath->SetText("C:\\existing");
  input::Click(*frmMain->btnDirContinue);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "The directory C:\\Elsewhere\\Brontel does not exist. Create it?",
                            testing::kBackupQuestion, testing::kShortcutQuestion,
                            testing::kReadmeQuestion, testing::kComplete}));
  EXPECT_EQ(Run().Plan().DestDir, "C:\\existing");
  EXPECT_EQ(env_.Read("C:\\Existing\\readme.txt"), PayloadFile("readme.txt"));
  EXPECT_TRUE(app_->Terminated());
}

// The destination is made full before the first question, so the question, the installed files
// and the shortcut all name the folder whole, whatever the current folder was.
TEST_F(InstallSequenceTest, ARelativeFolderIsMadeFullBeforeTheFirstQuestion) {
  struct Case {
    const char* typed;
    const char* full;
    const char* below_c;  // where the files land, below drive C
  } const cases[] = {
      {"foo\\bar", "C:\\Work\\Deep\\foo\\bar", "Work\\Deep\\foo\\bar"},
      {"..\\..\\x", "C:\\x", "x"},
      {"\\Rooted\\.\\Brontel", "C:\\Rooted\\Brontel", "Rooted\\Brontel"},
  };
  env_.MakeFolders("C:\\Work\\Deep");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_FALSE(env_.Files().ChangeDirectory("C:\\Work\\Deep"));
    Start();
    Answer({kYes, kNo, kYes, kNo});
    Install(c.typed);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts()[0],
              std::string("The directory ") + c.full + " does not exist. Create it?");
    EXPECT_EQ(BoxTexts().back(), testing::kComplete);
    EXPECT_EQ(Run().Plan().DestDir, c.full);
    EXPECT_EQ(env_.Read("C:\\" + std::string(c.below_c) + "\\readme.txt"),
              PayloadFile("readme.txt"));
    EXPECT_EQ(testing::ReadLink(env_.Files(), env_.LinkFile()).Path,
              std::string(c.full) + "\\BRONTEL.EXE");
  }
}

// The fields another reader of link files shows for the link file `bytes`, copied to the host:
// "Local path" and the like.
std::map<std::string, std::string> LnkInfoFields(const std::string& bytes) {
  std::map<std::string, std::string> fields;
  const fs::path folder =
      fs::temp_directory_path() /
      ("brontel-lnkinfo-" + std::to_string(reinterpret_cast<std::uintptr_t>(&bytes)));
  fs::create_directories(folder);
  const std::string link_file = (folder / "Brontel.lnk").string();
  const std::string out_file = (folder / "lnkinfo.txt").string();
  std::ofstream(link_file, std::ios::binary) << bytes;
  const int status =
      std::system(("LC_ALL=C.UTF-8 lnkinfo '" + link_file + "' > '" + out_file + "'").c_str());
  std::ifstream out(out_file);
  for (std::string line; status == 0 && std::getline(out, line);) {
    const std::string text(line);
    const auto colon = text.find(": ");
    const auto start = text.find_first_not_of('\t');
    if (colon == std::string::npos || start == std::string::npos || start > colon) continue;
    std::string key = text.substr(start, colon - start);
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = text.substr(colon + 2);
    value.erase(value.find_last_not_of("\r\n") + 1);
    fields[key] = value;
  }
  out.close();
  fs::remove_all(folder);
  return fields;
}

// Folder names in several scripts.
const std::string kScriptNames[] = {
    "x\xC3\xA9\xC3\xBC\xC3\xBC",                                                 // Latin accents
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1",                          // Greek
    "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0",  // Cyrillic
    "\xE7\xA8\x8B\xE5\xBA\x8F",                                                  // Chinese
};

// A folder named in several scripts, typed into the folder panel, goes through every boundary
// as the same text: the question, the file names, the README viewer's argument (the memory disk
// names its files on the host "/memory/<path>"), the shortcut as the installer reads it back.
TEST_F(InstallSequenceTest, AFolderInAnyScriptIsTheSameTextAtEveryBoundary) {
  for (const std::string& name : kScriptNames) {
    SCOPED_TRACE(name);
    const std::string folder = "C:\\" + name;
    const std::string program = folder + "\\BRONTEL.EXE";
    InstallTypedInto(folder);

    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts()[0], "The directory " + folder + " does not exist. Create it?");
    EXPECT_EQ(BoxTexts().back(), testing::kComplete);
    const std::vector<std::string> top = env_.Files().Subdirectories("C:\\");
    EXPECT_NE(std::find(top.begin(), top.end(), name), top.end());
    EXPECT_EQ(env_.Read(folder + "\\readme.txt"), PayloadFile("readme.txt"));
    ASSERT_EQ(process_.started.size(), 1u);
    testing::ExpectShowsTextFile(process_.started[0], folder + "\\readme.txt",
                                 "/memory/C:/" + name + "/readme.txt");

    const TShellLinkInfo link = testing::ReadLink(env_.Files(), env_.LinkFile());
    EXPECT_EQ(link.Path, program);
    EXPECT_EQ(link.Description, program);
    EXPECT_EQ(link.IconLocation, program);
  }
}

// The shortcut to a folder named in any script, as another reader of link files shows it.
TEST_F(InstallSequenceTest, AnotherToolReadsTheShortcutOfAFolderInAnyScript) {
  if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no lnkinfo on this host (under Wine, ShellLinkHost.LnkinfoReadsTheWineLink "
                    "has the build host's lnkinfo read a link)";
  }
  for (const std::string& name : kScriptNames) {
    SCOPED_TRACE(name);
    const std::string program = "C:\\" + name + "\\BRONTEL.EXE";
    InstallTypedInto("C:\\" + name);
    ASSERT_EQ(BoxTexts().back(), testing::kComplete);
    const auto fields = LnkInfoFields(env_.Read(env_.LinkFile()));
    EXPECT_EQ(fields.count("Local path") ? fields.at("Local path") : "<none>", program);
    EXPECT_EQ(fields.count("Description") ? fields.at("Description") : "<none>", program);
  }
}

// What a program outside the installer is given names a file on the real disk: a scratch folder.
class InstallOnHostDiskTest : public testing::InstallTest {
 protected:
  InstallOnHostDiskTest()
      : InstallTest(testing::Registry::kProgramsNamed, testing::Disk::kScratch) {}
};

// The README of a fresh installation opens in the host's own viewer, as a person starts it there.
TEST_F(InstallOnHostDiskTest, TheReadmeOpensInTheHostsViewer) {
  Answer({kYes, kNo, kNo, kYes});
  Install();
  EXPECT_EQ(BoxTexts().back(), testing::kComplete);
  ASSERT_EQ(process_.started.size(), 1u);
  const std::string host_readme = env_.HostPath("Program Files\\Brontel\\readme.txt");
  testing::ExpectShowsTextFile(process_.started[0], env_.Dest() + "\\readme.txt", host_readme);
  EXPECT_EQ(testing::ReadHostFile(host_readme), PayloadFile("readme.txt"));
}

// A failure during the extraction: its box names the folder it concerns, opens above the
// extraction dialog (which stays on screen where it was), and the main window is left without a
// panel.
TEST_F(InstallSequenceTest, AnErrorDuringTheExtractionNamesItsFolderAboveTheDialog) {
  FaultFileSystem faults(&env_.Files());
  faults.RefuseCreateDirectory();
  services_.files = &faults;
  int dialog_left = -1;
  int dialog_top = -1;
  bool dialog_shown_at_error = false;
  boxes_->SetWatcher([&](const ui::MessageBoxRequest& box) {
    if (box.kind != MsgDlgType::kError || frmMain->frmCopy == nullptr) return;
    dialog_shown_at_error = frmMain->frmCopy->Visible();
    dialog_left = frmMain->frmCopy->Left();
    dialog_top = frmMain->frmCopy->Top();
  });
  Answer({kYes, kNo});
  Install();
  ASSERT_EQ(boxes_->Boxes().size(), 3u);
  const ui::MessageBoxRequest& error = boxes_->Boxes()[2];
  EXPECT_EQ(error.title, "Setup");
  EXPECT_EQ(error.text, "Cannot create the folder C:\\Program Files: Permission denied.");
  ASSERT_NE(frmMain->frmCopy, nullptr);
  EXPECT_EQ(error.owner, frmMain->frmCopy);
  EXPECT_EQ(boxes_->Boxes()[1].owner, frmMain);  // the backup question came before the dialog
  EXPECT_TRUE(dialog_shown_at_error);
  EXPECT_TRUE(frmMain->frmCopy->Visible());
  EXPECT_EQ(frmMain->frmCopy->Left(), dialog_left);
  EXPECT_EQ(frmMain->frmCopy->Top(), dialog_top);
  EXPECT_FALSE(frmMain->PathPanel->Visible());
  EXPECT_FALSE(app_->Terminated());

  // After the failure the dialog's Cancel only puts it away: nothing is asked.
  input::Click(*frmMain->frmCopy->btnCopyCancel);
  EXPECT_FALSE(frmMain->frmCopy->Visible());
  EXPECT_EQ(boxes_->Boxes().size(), 3u);
  EXPECT_FALSE(app_->Terminated());
  services_.files = nullptr;
}

// Installing over an installation with backups on: each replaced file moves into "Backup"; the
// site database question comes first for SITES.INI.
TEST_F(InstallSequenceTest, ASecondInstallMovesReplacedFilesIntoBackup) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "replaced");
    env_.RemoveTree("C:\\Program Files");
    FirstInstall();
    MarkInstalledFiles("old");

    // The label names the site database while its question is open.
    std::string label_at_question;
    // The question belongs to the extraction dialog, which is on top while it asks.
    bool asked_above_the_dialog = false;
    boxes_->SetWatcher([&](const ui::MessageBoxRequest& box) {
      if (box.text != testing::kKeepQuestion) return;
      label_at_question = frmMain->frmCopy->Label1->Caption();
      asked_above_the_dialog = box.owner == frmMain->frmCopy && frmMain->frmCopy != nullptr;
    });
    Answer({kYes, keep ? kYes : kNo, kNo, kNo});
    Install();
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{testing::kBackupQuestion, testing::kKeepQuestion,
                                        testing::kShortcutQuestion, testing::kReadmeQuestion,
                                        testing::kComplete}));

    EXPECT_EQ(label_at_question, "Extracting: SITES.INI");
    EXPECT_TRUE(asked_above_the_dialog);
    for (const auto& name : kPayloadFiles) {
      SCOPED_TRACE(name);
      EXPECT_EQ(BackedUp(name), "old " + name);
      EXPECT_EQ(Installed(name), keep && name == "SITES.INI" ? "old SITES.INI" : PayloadFile(name));
    }
    EXPECT_TRUE(app_->Terminated());
  }
}

TEST_F(InstallSequenceTest, AThirdInstallKeepsTheEarlierBackups) {
  FirstInstall();
  MarkInstalledFiles("first");
  Answer({kYes, kNo, kNo, kNo});  // backups; the site database replaced
  Install();
  Start();
  MarkInstalledFiles("second");

  Answer({kYes, kYes, kNo, kNo});  // backups; the site database kept
  Install();

  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{testing::kBackupQuestion, testing::kKeepQuestion,
                                                  testing::kShortcutQuestion,
                                                  testing::kReadmeQuestion, testing::kComplete}));
  // Changed on purpose: the second backup used to be lost (the move into Backup failed and the
  // file was deleted), and a kept site database was copied over its earlier backup. Now both
  // backups stay: the earlier one under a numbered name, the newer one under the plain name.
  for (const auto& name : kPayloadFiles) {
    SCOPED_TRACE(name);
    const std::string numbered = NumberedName(name, 1);
    EXPECT_EQ(BackedUp(name), "second " + name);
    EXPECT_EQ(BackedUp(numbered), "first " + name);
    EXPECT_EQ(Installed(name), name == "SITES.INI" ? "second SITES.INI" : PayloadFile(name));
  }
}

TEST_F(InstallSequenceTest, WithoutBackupsReplacedFilesAreDeleted) {
  FirstInstall();
  MarkInstalledFiles("old");
  Answer({kNo, kYes, kNo, kNo});  // no backups; the site database kept
  Install();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{testing::kBackupQuestion, testing::kKeepQuestion,
                                                  testing::kShortcutQuestion,
                                                  testing::kReadmeQuestion, testing::kComplete}));
  EXPECT_FALSE(BackupFolderExists());
  for (const auto& name : kPayloadFiles) {
    EXPECT_EQ(Installed(name), name == "SITES.INI" ? "old SITES.INI" : PayloadFile(name)) << name;
  }
}

TEST_F(InstallSequenceTest, TheShortcutAndTheReadme) {
  Answer({kYes, kNo, kYes, kYes});
  Install();
  EXPECT_EQ(BoxTexts().back(), testing::kComplete);

  const TShellLinkInfo link = testing::ReadLink(env_.Files(), env_.LinkFile());
  EXPECT_EQ(link.Path, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(link.Description, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(link.IconLocation, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(link.IconIndex, 0);
  EXPECT_EQ(link.Arguments, "");
  EXPECT_EQ(link.Hotkey, 0);
  // The installation folder, never the installer's own (which may be a download folder).
  EXPECT_NE(process_.ExecutablePath().rfind("C:\\Program Files\\Brontel\\", 0), 0u);
  EXPECT_EQ(link.WorkingDirectory, "C:\\Program Files\\Brontel\\");

  // The host's viewer on the installed README, without a shell (the memory disk names its files
  // on the host "/memory/<path>").
  const std::string readme = "C:\\Program Files\\Brontel\\readme.txt";
  ASSERT_EQ(process_.started.size(), 1u);
  testing::ExpectShowsTextFile(process_.started[0], readme,
                               "/memory/C:/Program Files/Brontel/readme.txt");
  EXPECT_TRUE(env_.IsFile(readme));
  EXPECT_TRUE(app_->Terminated());
}

// Cancelling during the extraction, through the main window's close or the dialog's Cancel, at
// each file boundary (after the last file too), into an empty folder and over an installation:
// once the user has confirmed, nothing more is asked, the program ends, and the folder is as it
// was before: the old files, no backups, no partial file, and a folder the wizard made is gone.
TEST_F(InstallSequenceTest, ACancelConfirmedAtAFileBoundaryLeavesTheFolderAsItWas) {
  enum class Way { kCloseMainWindow, kDialogCancel };
  const int files = static_cast<int>(kPayloadFiles.size());
  for (const bool reinstall : {false, true}) {
    for (const Way way : {Way::kCloseMainWindow, Way::kDialogCancel}) {
      for (int boundary = 0; boundary <= files; ++boundary) {
        SCOPED_TRACE(::testing::Message()
                     << (reinstall ? "reinstall" : "fresh") << ", "
                     << (way == Way::kCloseMainWindow ? "main window closed" : "dialog's Cancel")
                     << ", after " << boundary << " files");
        services_.files = nullptr;
        env_.RemoveTree("C:\\Program Files");
        if (reinstall) {
          FirstInstall();
          MarkInstalledFiles("old");
        } else {
          Start();
        }
        const std::string record_before = env_.Read(env_.Dest() + "\\install.rec");
        const std::string uninstaller_before = env_.Read(env_.Dest() + "\\" + kUninstallerName);
        const bool entry_before = env_.MachineHive().KeyExists(kUninstallKey);
        // The cancel is posted as the file before the boundary is staged, so it runs when the
        // dialog next lets messages through.
        const auto cancel = [&] {
          if (way == Way::kCloseMainWindow) {
            input::CloseWindow(*frmMain);
          } else {
            input::Click(*frmMain->frmCopy->btnCopyCancel);
          }
        };
        FaultFileSystem counting(&env_.Files());
        services_.files = &counting;
        int staged = 0;
        counting.OnChange([&](Change call) {
          if (call == Change::kCreateFile && ++staged == boundary) app_->Post(cancel);
        });
        boxes_->SetWatcher([&](const ui::MessageBoxRequest& box) {
          if (boundary == 0 && box.text == testing::kBackupQuestion) app_->Post(cancel);
        });
        std::vector<std::string> expected;
        if (!reinstall) {
          Answer({kYes});
          expected.push_back("The directory C:\\Program Files\\Brontel does not exist. Create it?");
        }
        Answer({kYes});
        expected.push_back(testing::kBackupQuestion);
        if (reinstall && boundary > 3) {
          Answer({kNo});  // the site database is replaced
          expected.push_back(testing::kKeepQuestion);
        }
        Answer({kYes});
        expected.push_back(testing::kCloseQuestion);
        boxes_->SetFallback(kYes);  // a box asked after the cancel would say yes to everything
        Install();

        EXPECT_EQ(BoxTexts(), expected);
        for (const auto& name : kPayloadFiles) {
          EXPECT_EQ(Installed(name), reinstall ? "old " + name : "") << name;
        }
        EXPECT_FALSE(BackupFolderExists());
        EXPECT_EQ(env_.Read(env_.Dest() + "\\install.rec"), record_before);
        EXPECT_EQ(env_.Read(env_.Dest() + "\\" + kUninstallerName), uninstaller_before);
        EXPECT_EQ(env_.MachineHive().KeyExists(kUninstallKey), entry_before);
        EXPECT_EQ(env_.IsFolder(env_.Dest()), reinstall);
        EXPECT_EQ(frmMain->ExitCode(), kExitCancelled);
        EXPECT_TRUE(PartialFiles().empty());
        EXPECT_EQ(frmMain->frmCopy, nullptr);
        EXPECT_FALSE(frmMain->Visible());
        EXPECT_FALSE(env_.IsFile(env_.LinkFile()));
        EXPECT_TRUE(process_.started.empty());
        EXPECT_TRUE(app_->Terminated());
        Stop();
        services_.files = nullptr;
      }
    }
  }
}

// One installation at a time: while another one holds the lock, Continue says so and the folder
// panel stays, with nothing made; once it has ended, Continue goes on.
TEST_F(InstallSequenceTest, ContinueWaitsForAnotherInstallationToEnd) {
  auto other = process_.LockInstance(kInstallLockName);
  ASSERT_NE(other.lock, nullptr);
  Answer({kYes});
  Install();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Another installation of Brontel is running. Let "
                                                 "it finish, then choose Continue again."});
  EXPECT_EQ(boxes_->Boxes()[0].kind, MsgDlgType::kWarning);
  EXPECT_TRUE(frmMain->PathPanel->Visible());
  EXPECT_FALSE(env_.IsFolder(env_.Dest()));

  other.lock.reset();
  Answer({kYes, kNo, kNo, kNo});
  input::Click(*frmMain->btnDirContinue);
  EXPECT_EQ(BoxTexts().back(), testing::kComplete);
  EXPECT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
}

// A lock that the system cannot make is no other installation: Continue says why in an Error
// box, nothing is made, and a run given up there has failed; once it can be made, Continue goes
// on and the run's outcome is its own again.
TEST_F(InstallSequenceTest, ALockThatCannotBeMadeIsAnErrorNamingTheReason) {
  process_.locks.RefuseLocks(std::make_error_code(std::errc::permission_denied));
  Answer({kYes});
  Install();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The lock that keeps two installations of "
                                                 "Brontel apart cannot be made: Permission "
                                                 "denied."});
  EXPECT_EQ(boxes_->Boxes()[0].kind, MsgDlgType::kError);
  EXPECT_TRUE(frmMain->PathPanel->Visible());
  EXPECT_FALSE(env_.IsFolder(env_.Dest()));
  EXPECT_EQ(frmMain->ExitCode(), kExitFailed);

  process_.locks.RefuseLocks({});
  Answer({kNo});  // the folder is not made: the run stays where it was, not failed
  input::Click(*frmMain->btnDirContinue);
  EXPECT_EQ(frmMain->ExitCode(), kExitCancelled);
  Answer({kYes, kNo, kNo, kNo});
  input::Click(*frmMain->btnDirContinue);
  EXPECT_EQ(BoxTexts().back(), testing::kComplete);
  EXPECT_EQ(frmMain->ExitCode(), kExitInstalled);
}

// The dialog's Cancel asks before it cancels: No lets the installation go on to its end.
TEST_F(InstallSequenceTest, TheDialogsCancelAnsweredNoGoesOn) {
  bool shown_after_no = false;
  boxes_->SetWatcher([&](const ui::MessageBoxRequest& box) {
    if (box.text == testing::kBackupQuestion) {
      app_->Post([&] {
        input::Click(*frmMain->frmCopy->btnCopyCancel);
        shown_after_no = frmMain->frmCopy->Visible();
      });
    }
  });
  Answer({kYes, kYes, kNo, kNo, kNo});
  Install();
  EXPECT_TRUE(shown_after_no);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{
                "The directory C:\\Program Files\\Brontel does not exist. Create it?",
                testing::kBackupQuestion, testing::kCloseQuestion, testing::kShortcutQuestion,
                testing::kReadmeQuestion, testing::kComplete}));
  EXPECT_EQ(boxes_->Boxes()[2].kind, MsgDlgType::kWarning);
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
  EXPECT_TRUE(app_->Terminated());
}

class NoProgramsValueTest : public testing::InstallTest {
 protected:
  NoProgramsValueTest() : InstallTest(testing::Registry::kNoProgramsValue) {}
};

TEST_F(NoProgramsValueTest, TheShortcutFailsWithTheRegistryMessageAndTheSequenceStops) {
  Answer({kYes, kNo, kYes, kYes});
  Install();
  ASSERT_EQ(boxes_->Boxes().size(), 4u);
  const auto& error = boxes_->Boxes()[3];
  EXPECT_EQ(error.title, "Setup");
  EXPECT_EQ(error.icon, ui::MsgIcon::kStop);
  EXPECT_EQ(error.text, "\"Programs\" item not found in registry.");
  EXPECT_EQ(env_.LinkFilesBelow("C:\\"), 0);
  EXPECT_TRUE(process_.started.empty());
  EXPECT_FALSE(app_->Terminated());
  // The shortcut is part of the commit: its failure takes the files back, and the folder the
  // wizard made goes again.
  EXPECT_FALSE(env_.IsFolder(env_.Dest()));
}

// A Wine prefix without user.reg: the POSIX host's hive names the folder where Wine's own shell
// keeps the Start Menu, on the prefix's drive C, and makes it (platform/tests/
// current_user_hive_test.cc shows that); the shortcut goes there and nowhere else.
class WinePrefixProgramsTest : public testing::InstallTest {
 protected:
  WinePrefixProgramsTest() : InstallTest(testing::Registry::kNoUserReg) {}
};

TEST_F(WinePrefixProgramsTest, TheShortcutGoesIntoWinesProgramsFolderInThePrefix) {
  const std::string programs = testing::kWinePrograms;
  Answer({kYes, kNo, kYes, kNo});
  Install();
  EXPECT_EQ(BoxTexts().back(), testing::kComplete);
  EXPECT_TRUE(env_.IsFile(programs + "\\Brontel.lnk"));
  EXPECT_EQ(testing::ReadLink(env_.Files(), programs + "\\Brontel.lnk").Path,
            "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_FALSE(env_.Files().GetAttributes("C:\\.local"));
  EXPECT_EQ(env_.LinkFilesBelow("C:\\"), 1);
}

// A desktop without Wine: C: is the home folder, and the POSIX host's hive names the desktop's
// applications folder below it, which it makes when a fresh account has none yet.
class DesktopProgramsTest : public testing::InstallTest {
 protected:
  DesktopProgramsTest() : InstallTest(testing::Registry::kNoPrefix) {}
};

TEST_F(DesktopProgramsTest, TheShortcutGoesIntoTheApplicationsFolderMadeOnTheWay) {
  const std::string applications = testing::kDesktopPrograms;
  Answer({kYes, kNo, kYes, kNo});
  Install();
  EXPECT_EQ(BoxTexts().back(), testing::kComplete);
  ASSERT_TRUE(env_.IsFile(applications + "\\Brontel.lnk"));
  EXPECT_EQ(testing::ReadLink(env_.Files(), applications + "\\Brontel.lnk").Path,
            "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(env_.LinkFilesBelow("C:\\"), 1);
  EXPECT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
}

}  // namespace
}  // namespace brontel
