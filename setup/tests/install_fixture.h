// What the installation tests share: drive C: in memory with a registry whose Shell Folders name
// a Programs folder (or a scratch folder on the real disk, for a test whose child process must
// see the files), the installer's main window in an application of its own, a process that
// only records what it is asked to start, and the payload as shipped to compare the installed
// files with. The same tests run on every host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/memory_registry_view.h"
#include "platform/testing/memory_env.h"
#include "platform/testing/scratch_folder.h"
#include "setup/core/shell_link.h"
#include "setup/main_form.h"
#include "setup/tests/link_reader.h"
#include "setup/tests/recording_env.h"
#include "ui/application.h"
#include "ui/testing/dialog_recorder.h"

namespace brontel::testing {

// The payload's files in archive order, and the folder the build packed them from.
inline const std::vector<std::string> kPayloadFiles = {"Brontel.exe", "Brontel.hlp", "readme.txt",
                                                       "SITES.INI", "versions.txt"};
inline constexpr char kDefaultDest[] = "C:\\Program Files\\Brontel";
inline constexpr char kPrograms[] = "C:\\users\\me\\Start Menu\\Programs";

// The box texts of the sequence.
inline constexpr char kBackupQuestion[] = "Do you want to backup replaced files ?";
inline constexpr char kKeepQuestion[] =
    "There is currently a site database file. Do you want to keep the existing file? ";
inline constexpr char kShortcutQuestion[] = "Add a shortcut to the Start Menu?";
inline constexpr char kReadmeQuestion[] = "Do you want to view the README file now?";
inline constexpr char kComplete[] = "Brontel Setup Complete.";
inline constexpr char kCloseQuestion[] =
    "Setup is not complete.  If you abort now, the program may not run properly.  Are you sure "
    "you want to cancel installation? ";

// Expects the machine's registry `hive` to hold Brontel's entry for an installation in `dest`
// (without its "\"): every string value as the installer writes it, InstallDate `date`, and the
// dwords NoModify and NoRepair 1 and EstimatedSize `estimated_kib`.
void ExpectUninstallEntry(platform::RegistryView& hive, const std::string& dest,
                          const std::string& date, std::uint32_t estimated_kib);

// Files on the test host itself (host paths); "" for a file that cannot be read.
std::string ReadHostFile(const std::string& host_path);
// The shipped content of payload file `name`.
std::string PayloadFile(const std::string& name);

class InstallEnvironment;
// Leaves in `folder` what an installation killed between putting readme.txt aside and the new
// one in place leaves: the journal, readme.txt.~old and the staged readme.txt.~partial. A
// failure to write the journal fails the test.
void LeaveInterruptedInstallation(const InstallEnvironment& env, const std::string& folder);

// What the user's registry says of the Programs folder.
enum class Registry {
  kProgramsNamed,    // Shell Folders names kPrograms, which exists
  kNoProgramsValue,  // the Shell Folders key without a Programs value
  // The hives that the POSIX host builds when it has no user.reg, each naming the folder it
  // makes: Wine's Programs folder of user "tester" on the prefix's C: (kWinePrograms), and the
  // desktop's applications folder below the home folder that is C: (kDesktopPrograms).
  kNoUserReg,
  kNoPrefix,
};
inline constexpr char kWinePrograms[] =
    "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
inline constexpr char kDesktopPrograms[] = "C:\\.local\\share\\applications";

// Where the test's files lie.
enum class Disk {
  kMemory,   // drive C: in memory, with the link object over it
  kScratch,  // a scratch folder on the real disk (the host's file system and link object),
             // which a child process sees as well; the registry stays in memory
};

// The host's services with the registry in memory (it must outlive its use), so that nothing
// reads or writes the real one.
class HostFilesEnv : public platform::EnvWrapper {
 public:
  HostFilesEnv() : EnvWrapper(platform::Env::Default()) {}
  std::shared_ptr<platform::RegistryView> CurrentUserHive() override { return hive; }
  std::shared_ptr<platform::RegistryEditor> EditRegistry(platform::RegistryRoot root) override {
    return std::make_shared<platform::MemoryRegistryEditor>(
        root == platform::RegistryRoot::kCurrentUser ? hive : machine);
  }
  std::shared_ptr<platform::MemoryRegistryView> hive =
      std::make_shared<platform::MemoryRegistryView>();
  std::shared_ptr<platform::MemoryRegistryView> machine =
      std::make_shared<platform::MemoryRegistryView>();
};

// The services and files of one test, with the registry `registry` and the shell-link module
// started, as the program has it. Paths are Windows paths; the files are reached through
// Files() (a scratch folder's are walked on the host).
class InstallEnvironment {
 public:
  explicit InstallEnvironment(Registry registry = Registry::kProgramsNamed,
                              Disk disk = Disk::kMemory);
  ~InstallEnvironment();
  InstallEnvironment(const InstallEnvironment&) = delete;
  InstallEnvironment& operator=(const InstallEnvironment&) = delete;

