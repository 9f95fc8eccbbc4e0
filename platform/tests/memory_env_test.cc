#include "platform/testing/memory_env.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shell_link.h"

namespace brontel::platform::testing {
namespace {

TEST(MemoryEnvTest, FilesAndHiveAreItsOwnTheRestIsTheHosts) {
  MemoryEnv env(Env::Default(), "CE");
  EXPECT_EQ(&env.Files(), &env.MemoryFiles());
  EXPECT_EQ(env.Files().Drives(), (std::vector<char>{'c', 'e'}));
  EXPECT_EQ(env.Processes().ExecutablePath(), Env::Default()->Processes().ExecutablePath());

  // Locks are the env's own: held against its own others only.
  const std::string name = "Brontel-MemoryEnvTest";
  auto held = env.Processes().LockInstance(name);
  ASSERT_NE(held.lock, nullptr);
  EXPECT_EQ(env.Processes().LockInstance(name).state, LockAttempt::State::kHeld);
  EXPECT_NE(MemoryEnv().Processes().LockInstance(name).lock, nullptr);
  held.lock.reset();
  EXPECT_NE(env.Processes().LockInstance(name).lock, nullptr);
  // A test may have them fail as a system that cannot make them does, and then mend them.
  const auto reason = std::make_error_code(std::errc::no_such_file_or_directory);
  env.Locks().RefuseLocks(reason);
  const LockAttempt refused = env.Processes().LockInstance(name);
  EXPECT_EQ(refused.state, LockAttempt::State::kCannotBeMade);
  EXPECT_EQ(refused.lock, nullptr);
  EXPECT_EQ(refused.error, reason);
  env.Locks().RefuseLocks({});
  EXPECT_NE(env.Processes().LockInstance(name).lock, nullptr);

  EXPECT_FALSE(env.CurrentUserHive()->KeyExists("Control Panel"));
  env.Hive().SetValue("Control Panel\\Colors", "Window", {RegistryType::kString, "1 2 3"});
  // What the test sets later is seen through a view taken earlier as well.
  const std::shared_ptr<RegistryView> view = env.CurrentUserHive();
  env.Hive().SetValue("Control Panel\\Colors", "Menu", {RegistryType::kString, "4 5 6"});
  EXPECT_EQ(view->Value("control panel\\colors", "WINDOW")->data, "1 2 3");
  EXPECT_EQ(view->Value("Control Panel\\Colors", "Menu")->data, "4 5 6");
}

// A link is saved into the env's own files; any other class is the host's to make.
TEST(MemoryEnvTest, LinksGoToItsFilesOtherObjectsComeFromTheHost) {
  MemoryEnv env;
  ASSERT_EQ(OleInitialize(nullptr), kS_OK);
  {
    ComPtr<IPersistFile> link;
    ASSERT_EQ(env.CreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER,
                                 kIID_IPersistFile, link.PutVoid()),
              kS_OK);
    ASSERT_EQ(link->Save(u"C:\\Brontel.lnk", true), kS_OK);
  }
  EXPECT_TRUE(env.Files().GetAttributes("C:\\Brontel.lnk").has_value());
  EXPECT_FALSE(Env::Default()->Files().GetAttributes("C:\\Brontel.lnk").has_value());
  const Guid other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  ComPtr<IUnknown> object;
  EXPECT_EQ(
      env.CreateInstance(other, nullptr, kCLSCTX_INPROC_SERVER, kIID_IUnknown, object.PutVoid()),
      Env::Default()->CreateInstance(other, nullptr, kCLSCTX_INPROC_SERVER, kIID_IUnknown,
                                     object.PutVoid()));
  OleUninitialize();
}

}  // namespace
}  // namespace brontel::platform::testing
