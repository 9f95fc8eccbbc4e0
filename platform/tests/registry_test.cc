/*
 * Checks the Registry accessor over an in-memory hive. ReadString returns string and
 * expandable-string data as stored, cut at the first NUL. It returns empty text for a missing
 * value and for empty data of any type, and throws ERegistryException naming the value for
 * non-empty data of other types. OpenKey reads a path that starts with "\" from the root and any
 * other path relative to the open key. It never creates a key and keeps the open key when it
 * fails; with no key open, every read is empty.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/memory_registry_view.h"

namespace brontel::platform {
namespace {

using namespace std::string_literals;

constexpr char kColors[] = "Control Panel\\Colors";

// Builds a fresh hive for each test so that no test sees another's values; together the values
// cover each type plus the empty and embedded-NUL cases that ReadString must handle.
std::shared_ptr<MemoryRegistryView> ColorScheme() {
  auto view = std::make_shared<MemoryRegistryView>();
  view->SetValue(kColors, "ButtonFace", {RegistryType::kString, "212 208 200"});
  view->SetValue(kColors, "Expand", {RegistryType::kExpandString, "%WINDIR%\\x"});
  // The s suffix makes a std::string that keeps the NUL and the bytes after it; a plain literal
  // would stop at the NUL and hide the truncation under test.
  view->SetValue(kColors, "Cut", {RegistryType::kString, "1 2 3\0 junk"s});
  view->SetValue(kColors, "EmptyText", {RegistryType::kString, ""});
  view->SetValue(kColors, "EmptyDword", {RegistryType::kDword, ""});
  view->SetValue(kColors, "EmptyBinary", {RegistryType::kBinary, ""});
  view->SetValue(kColors, "Count", {RegistryType::kDword, "\x01\0\0\0"s});
  view->SetValue(kColors, "Blob", {RegistryType::kBinary, "\x01"});
  view->SetValue(kColors, "List", {RegistryType::kMultiString, "a\0b"s});
  view->SetValue(kColors, "Odd", {RegistryType::kOther, "x"});
  // The empty key path puts this value in the hive's root, which the key test below reaches by
  // opening "\".
  view->SetValue("", "AtRoot", {RegistryType::kString, "root"});
  return view;
}

TEST(RegistryTest, ReadStringFollowsTheTypeRules) {
  Registry registry(ColorScheme());
  ASSERT_TRUE(registry.OpenKey(kColors));
  struct Case {
    const char* name;
    const char* text;
  } const reads[] = {
      {"ButtonFace", "212 208 200"},
      {"buttonface", "212 208 200"},
      {"Expand", "%WINDIR%\\x"},
      {"Cut", "1 2 3"},
      {"EmptyText", ""},
      {"EmptyDword", ""},
      {"EmptyBinary", ""},
      {"Missing", ""},
  };
  for (const Case& c : reads) EXPECT_EQ(registry.ReadString(c.name), c.text) << c.name;

  for (const char* name : {"Count", "Blob", "List", "Odd"}) {
    try {
      registry.ReadString(name);
      ADD_FAILURE() << name << " read as a string";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), "Invalid data type for '"s + name + "'");
    }
  }
}

TEST(RegistryTest, NothingIsReadWithoutAnOpenKey) {
  Registry registry(ColorScheme());
  EXPECT_EQ(registry.ReadString("AtRoot"), "");
  EXPECT_EQ(registry.ReadString("Count"), "");  // No type error either.
  ASSERT_TRUE(registry.OpenKey(kColors));
  registry.CloseKey();
  EXPECT_EQ(registry.ReadString("ButtonFace"), "");
  EXPECT_EQ(registry.CurrentPath(), "");
}

TEST(RegistryTest, OpensExistingKeysAbsoluteOrRelativeAndNeverCreates) {
  Registry registry(ColorScheme());
  EXPECT_FALSE(registry.OpenKey("Control Panel\\Desktop"));
  EXPECT_FALSE(registry.OpenKey("\\Control Panel\\Desktop"));
  EXPECT_EQ(registry.ReadString("ButtonFace"), "");

  // Key names match without regard to case, and CurrentPath keeps the spelling that was passed in,
  // without the leading "\".
  ASSERT_TRUE(registry.OpenKey("\\CONTROL PANEL"));
  EXPECT_EQ(registry.CurrentPath(), "CONTROL PANEL");
  ASSERT_TRUE(registry.OpenKey("colors"));  // Relative to the open key.
  EXPECT_EQ(registry.CurrentPath(), "CONTROL PANEL\\colors");
  EXPECT_EQ(registry.ReadString("ButtonFace"), "212 208 200");

  // A failed open keeps the key that was open.
  EXPECT_FALSE(registry.OpenKey("Colors"));
  EXPECT_EQ(registry.ReadString("ButtonFace"), "212 208 200");

  ASSERT_TRUE(registry.OpenKey("\\"));
  EXPECT_EQ(registry.ReadString("AtRoot"), "root");
  ASSERT_TRUE(registry.OpenKey("\\Control Panel\\Colors\\"));
  EXPECT_EQ(registry.ReadString("ButtonFace"), "212 208 200");
}

}  // namespace
}  // namespace brontel::platform