  platform::Env& Services() { return *services_; }
  platform::FileSystem& Files() const { return services_->Files(); }
  // The files in memory; null on the scratch disk.
  platform::testing::MemoryFileSystem* MemoryFiles() const;

  // The folder everything of the test lies below, with its "\": C:\ in memory.
  const std::string& Root() const { return root_; }
  // The default destination below Root(): kDefaultDest in memory.
  std::string Dest() const { return root_ + "Program Files\\Brontel"; }
  // The running installer as the tests' processes name it (RecordingProcess::executable): a
  // small stand-in file below Root(), which the installation copies as its uninstaller.
  std::string Installer() const { return root_ + "Setup\\SETUP.EXE"; }
  // The machine's registry as the installation writes it.
  platform::MemoryRegistryView& MachineHive() const;
  // The folder the registry names for Programs ("" when it names none), and the shortcut there.
  const std::string& Programs() const { return programs_; }
  std::string LinkFile() const { return programs_ + "\\Brontel.lnk"; }
  // The host path of `relative` below a scratch folder's Root(); "" in memory.
  std::string HostPath(const std::string& relative) const;

  // The content of the file at `path`; "" when it cannot be read.
  std::string Read(const std::string& path) const;
  // Writes `content` over the file at `path`, making its folders; a failure fails the test.
  void Write(const std::string& path, const std::string& content) const;
  void MakeFolders(const std::string& path) const;
  bool IsFile(const std::string& path) const;
  bool IsFolder(const std::string& path) const;
  // Every file below the folder `path` (full paths), none when it is no folder.
  std::vector<std::string> FilesBelow(const std::string& path) const;
  // True for a folder that holds neither files nor folders.
  bool IsEmptyFolder(const std::string& path) const;
  // The number of .lnk files below the folder `path`.
  int LinkFilesBelow(const std::string& path) const;
  // Copies the folder `from` with everything below it to `to`, which must not exist.
  void CopyTree(const std::string& from, const std::string& to) const;
  // Removes the folder `path` with everything below it from where the installer looks: in
  // memory, where folders stay, it is moved away below "C:\~removed".
  void RemoveTree(const std::string& path) const;

 private:
  std::optional<platform::testing::ScratchFolder> scratch_;
  std::unique_ptr<platform::Env> services_;
  platform::MemoryRegistryView* hive_ = nullptr;
  platform::MemoryRegistryView* machine_ = nullptr;
  std::string root_;
  std::string programs_;
  mutable int removed_ = 0;
};

// A fresh application titled "Setup" with the main window, whose README viewer is `process_`,
// and whose boxes the recorder answers. Start() replaces the application by a new one, as a
// new run of the installer would.
class InstallTest : public ::testing::Test {
 protected:
  explicit InstallTest(Registry registry = Registry::kProgramsNamed, Disk disk = Disk::kMemory);
  ~InstallTest() override;

  void Start();
  void Stop();

  // Shows the main window, presses Continue on the welcome panel, puts `dest` (by default
  // env_.Dest()) into the folder text and presses the folder panel's Continue; returns when the
  // sequence has returned.
  void Install(const std::string& dest = "");
  // Queues answers for the next boxes.
  void Answer(std::initializer_list<ui::ModalResult> answers);
  // The texts of the boxes shown so far, in order.
  std::vector<std::string> BoxTexts() const;
  // The installed file `name` below env_.Dest(), or below its "Backup" folder.
  std::string Installed(const std::string& name) const;
  std::string BackedUp(const std::string& name) const;
  bool BackupFolderExists() const;
  // Writes `content` over every installed file, so a later run shows which files it replaced.
  void MarkInstalledFiles(const std::string& content) const;
  // Every file below env_.Dest() whose name marks it as partial (".~partial").
  std::vector<std::string> PartialFiles() const;
  // The contents of the files in env_.Dest()'s Backup folder.
  std::multiset<std::string> BackupContents() const;
  // Every file below env_.Dest() but the partial ones (which any next run removes), by its path
  // relative to env_.Dest(), with its content, and every folder below it, by its relative path
  // and a "\", with "(folder)": what a user finds in the folder.
  std::map<std::string, std::string> FolderContents() const;

  InstallEnvironment env_;
  RecordingEnv services_{&env_.Services()};
  RecordingProcess& process_ = services_.process;
  std::unique_ptr<ui::Application> app_;
  std::unique_ptr<ui::testing::DialogRecorder> boxes_;
};

}  // namespace brontel::testing
