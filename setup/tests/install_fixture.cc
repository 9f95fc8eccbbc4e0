#include "setup/tests/install_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive/partial_name.h"
#include "base/sha256.h"
#include "platform/file_system.h"
#include "platform/file_system_wrapper.h"
#include "setup/copy_form.h"
#include "setup/core/journal.h"
#include "setup/core/product.h"
#include "setup/core/shell_folder.h"
#include "setup/core/uninstall_entry.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel::testing {

namespace fs = std::filesystem;
namespace input = ui::testing;

namespace {

// The Shell Folders key as the hive holds it, without the leading "\".
const std::string kShellFolders = std::string(kShellFoldersKey).substr(1);

// The memory files under host names of their own ("/memory/C:/dir/file"), so that what the
// installer hands to a host program (the README viewer on POSIX) still names the file.
class HostNamedFiles : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  // Turns the resolved full path into a host name: "C:\dir\file" becomes "/memory/C:/dir/file"; a
  // path FullPath cannot resolve gives "".
  std::string HostPath(const std::string& path) override {
    std::string full = FullPath(path);
    if (full.empty()) return {};
    for (char& c : full) {
      if (c == '\\') c = '/';
    }
    return "/memory/" + full;
  }
  // The reverse of HostPath: drops the eight characters of "/memory/" and turns slashes back; any
  // other host path gives "".
  std::string FromHostPath(const std::string& host_path) override {
    if (!host_path.starts_with("/memory/")) return {};
    std::string path = host_path.substr(8);
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
};

class MemoryInstallEnv : public platform::testing::MemoryEnv {
 public:
  platform::FileSystem& Files() override { return named_; }

 private:
  // Initialized after the MemoryEnv base, so MemoryFiles() already exists when it is wrapped; the
  // raw memory files stay reachable through MemoryFiles().
  HostNamedFiles named_{&MemoryFiles()};
};

}  // namespace

void ExpectUninstallEntry(platform::RegistryView& hive, const std::string& dest,
                          const std::string& date, std::uint32_t estimated_kib) {
  // The uninstaller is expected quoted: with dest "C:\Program Files\Brontel" the value is the
  // quoted "C:\Program Files\Brontel\" followed by kUninstallerName, and the quiet form adds " /S"
  // after the closing quote.
  const std::string uninstaller = "\"" + dest + "\\" + kUninstallerName + "\"";
  const std::pair<const char*, std::string> strings[] = {
      {"DisplayName", "Brontel"},
      {"DisplayVersion", kProductVersion},
      {"Publisher", "Quorvane, Inc."},
      {"InstallLocation", dest},
      {"DisplayIcon", dest + "\\Brontel.exe"},
      {"UninstallString", uninstaller},
      {"QuietUninstallString", uninstaller + " /S"},
      {"InstallDate", date},
  };
  for (const auto& [name, text] : strings) {
    const auto value = hive.Value(kUninstallKey, name);
    // A missing value ends the whole check here, so later names go unchecked.
    ASSERT_TRUE(value.has_value()) << name;
    EXPECT_EQ(value->type, platform::RegistryType::kString) << name;
    EXPECT_EQ(value->data, text) << name;
  }
  const std::pair<const char*, std::uint32_t> dwords[] = {
      {"EstimatedSize", estimated_kib}, {"NoModify", 1}, {"NoRepair", 1}};
  for (const auto& [name, number] : dwords) {
    const auto value = hive.Value(kUninstallKey, name);
    ASSERT_TRUE(value.has_value()) << name;
    EXPECT_EQ(value->type, platform::RegistryType::kDword) << name;
    std::string data;
    // Four bytes, lowest first: the dword 1 is expected as "\x01\0\0\0".
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(number >> (8 * i)));
    EXPECT_EQ(value->data, data) << name;
  }
}

