#include "setup/tests/install_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/com.h"
#include "platform/file_system.h"
#include "platform/shell_link.h"
#include "platform/testing/user_reg_text.h"
#include "setup/copy_form.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel::testing {

namespace fs = std::filesystem;
namespace input = ui::testing;

std::string ReadHostFile(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::string& host_path, const std::string& content) {
  std::ofstream(host_path, std::ios::binary | std::ios::trunc) << content;
}

std::string PayloadFile(const std::string& name) {
  return ReadHostFile(std::string(BRONTEL_PAYLOAD_DIR) + "/" + name);
}

bool RecordingProcess::StartDetached(const std::vector<std::string>& argv) {
  started.push_back(argv);
  return true;
}

std::string RecordingProcess::ExecutablePath() {
  return platform::Process::Default()->ExecutablePath();
}

InstallEnvironment::InstallEnvironment(Registry registry) {
  drives_.MapDrive('z', "/");
  if (registry != Registry::kNoUserReg) {
    std::string keys = std::string(platform::testing::kShellFoldersSection) + "\n";
    if (registry == Registry::kProgramsNamed) {
      fs::create_directories(OnC("users\\me\\Start Menu\\Programs"));
      keys += "\"Programs\"=\"" + platform::testing::UserRegString(kPrograms) + "\"\n";
    }
    WriteHostFile(drives_.Root() + "/user.reg", "WINE REGISTRY Version 2\n\n" + keys);
  }
  ShellLinkModuleStart();
}

InstallEnvironment::~InstallEnvironment() { ShellLinkModuleStop(); }

std::string InstallEnvironment::LinkFile() const {
  return OnC("users\\me\\Start Menu\\Programs\\Brontel.lnk");
}

int LinkFilesBelow(const std::string& root) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() == ".lnk") ++count;
  }
  return count;
}

InstallTest::InstallTest(Registry registry) : env_(registry) { Start(); }

InstallTest::~InstallTest() { Stop(); }

void InstallTest::Start() {
  Stop();
  app_ = std::make_unique<ui::Application>(ui::testing::CreateTestBackend());
  app_->SetTitle("Setup");
  app_->SetEnv(&services_);
  boxes_ = std::make_unique<ui::testing::DialogRecorder>(*app_);
  app_->CreateForm(frmMain);
}

void InstallTest::Stop() {
  boxes_.reset();
  app_.reset();
  frmMain = nullptr;
  frmCopy = nullptr;
}

void InstallTest::Install(const std::string& dest) {
  ASSERT_TRUE(input::ActivateWindow(*frmMain));
  input::Click(*frmMain->btnContinue);
  frmMain->txtDestPath->SetText(dest);
  input::Click(*frmMain->btnDirContinue);
}

void InstallTest::Answer(std::initializer_list<ui::ModalResult> answers) {
  for (ui::ModalResult answer : answers) boxes_->Answer(answer);
}

std::vector<std::string> InstallTest::BoxTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : boxes_->Boxes()) texts.push_back(box.text);
  return texts;
}

std::string InstallTest::Installed(const std::string& name) const {
  return ReadHostFile(env_.OnC("Program Files\\Brontel\\" + name));
}

std::string InstallTest::BackedUp(const std::string& name) const {
  return ReadHostFile(env_.OnC("Program Files\\Brontel\\Backup\\" + name));
}

bool InstallTest::BackupFolderExists() const {
  return fs::exists(env_.OnC("Program Files\\Brontel\\Backup"));
}

void InstallTest::MarkInstalledFiles(const std::string& content) const {
  for (const auto& name : kPayloadFiles) {
    WriteHostFile(env_.OnC("Program Files\\Brontel\\" + name), content + " " + name);
  }
}

std::vector<std::string> InstallTest::PartialFiles() const {
  std::vector<std::string> found;
  const std::string dest = env_.OnC("Program Files\\Brontel");
  if (!fs::exists(dest)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(dest)) {
    if (entry.path().string().ends_with(".~partial")) found.push_back(entry.path().string());
  }
  return found;
}

std::multiset<std::string> InstallTest::BackupContents() const {
  std::multiset<std::string> contents;
  const std::string backup = env_.OnC("Program Files\\Brontel\\Backup");
  if (!fs::exists(backup)) return contents;
  for (const auto& entry : fs::directory_iterator(backup)) {
    contents.insert(ReadHostFile(entry.path().string()));
  }
  return contents;
}

void InstallTest::ExpectEachFileOldOrNew(bool backups) const {
  const std::multiset<std::string> backed_up = BackupContents();
  for (const auto& name : kPayloadFiles) {
    SCOPED_TRACE(name);
    const std::string now = Installed(name);
    if (now == "old " + name) continue;
    EXPECT_EQ(now, PayloadFile(name));
    if (backups) {
      EXPECT_EQ(backed_up.count("old " + name), 1u);
    }
  }
}

}  // namespace brontel::testing
