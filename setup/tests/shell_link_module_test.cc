// The Start Menu shortcut module over drive C: in memory whose registry names the Programs
// folder: the link it leaves in one save, the registry failures that come before any file, a
// failed save, the result-code check and its message, the path rules, and OLE's module start.
#include "setup/core/shell_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/com.h"
#include "platform/env.h"
#include "platform/memory_registry_view.h"
#include "platform/shell_link.h"
#include "platform/shell_link_host_calls.h"
#include "platform/testing/memory_env.h"
#include "setup/core/replace_extension.h"
#include "setup/core/shell_folder.h"
#include "setup/tests/link_reader.h"
#include "setup/tests/recording_env.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;

constexpr char kPrograms[] = "C:\\users\\me\\Start Menu\\Programs";
constexpr char kDest[] = "C:\\Program Files\\Brontel\\";
// The Shell Folders key as the hive holds it, without the leading "\".
const std::string kShellFolders = std::string(kShellFoldersKey).substr(1);

// The text of the exception `call` raises, or "" when it raises none.
template <typename E, typename F>
std::string MessageOf(F call) {
  try {
    call();
  } catch (const E& e) {
    return e.Message();
  }
  return "";
}

// The services in memory, with the running program at a fixed path.
class ModuleEnv : public platform::testing::MemoryEnv {
 public:
  platform::Process& Processes() override { return process_; }

 private:
  testing::RecordingProcess process_;
};

// Makes `path` with the folders above it.
void MakeFolders(platform::FileSystem& files, const std::string& path) {
  for (std::size_t end = path.find('\\', 3);; end = path.find('\\', end + 1)) {
    files.CreateDir(path.substr(0, end));
    if (end == std::string::npos) break;
  }
}

// The .lnk files anywhere below the folder `folder` of `files`.
int LinkFilesUnder(platform::testing::MemoryFileSystem& files, const std::string& folder) {
  int count = 0;
  for (const auto& name : files.FileNames(folder)) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".lnk") ++count;
  }
  for (const auto& name : files.Subdirectories(folder)) {
    count += LinkFilesUnder(files, folder + name + "\\");
  }
  return count;
}

class ShellLinkModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFolders(env_.Files(), kPrograms);
    SetPrograms({platform::RegistryType::kString, kPrograms});
  }

  // A fresh hive for the env: the Shell Folders key with `programs` as its Programs value.
  void SetPrograms(const platform::RegistryValue& programs) {
    SetHive([&](platform::MemoryRegistryView& hive) {
      hive.SetValue(kShellFolders, "Programs", programs);
    });
  }
  void SetHive(const std::function<void(platform::MemoryRegistryView&)>& fill) {
    hive_ = std::make_shared<platform::MemoryRegistryView>();
    fill(*hive_);
  }

  int LinkFiles() { return LinkFilesUnder(env_.MemoryFiles(), "C:\\"); }
  TShellLinkInfo ReadLink(const std::string& path) { return testing::ReadLink(env_.Files(), path); }

  // The module's services: the hive the test set last.
  class Services : public platform::EnvWrapper {
   public:
    explicit Services(ShellLinkModuleTest& test) : EnvWrapper(&test.env_), test_(test) {}
    std::shared_ptr<platform::RegistryView> CurrentUserHive() override { return test_.hive_; }

   private:
    ShellLinkModuleTest& test_;
  };

  ModuleEnv env_;
  std::shared_ptr<platform::MemoryRegistryView> hive_;
  Services services_{*this};
};

// Tests that make links run between module start and stop, as the program does.
class StartedModuleTest : public ShellLinkModuleTest {
 protected:
  void SetUp() override {
    ShellLinkModuleTest::SetUp();
    ShellLinkModuleStart();
  }
  void TearDown() override { ShellLinkModuleStop(); }
};