std::string ReadHostFile(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed and the range empty, so the result is
  // "".
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PayloadFile(const std::string& name) {
  return ReadHostFile(std::string(BRONTEL_PAYLOAD_DIR) + "/" + name);
}

InstallEnvironment::InstallEnvironment(Registry registry, Disk disk) {
  // The hive pointers are taken before ownership moves into services_; moving the unique_ptr keeps
  // the object where it is, so they stay valid.
  if (disk == Disk::kMemory) {
    auto memory = std::make_unique<MemoryInstallEnv>();
    hive_ = &memory->Hive();
    machine_ = &memory->MachineHive();
    services_ = std::move(memory);
    root_ = "C:\\";
  } else {
    scratch_.emplace();
    auto host = std::make_unique<HostFilesEnv>();
    hive_ = host->hive.get();
    machine_ = host->machine.get();
    services_ = std::move(host);
    root_ = scratch_->Path();
  }
  // The key is made in every case, so kNoProgramsValue leaves the key present but without a
  // Programs value.
  hive_->AddKey(kShellFolders);
  switch (registry) {
    case Registry::kProgramsNamed:
      // On the scratch disk the Programs folder lies at the same place below Root() as kPrograms
      // does below "C:\".
      programs_ = disk == Disk::kMemory ? kPrograms : root_ + "users\\me\\Start Menu\\Programs";
      break;
    case Registry::kNoProgramsValue:
      break;
    case Registry::kNoUserReg:
      programs_ = kWinePrograms;
      break;
    case Registry::kNoPrefix:
      programs_ = kDesktopPrograms;
      break;
  }
  // Only a named folder is made and written to Shell Folders; kNoProgramsValue skips both.
  if (!programs_.empty()) {
    MakeFolders(programs_);
    hive_->SetValue(kShellFolders, "Programs", {platform::RegistryType::kString, programs_});
  }
  Write(Installer(), "stand-in installer");
  ShellLinkModuleStart();
}

platform::MemoryRegistryView& InstallEnvironment::MachineHive() const { return *machine_; }

InstallEnvironment::~InstallEnvironment() { ShellLinkModuleStop(); }

platform::testing::MemoryFileSystem* InstallEnvironment::MemoryFiles() const {
  // Only the memory environment is a MemoryEnv; the scratch disk's HostFilesEnv gives null.
  auto* memory = dynamic_cast<platform::testing::MemoryEnv*>(services_.get());
  return memory != nullptr ? &memory->MemoryFiles() : nullptr;
}

std::string InstallEnvironment::HostPath(const std::string& relative) const {
  return scratch_ ? scratch_->HostPath(relative).string() : std::string();
}

std::string InstallEnvironment::Read(const std::string& path) const {
  std::error_code error;
  auto file = Files().OpenFileForReading(path, error);
  if (file == nullptr) return {};
  // A negative size counts as an empty file, and a short read gives "" rather than part of the
  // content.
  std::string content(static_cast<std::size_t>(std::max<std::int64_t>(file->Size(), 0)), '\0');
  const auto count = static_cast<std::int32_t>(content.size());
  if (file->Read(content.data(), count) != count) return {};
  return content;
}

void InstallEnvironment::Write(const std::string& path, const std::string& content) const {
  MakeFolders(path.substr(0, path.find_last_of('\\')));
  std::error_code error;
  auto file = Files().CreateWritableFile(path, error);
  // A failed assertion returns from this function at once, so nothing is written after it.
  ASSERT_NE(file, nullptr) << path << ": " << error.message();
  const auto count = static_cast<std::int32_t>(content.size());
  ASSERT_EQ(file->Write(content.data(), count), count) << path;
}

void InstallEnvironment::MakeFolders(const std::string& path) const {
  const std::string full = Files().FullPath(path);
  // From the first folder below the drive root ("C:\x") down.
  for (std::size_t end = full.find('\\', 3);; end = full.find('\\', end + 1)) {
    Files().CreateDir(full.substr(0, end));
    if (end == std::string::npos) break;
  }
}

bool InstallEnvironment::IsFile(const std::string& path) const {
  const auto attributes = Files().GetAttributes(path);
  return attributes && (*attributes & platform::kAttrDirectory) == 0;
}

bool InstallEnvironment::IsFolder(const std::string& path) const {
  const auto attributes = Files().GetAttributes(path);
  return attributes && (*attributes & platform::kAttrDirectory) != 0;
}

std::vector<std::string> InstallEnvironment::FilesBelow(const std::string& path) const {
  std::vector<std::string> found;
  if (!IsFolder(path)) return found;
  // A trailing "\" lets names be appended directly.
  const std::string folder = path.ends_with('\\') ? path : path + "\\";
  // In memory, this folder's own files come first, then those of each subfolder, depth first.
  if (auto* memory = MemoryFiles()) {
    for (const auto& name : memory->FileNames(folder)) found.push_back(folder + name);
    for (const auto& name : Files().Subdirectories(folder)) {
      for (auto& below : FilesBelow(folder + name)) found.push_back(std::move(below));
    }
    return found;
  }
  // A scratch folder's files, walked on the host.
  if (!folder.starts_with(root_)) return found;
  const fs::path host = scratch_->HostPath(folder.substr(root_.size()));
  for (const auto& entry : fs::recursive_directory_iterator(host)) {
    if (!entry.is_regular_file()) continue;
    // The path relative to the walked folder, with "\" again: a host file ".../Brontel/sub/x"
    // under ".../Brontel" gives "sub\x".
    auto relative = fs::relative(entry.path(), host).u8string();
    std::string name(relative.begin(), relative.end());
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    found.push_back(folder + name);
  }
  return found;
}

bool InstallEnvironment::IsEmptyFolder(const std::string& path) const {
  // FilesBelow sees files at any depth but not empty subfolders, so Subdirectories is checked as
  // well.
  return IsFolder(path) && FilesBelow(path).empty() && Files().Subdirectories(path).empty();
}

int InstallEnvironment::LinkFilesBelow(const std::string& path) const {
  int count = 0;
  for (const auto& file : FilesBelow(path)) {
    // The ending is checked on the resolved full path, not on the path as listed.
    if (file.size() > 4 && Files().FullPath(file).ends_with(".lnk")) ++count;
  }
  return count;
}

void InstallEnvironment::CopyTree(const std::string& from, const std::string& to) const {
  MakeFolders(to);
  for (const auto& file : FilesBelow(from)) {
    // The file keeps its tail after `from`: from "C:\A" and file "C:\A\x\y" give to + "\x\y".
    const std::string target = to + file.substr(from.size());
    MakeFolders(target.substr(0, target.find_last_of('\\')));
    // Copy reports an error code, so false means the copy succeeded.
    ASSERT_FALSE(Files().Copy(file, target)) << file;
  }
}

void InstallEnvironment::RemoveTree(const std::string& path) const {
  if (!IsFolder(path)) return;
  if (scratch_) {
    ASSERT_TRUE(path.starts_with(root_)) << path;
    fs::remove_all(scratch_->HostPath(path.substr(root_.size())));
    return;
  }
  // Each tree gets its own numbered target, "C:\~removed\1", "C:\~removed\2" and so on, through
  // the mutable counter.
  MakeFolders("C:\\~removed");
  ASSERT_FALSE(Files().Rename(path, "C:\\~removed\\" + std::to_string(++removed_))) << path;
}

InstallTest::InstallTest(Registry registry, Disk disk) : env_(registry, disk) {
  process_.executable = env_.Installer();
  Start();
}

InstallTest::~InstallTest() { Stop(); }

void InstallTest::Start() {
  // Any earlier application goes first, so each run starts with a fresh application, recorder and
  // form.
  Stop();
  app_ = std::make_unique<ui::Application>(ui::testing::CreateTestBackend());
  app_->SetTitle("Setup");
  app_->SetEnv(&services_);
  // Made before the form, so boxes shown while the form is created are recorded too.
  boxes_ = std::make_unique<ui::testing::DialogRecorder>(*app_);
  app_->CreateForm(frmMain);
}

void InstallTest::Stop() {
  // The recorder goes before the application it was made with, and frmMain is cleared so no stale
  // form is used.
  boxes_.reset();
  app_.reset();
  frmMain = nullptr;
}

void InstallTest::Install(const std::string& dest) {
  ASSERT_TRUE(input::ActivateWindow(*frmMain));
  input::Click(*frmMain->btnContinue);
  // An empty `dest` means the environment's default destination.
  frmMain->txtDestPath->SetText(dest.empty() ? env_.Dest() : dest);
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
  return env_.Read(env_.Dest() + "\\" + name);
}

std::string InstallTest::BackedUp(const std::string& name) const {
  return env_.Read(env_.Dest() + "\\Backup\\" + name);
}

bool InstallTest::BackupFolderExists() const { return env_.IsFolder(env_.Dest() + "\\Backup"); }

void InstallTest::MarkInstalledFiles(const std::string& content) const {
  for (const auto& name : kPayloadFiles) {
    env_.Write(env_.Dest() + "\\" + name, content + " " + name);
  }
}

std::vector<std::string> InstallTest::PartialFiles() const {
  std::vector<std::string> found;
  for (const auto& file : env_.FilesBelow(env_.Dest())) {
    if (file.ends_with(".~partial")) found.push_back(file);
  }
  return found;
}

std::multiset<std::string> InstallTest::BackupContents() const {
  std::multiset<std::string> contents;
  const std::string backup = env_.Dest() + "\\Backup\\";
  for (const auto& file : env_.FilesBelow(backup)) {
    // The folder's own files, not those of folders below it.
    if (file.find('\\', backup.size()) == std::string::npos) contents.insert(env_.Read(file));
  }
  return contents;
}

std::map<std::string, std::string> InstallTest::FolderContents() const {
  std::map<std::string, std::string> contents;
  const std::string folder = env_.Dest() + "\\";
  for (const std::string& path : env_.FilesBelow(folder)) {
    if (path.ends_with(kPartialSuffix)) continue;
    contents[path.substr(folder.size())] = env_.Read(path);
  }
  // An empty Backup, or a folder the run made, is as much a change as a file.
  std::vector<std::string> folders = {folder};
  while (!folders.empty()) {
    const std::string at = folders.back();
    folders.pop_back();
    for (const std::string& name : env_.Files().Subdirectories(at)) {
      folders.push_back(at + name + "\\");
      contents[folders.back().substr(folder.size())] = "(folder)";
    }
  }
  return contents;
}

void LeaveInterruptedInstallation(const InstallEnvironment& env, const std::string& folder) {
  const std::string readme = PayloadFile("readme.txt");
  env.Write(folder + "\\readme.txt.~old", "old readme");
  env.Write(folder + "\\readme.txt.~partial", readme);
  Journal journal;
  journal.folder = folder;
  // The staged entry takes its size and hash from the shipped readme, which was written as the
  // partial file.
  journal.staged = {{folder + "\\readme.txt.~partial", static_cast<std::int64_t>(readme.size()),
                     Sha256Hex(readme)}};
  // Renames in order: the old readme aside, then the staged one into place; the delete then
  // removes readme.txt.~old.
  journal.renames = {{folder + "\\readme.txt", folder + "\\readme.txt.~old"},
                     {folder + "\\readme.txt.~partial", folder + "\\readme.txt"}};
  journal.deletes = {folder + "\\readme.txt.~old"};
  // A failure is recorded without stopping the test.
  if (const std::error_code error = WriteJournal(env.Files(), journal)) {
    ADD_FAILURE() << "the journal cannot be written: " << error.message();
  }
}

}  // namespace brontel::testing
