#include "platform/testing/memory_env.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace brontel::platform::testing {
namespace {

TEST(MemoryEnvTest, FilesAndHiveAreItsOwnTheRestIsTheHosts) {
  MemoryEnv env(Env::Default(), "CE");
  EXPECT_EQ(&env.Files(), &env.MemoryFiles());
  EXPECT_EQ(env.Files().Drives(), (std::vector<char>{'c', 'e'}));
  EXPECT_EQ(&env.Processes(), &Env::Default()->Processes());

  EXPECT_FALSE(env.CurrentUserHive()->KeyExists("Control Panel"));
  env.Hive().SetValue("Control Panel\\Colors", "Window", {RegistryType::kString, "1 2 3"});
  // What the test sets later is seen through a view taken earlier as well.
  const std::shared_ptr<RegistryView> view = env.CurrentUserHive();
  env.Hive().SetValue("Control Panel\\Colors", "Menu", {RegistryType::kString, "4 5 6"});
  EXPECT_EQ(view->Value("control panel\\colors", "WINDOW")->data, "1 2 3");
  EXPECT_EQ(view->Value("Control Panel\\Colors", "Menu")->data, "4 5 6");
}

}  // namespace
}  // namespace brontel::platform::testing