TEST_F(StartedModuleTest, TheShortcutPointsAtTheInstalledProgram) {
  AddStartMenuShortcut(services_, kDest);
  ASSERT_TRUE(env_.Files().GetAttributes(std::string(kPrograms) + "\\Brontel.lnk"));
  const TShellLinkInfo info = ReadLink(std::string(kPrograms) + "\\Brontel.lnk");
  EXPECT_EQ(info.Path, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(info.Arguments, "");
  EXPECT_EQ(info.Description, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  // Changed on purpose: the program starts in the installation folder, not in the installer's
  // own folder, which may be gone by the time the shortcut is used.
  EXPECT_EQ(info.WorkingDirectory, "C:\\Program Files\\Brontel\\");
  EXPECT_EQ(info.IconLocation, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(info.IconIndex, 0);
  EXPECT_EQ(info.ShowCmd, platform::kSW_SHOWNORMAL);
  EXPECT_EQ(info.Hotkey, 0);
}

// The link's bytes, copied to the host, read by a tool of the host.
TEST_F(StartedModuleTest, OtherToolsReadTheShortcut) {
  if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) {
    // Under Wine the host's tools are out of reach: ShellLinkHost.LnkinfoReadsTheWineLink reads
    // links made there on the host instead.
    GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed on this host";
  }
  AddStartMenuShortcut(services_, kDest);
  const fs::path folder =
      fs::temp_directory_path() /
      ("brontel-lnkinfo-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  fs::create_directories(folder);
  const std::string link_file = (folder / "Brontel.lnk").string();
  const std::string out_file = (folder / "lnkinfo.txt").string();
  {
    std::error_code error;
    auto link = env_.Files().OpenFileForReading(std::string(kPrograms) + "\\Brontel.lnk", error);
    ASSERT_NE(link, nullptr) << error.message();
    std::string bytes(static_cast<std::size_t>(link->Size()), '\0');
    ASSERT_EQ(link->Read(bytes.data(), static_cast<std::int32_t>(bytes.size())),
              static_cast<std::int32_t>(bytes.size()));
    std::ofstream(link_file, std::ios::binary) << bytes;
  }
  const int status = std::system(("lnkinfo '" + link_file + "' > '" + out_file + "'").c_str());
  std::ifstream in(out_file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  fs::remove_all(folder);
  ASSERT_EQ(status, 0) << text;
  const std::string target = "C:\\Program Files\\Brontel\\BRONTEL.EXE\n";
  EXPECT_NE(text.find("Local path\t\t\t: " + target), std::string::npos) << text;
  EXPECT_NE(text.find("Description\t\t\t: " + target), std::string::npos) << text;
  EXPECT_NE(text.find("Icon location\t\t\t: " + target), std::string::npos) << text;
  EXPECT_NE(text.find("Icon index\t\t\t: 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Working directory\t\t: C:\\Program Files\\Brontel\\\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Command line arguments"), std::string::npos) << text;
}

// The platform's link object behind a strict front, as the system's own object is: a target
// that names no file is answered with S_FALSE (which the result check takes as a failure). It
// records every target it is given.
class StrictLink final : public platform::IShellLinkA {
 public:
  StrictLink(platform::IShellLinkA* inner, platform::FileSystem& files,
             std::vector<std::string>& targets)
      : inner_(inner), files_(files), targets_(targets) {}
  platform::HResult QueryInterface(const platform::Guid& iid, void** object) override {
    if (iid == platform::kIID_IShellLinkA || iid == platform::kIID_IUnknown) {
      AddRef();
      *object = static_cast<platform::IShellLinkA*>(this);
      return platform::kS_OK;
    }
    return inner_->QueryInterface(iid, object);
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --references_;
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return left;
  }
  platform::HResult SetPath(const char* path) override {
    targets_.push_back(path);
    const platform::HResult result = inner_->SetPath(path);
    // A file: attributes without the directory bit (0x10).
    const auto attributes = files_.GetAttributes(path);
    const bool is_file = attributes.has_value() && (*attributes & 0x10) == 0;
    return result == platform::kS_OK && !is_file ? platform::kS_FALSE : result;
  }
  platform::HResult SetArguments(const char* a) override { return inner_->SetArguments(a); }
  platform::HResult SetDescription(const char* d) override { return inner_->SetDescription(d); }
  platform::HResult SetWorkingDirectory(const char* d) override {
    return inner_->SetWorkingDirectory(d);
  }
  platform::HResult SetIconLocation(const char* p, std::int32_t i) override {
    return inner_->SetIconLocation(p, i);
  }
  platform::HResult SetShowCmd(std::int32_t c) override { return inner_->SetShowCmd(c); }
  platform::HResult SetHotkey(std::uint16_t h) override { return inner_->SetHotkey(h); }
  platform::HResult Resolve(platform::WindowHandle w, std::uint32_t f) override {
    return inner_->Resolve(w, f);
  }
  platform::HResult GetPath(std::string& p) override { return inner_->GetPath(p); }
  platform::HResult GetArguments(std::string& a) override { return inner_->GetArguments(a); }
  platform::HResult GetDescription(std::string& d) override { return inner_->GetDescription(d); }
  platform::HResult GetWorkingDirectory(std::string& d) override {
    return inner_->GetWorkingDirectory(d);
  }
  platform::HResult GetIconLocation(std::string& p, std::int32_t& i) override {
    return inner_->GetIconLocation(p, i);
  }
  platform::HResult GetShowCmd(std::int32_t& c) override { return inner_->GetShowCmd(c); }
  platform::HResult GetHotkey(std::uint16_t& h) override { return inner_->GetHotkey(h); }

 private:
  platform::IShellLinkA* inner_;
  platform::FileSystem& files_;
  std::vector<std::string>& targets_;
  std::uint32_t references_ = 1;
};

class StrictLinkEnv : public platform::EnvWrapper {
 public:
  explicit StrictLinkEnv(platform::Env* target) : EnvWrapper(target) {}
  platform::HResult CreateInstance(const platform::Guid& clsid, platform::IUnknown* outer,
                                   std::uint32_t context, const platform::Guid& iid,
                                   void** object) override {
    platform::HResult result = EnvWrapper::CreateInstance(clsid, outer, context, iid, object);
    if (result == platform::kS_OK && iid == platform::kIID_IShellLinkA) {
      *object = new StrictLink(static_cast<platform::IShellLinkA*>(*object), Files(), targets);
    }
    return result;
  }
  std::vector<std::string> targets;
};

TEST_F(StartedModuleTest, TheOneTargetIsTheInstalledProgramWhichAStrictLinkObjectAccepts) {
  const std::string program = "C:\\Program Files\\Brontel\\BRONTEL.EXE";
  MakeFolders(env_.Files(), "C:\\Program Files\\Brontel");
  std::error_code error;
  ASSERT_NE(env_.Files().CreateWritableFile(program, error), nullptr) << error.message();
  StrictLinkEnv env(&services_);
  AddStartMenuShortcut(env, kDest);
  EXPECT_EQ(env.targets, (std::vector<std::string>{program}));
  EXPECT_EQ(ReadLink(std::string(kPrograms) + "\\Brontel.lnk").Path, program);
  // A target that names no file is refused by such an object, and the check raises.
  TShellLinkInfo missing;
  missing.Path = "Brontel";
  EXPECT_FALSE(MessageOf<EShellOleError>([&] {
                 CreateShellLinkFile(env, "X", missing, "Programs");
               }).empty());
}

TEST_F(StartedModuleTest, CreateShellLinkFileWritesEveryFieldInTheNamedLink) {
  TShellLinkInfo info;
  info.Path = "D:\\Brontel\\BRONTEL.EXE";
  info.Arguments = "/s";
  info.Description = "Brontel";
  info.WorkingDirectory = "D:\\";
  info.IconLocation = "D:\\Brontel\\icons.dll";
  info.IconIndex = 3;
  info.ShowCmd = platform::kSW_SHOWMAXIMIZED;
  info.Hotkey = 0x0342;
  const std::string link_file = CreateShellLinkFile(services_, "Brontel.exe", info, "Programs");
  EXPECT_EQ(link_file, std::string(kPrograms) + "\\Brontel.lnk");
  const TShellLinkInfo back = ReadLink(link_file);
  EXPECT_EQ(back.Path, info.Path);
  EXPECT_EQ(back.Arguments, info.Arguments);
  EXPECT_EQ(back.Description, info.Description);
  EXPECT_EQ(back.WorkingDirectory, info.WorkingDirectory);
  EXPECT_EQ(back.IconLocation, info.IconLocation);
  EXPECT_EQ(back.IconIndex, info.IconIndex);
  EXPECT_EQ(back.ShowCmd, info.ShowCmd);
  EXPECT_EQ(back.Hotkey, info.Hotkey);
}

// The one save is the only write of the link: when it fails, the shortcut is not reported made.
TEST_F(StartedModuleTest, AFailedSaveRaises) {
  SetPrograms({platform::RegistryType::kString, "C:\\No such folder"});
  const std::string message =
      MessageOf<EShellOleError>([&] { AddStartMenuShortcut(services_, kDest); });
  EXPECT_EQ(message, "OLE function call failed. HResult is $80070002. GetLastError is $2");
  EXPECT_EQ(LinkFiles(), 0);
}

TEST_F(StartedModuleTest, RegistryFailuresComeBeforeAnyFile) {
  using platform::RegistryType;
  const std::string dword_one("\x01\0\0\0", 4);
  const struct {
    const char* what;
    std::string key;
    std::string name;
    platform::RegistryValue value;
    std::string message;
  } cases[] = {
      {"no key",
       "Software\\Other",
       "Programs",
       {RegistryType::kString, "C:\\x"},
       "Folder key \"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\" "
       "not found"},
      {"no value",
       kShellFolders,
       "Desktop",
       {RegistryType::kString, "C:\\x"},
       "\"Programs\" item not found in registry"},
      {"empty value",
       kShellFolders,
       "Programs",
       {RegistryType::kString, ""},
       "\"Programs\" item not found in registry"},
      {"not a string",
       kShellFolders,
       "Programs",
       {RegistryType::kDword, dword_one},
       "Invalid data type for 'Programs'"},
  };
  for (const auto& c : cases) {
    SetHive([&](platform::MemoryRegistryView& hive) { hive.SetValue(c.key, c.name, c.value); });
    EXPECT_EQ(MessageOf<ERegistryException>([&] { AddStartMenuShortcut(services_, kDest); }),
              c.message)
        << c.what;
    EXPECT_EQ(LinkFiles(), 0) << c.what;
  }
}

TEST_F(StartedModuleTest, ShellFolderPathReturnsTheValueAsWritten) {
  SetPrograms({platform::RegistryType::kString, "C:\\Start\\"});
  EXPECT_EQ(ShellFolderPath(services_, "Programs"), "C:\\Start\\");
  EXPECT_EQ(ShellFolderPath(services_, "programs"), "C:\\Start\\");
}

// A Programs folder so deep that the link file's path does not fit 259 characters: the save is
// handed an empty path and refuses it.
TEST_F(StartedModuleTest, ALinkPathBeyondTheLimitFailsAtTheSave) {
  const std::string deep = "C:\\" + std::string(245, 'p');
  MakeFolders(env_.Files(), deep);
  SetPrograms({platform::RegistryType::kString, deep});
  ASSERT_EQ((deep + "\\Brontel.lnk").size(), 260u);
  const std::string message =
      MessageOf<EShellOleError>([&] { AddStartMenuShortcut(services_, kDest); });
  EXPECT_EQ(message.rfind("OLE function call failed. HResult is $80070057. GetLastError is $", 0),
            0u)
      << message;
  EXPECT_EQ(LinkFiles(), 0);
}

TEST_F(ShellLinkModuleTest, NoLinkBeforeTheModuleStarts) {
  ASSERT_FALSE(platform::OleInitialized());
  const std::string message =
      MessageOf<EShellOleError>([&] { AddStartMenuShortcut(services_, kDest); });
  EXPECT_EQ(message.rfind("OLE function call failed. HResult is $800401F0. GetLastError is $", 0),
            0u)
      << message;
  EXPECT_EQ(LinkFiles(), 0);
}

TEST(ShellLinkModuleStartTest, StartAndStopPairOleOnTheThread) {
  ASSERT_FALSE(platform::OleInitialized());
  ShellLinkModuleStart();
  EXPECT_TRUE(platform::OleInitialized());
  EXPECT_TRUE(NewShellLink(*platform::Env::Default()));
  ShellLinkModuleStop();
  EXPECT_FALSE(platform::OleInitialized());
}

TEST(CheckShellResultTest, OnlyZeroPasses) {
  EXPECT_NO_THROW(CheckShellResult(0));
  const struct {
    platform::HResult result;
    int error;
    const char* message;
  } cases[] = {
      {1, 0, "OLE function call failed. HResult is $1. GetLastError is $0"},
      {platform::kCO_E_NOTINITIALIZED, 2,
       "OLE function call failed. HResult is $800401F0. GetLastError is $2"},
      {platform::kE_INVALIDARG, 0x1C,
       "OLE function call failed. HResult is $80070057. "
       "GetLastError is $1C"},
  };
  for (const auto& c : cases) {
    const std::string message = MessageOf<EShellOleError>([&] {
      // The host's own code, as the failed call before the check left it.
      platform::SetLastFileError(std::error_code(c.error, std::system_category()));
      CheckShellResult(c.result);
    });
    EXPECT_EQ(message, c.message);
  }
}

TEST(ReplaceExtensionTest, Table) {
  const struct {
    const char* name;
    bool keep_folder;
    const char* expected;
  } cases[] = {
      {"Brontel", false, "Brontel.lnk"},
      {"C:\\x\\Setup.exe", false, "Setup.lnk"},
      {"C:\\x\\Setup.exe", true, "C:\\x\\Setup.lnk"},
      {"a.b.c", false, "a.b.lnk"},
      {".x", false, ".lnk"},
      {"C:Setup.exe", false, "Setup.lnk"},
      {"C:\\x.y\\Setup", false, "Setup.lnk"},
      {"C:\\x.y\\Setup", true, "C:\\x.y\\Setup.lnk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceExtension(c.name, "lnk", c.keep_folder), c.expected)
        << c.name << " " << c.keep_folder;
  }
  EXPECT_EQ(ReplaceExtension(std::string(300, 'n') + ".exe", "lnk", false),
            std::string(255, 'n') + ".lnk");
}

// Paths are UTF-8; the limit counts UTF-16 characters, not bytes.
TEST(LinkFilePathToWideTest, PathsOver259CharactersBecomeEmpty) {
  EXPECT_EQ(LinkFilePathToWide("C:\\a.lnk"), u"C:\\a.lnk");
  EXPECT_EQ(LinkFilePathToWide(std::string(259, 'a')).size(), 259u);
  EXPECT_EQ(LinkFilePathToWide(std::string(260, 'a')), u"");
  EXPECT_EQ(LinkFilePathToWide("C:\\Br\xC3\xB6ntel.lnk"), u"C:\\Br\u00F6ntel.lnk");
  EXPECT_EQ(LinkFilePathToWide("C:\\\xCE\x95\xE7\xA8\x8B.lnk"), u"C:\\\u0395\u7a0b.lnk");
  std::string chinese;
  for (int i = 0; i < 259; ++i) chinese += "\xE7\xA8\x8B";  // 777 bytes, 259 characters
  EXPECT_EQ(LinkFilePathToWide(chinese), std::u16string(259, u'\u7a0b'));
  EXPECT_EQ(LinkFilePathToWide(chinese + "x"), u"");
}

}  // namespace
}  // namespace brontel
