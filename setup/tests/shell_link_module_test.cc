// The Start Menu shortcut module in a private drive map whose user.reg names the Programs folder:
// the link it leaves, the registry failures that come before any file, the result-code check and
// its message, the path rules, and OLE's module start.
#include "setup/shell_link.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/com.h"
#include "platform/env.h"
#include "platform/shell_link.h"
#include "platform/testing/temp_drive_map.h"
#include "platform/testing/user_reg_text.h"
#include "setup/install_state.h"
#include "setup/replace_extension.h"
#include "setup/shell_folder.h"
#include "setup/tests/link_reader.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;

constexpr char kPrograms[] = "C:\\users\\me\\Start Menu\\Programs";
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

// The .lnk files anywhere in the drive map.
int LinkFilesUnder(const std::string& root) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() == ".lnk") ++count;
  }
  return count;
}

class ShellLinkModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test program must have a Windows path for its working-folder field.
    drives_.MapDrive('z', "/");
    fs::create_directories(drives_.HostPath('C', "users\\me\\Start Menu\\Programs"));
    WriteUserReg(std::string(platform::testing::kShellFoldersSection) + "\n\"Programs\"=\"" +
                 platform::testing::UserRegString(kPrograms) + "\"\n");
    DestDirSlash = "C:\\Program Files\\Brontel\\";
  }

  void WriteUserReg(const std::string& keys) {
    std::ofstream(drives_.Root() + "/user.reg") << "WINE REGISTRY Version 2\n\n" << keys;
  }

  std::string ProgramsHost(const std::string& name) const {
    return drives_.HostPath('C', std::string("users\\me\\Start Menu\\Programs\\") + name);
  }

  // The Windows folder of this test program, with its trailing "\".
  static std::string OwnFolder() {
    std::string folder = "Z:" + fs::canonical("/proc/self/exe").parent_path().string() + "/";
    for (char& c : folder) {
      if (c == '/') c = '\\';
    }
    return folder;
  }

  platform::testing::TempDriveMap drives_;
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
  AddStartMenuShortcut(*platform::Env::Default());
  ASSERT_TRUE(fs::exists(ProgramsHost("Brontel.lnk")));
  const TShellLinkInfo info = testing::ReadLink(std::string(kPrograms) + "\\Brontel.lnk");
  EXPECT_EQ(info.Path, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(info.Arguments, "");
  EXPECT_EQ(info.Description, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(info.WorkingDirectory, OwnFolder());
  EXPECT_EQ(info.IconLocation, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  EXPECT_EQ(info.IconIndex, 0);
  EXPECT_EQ(info.ShowCmd, platform::kSW_SHOWNORMAL);
  EXPECT_EQ(info.Hotkey, 0);
}

TEST_F(StartedModuleTest, OtherToolsReadTheShortcut) {
  if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
  }
  AddStartMenuShortcut(*platform::Env::Default());
  const std::string out_file = drives_.Root() + "/lnkinfo.txt";
  ASSERT_EQ(
      std::system(("lnkinfo '" + ProgramsHost("Brontel.lnk") + "' > '" + out_file + "'").c_str()),
      0);
  std::ifstream in(out_file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string target = "C:\\Program Files\\Brontel\\BRONTEL.EXE\n";
  EXPECT_NE(text.find("Local path\t\t\t: " + target), std::string::npos) << text;
  EXPECT_NE(text.find("Description\t\t\t: " + target), std::string::npos) << text;
  EXPECT_NE(text.find("Icon location\t\t\t: " + target), std::string::npos) << text;
  EXPECT_NE(text.find("Icon index\t\t\t: 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Working directory\t\t: " + OwnFolder() + "\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Command line arguments"), std::string::npos) << text;
}

// The platform's link object behind a strict front, as the system's own object is: a target
// that names no file is answered with S_FALSE (which the result check takes as a failure). It
// records every target it is given.
class StrictLink final : public platform::IShellLinkA {
 public:
  StrictLink(platform::IShellLinkA* inner, std::vector<std::string>& targets)
      : inner_(inner), targets_(targets) {}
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
    const auto attributes = platform::Env::Default()->Files().GetAttributes(path);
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
  std::vector<std::string>& targets_;
  std::uint32_t references_ = 1;
};

class StrictLinkEnv : public platform::EnvWrapper {
 public:
  StrictLinkEnv() : EnvWrapper(platform::Env::Default()) {}
  platform::HResult CreateInstance(const platform::Guid& clsid, platform::IUnknown* outer,
                                   std::uint32_t context, const platform::Guid& iid,
                                   void** object) override {
    platform::HResult result = EnvWrapper::CreateInstance(clsid, outer, context, iid, object);
    if (result == platform::kS_OK && iid == platform::kIID_IShellLinkA) {
      *object = new StrictLink(static_cast<platform::IShellLinkA*>(*object), targets);
    }
    return result;
  }
  std::vector<std::string> targets;
};

TEST_F(StartedModuleTest, TheFirstTargetIsTheInstalledProgramWhichAStrictLinkObjectAccepts) {
  fs::create_directories(drives_.HostPath('C', "Program Files\\Brontel"));
  std::ofstream(drives_.HostPath('C', "Program Files\\Brontel\\BRONTEL.EXE")) << "MZ";
  StrictLinkEnv env;
  AddStartMenuShortcut(env);
  const std::string program = "C:\\Program Files\\Brontel\\BRONTEL.EXE";
  EXPECT_EQ(env.targets, (std::vector<std::string>{program, program}));
  EXPECT_EQ(testing::ReadLink(std::string(kPrograms) + "\\Brontel.lnk").Path, program);
  // A target that names no file is refused by such an object, and the check raises.
  EXPECT_FALSE(MessageOf<EShellOleError>([&] {
                 CreateShellLinkFile(env, "X", "Brontel", "", "Programs");
               }).empty());
}

TEST_F(StartedModuleTest, CreateShellLinkFileNamesTheLinkAfterTheProduct) {
  const std::string link_file = CreateShellLinkFile(
      *platform::Env::Default(), "Brontel.exe", "C:\\x\\Setup.exe", "A description", "Programs");
  EXPECT_EQ(link_file, std::string(kPrograms) + "\\Brontel.lnk");
  const TShellLinkInfo info = testing::ReadLink(link_file);
  EXPECT_EQ(info.Path, "C:\\x\\Setup.exe");
  EXPECT_EQ(info.Description, "A description");
}

TEST_F(StartedModuleTest, WriteShellLinkInfoWritesEveryField) {
  const std::string link_file =
      CreateShellLinkFile(*platform::Env::Default(), "Brontel",
                          "C:\\Program Files\\Brontel\\BRONTEL.EXE", "", "Programs");
  EXPECT_EQ(testing::ReadLink(link_file).Path, "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  TShellLinkInfo info;
  info.Path = "D:\\Brontel\\BRONTEL.EXE";
  info.Arguments = "/s";
  info.Description = "Brontel";
  info.WorkingDirectory = "D:\\";
  info.IconLocation = "D:\\Brontel\\icons.dll";
  info.IconIndex = 3;
  info.ShowCmd = platform::kSW_SHOWMAXIMIZED;
  info.Hotkey = 0x0342;
  WriteShellLinkInfo(*platform::Env::Default(), link_file, info);
  const TShellLinkInfo back = testing::ReadLink(link_file);
  EXPECT_EQ(back.Path, info.Path);
  EXPECT_EQ(back.Arguments, info.Arguments);
  EXPECT_EQ(back.Description, info.Description);
  EXPECT_EQ(back.WorkingDirectory, info.WorkingDirectory);
  EXPECT_EQ(back.IconLocation, info.IconLocation);
  EXPECT_EQ(back.IconIndex, info.IconIndex);
  EXPECT_EQ(back.ShowCmd, info.ShowCmd);
  EXPECT_EQ(back.Hotkey, info.Hotkey);
}

TEST_F(StartedModuleTest, WritingToAMissingLinkFileFails) {
  const std::string message = MessageOf<EShellOleError>([] {
    WriteShellLinkInfo(*platform::Env::Default(), std::string(kPrograms) + "\\None.lnk",
                       TShellLinkInfo{});
  });
  EXPECT_EQ(message, "OLE function call failed. HResult is $80070002. GetLastError is $2");
}

TEST_F(StartedModuleTest, RegistryFailuresComeBeforeAnyFile) {
  const struct {
    const char* what;
    std::string keys;
    std::string message;
  } cases[] = {
      {"no key", "[Software\\\\Other] 1\n\"Programs\"=\"C:\\\\x\"\n",
       "Folder key \"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\" "
       "not found"},
      {"no value",
       std::string(platform::testing::kShellFoldersSection) + "\n\"Desktop\"=\"C:\\\\x\"\n",
       "\"Programs\" item not found in registry"},
      {"empty value",
       std::string(platform::testing::kShellFoldersSection) + "\n\"Programs\"=\"\"\n",
       "\"Programs\" item not found in registry"},
      {"not a string",
       std::string(platform::testing::kShellFoldersSection) + "\n\"Programs\"=dword:00000001\n",
       "Invalid data type for 'Programs'"},
  };
  for (const auto& c : cases) {
    WriteUserReg(c.keys);
    EXPECT_EQ(
        MessageOf<ERegistryException>([] { AddStartMenuShortcut(*platform::Env::Default()); }),
        c.message)
        << c.what;
    EXPECT_EQ(LinkFilesUnder(drives_.Root()), 0) << c.what;
  }
}

TEST_F(StartedModuleTest, ShellFolderPathReturnsTheValueAsWritten) {
  WriteUserReg(std::string(platform::testing::kShellFoldersSection) +
               "\n\"Programs\"=\"C:\\\\Start\\\\\"\n");
  EXPECT_EQ(ShellFolderPath(*platform::Env::Default(), "Programs"), "C:\\Start\\");
  EXPECT_EQ(ShellFolderPath(*platform::Env::Default(), "programs"), "C:\\Start\\");
}

// A Programs folder so deep that the link file's path does not fit 259 characters: the save
// goes nowhere and the load that follows reports it.
TEST_F(StartedModuleTest, ALinkPathBeyondTheLimitFailsAtTheLoad) {
  const std::string deep = "C:\\" + std::string(245, 'p');
  fs::create_directories(drives_.HostPath('C', deep.substr(3)));
  WriteUserReg(std::string(platform::testing::kShellFoldersSection) + "\n\"Programs\"=\"" +
               platform::testing::UserRegString(deep) + "\"\n");
  ASSERT_EQ((deep + "\\Brontel.lnk").size(), 260u);
  const std::string message =
      MessageOf<EShellOleError>([] { AddStartMenuShortcut(*platform::Env::Default()); });
  EXPECT_EQ(message.rfind("OLE function call failed. HResult is $80070057. GetLastError is $", 0),
            0u)
      << message;
  EXPECT_EQ(LinkFilesUnder(drives_.Root()), 0);
}

TEST_F(ShellLinkModuleTest, NoLinkBeforeTheModuleStarts) {
  ASSERT_FALSE(platform::OleInitialized());
  const std::string message =
      MessageOf<EShellOleError>([] { AddStartMenuShortcut(*platform::Env::Default()); });
  EXPECT_EQ(message.rfind("OLE function call failed. HResult is $800401F0. GetLastError is $", 0),
            0u)
      << message;
  EXPECT_EQ(LinkFilesUnder(drives_.Root()), 0);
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
      errno = c.error;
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
