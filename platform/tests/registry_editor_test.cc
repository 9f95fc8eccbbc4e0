// What every registry editor must do, over memory and (on Windows) the system's registry of
// both roots: keys made with their parents, values read back through the editor's view as the
// types the readers expect, a value replaced whatever its type, a key deleted with everything
// below it. On a host without a registry, every change is refused with a reason.
#include "platform/registry_editor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>

#include "base/exception.h"
#include "platform/memory_registry_view.h"

#ifdef _WIN32
#include "platform/win32/registry_view.h"
#endif

namespace brontel::platform {
namespace {

struct EditorCase {
  const char* name;
  std::shared_ptr<RegistryEditor> (*make)();
};

void PrintTo(const EditorCase& editor_case, std::ostream* out) { *out << editor_case.name; }

class RegistryEditorConformance : public ::testing::TestWithParam<EditorCase> {
 protected:
  RegistryEditorConformance() {
    static std::atomic<int> serial = 0;
    root_ = ProcessKey() + "\\" + std::to_string(serial++);
  }
  ~RegistryEditorConformance() override {
    editor_->DeleteKey(root_);
    // Only this process's own key: test programs running beside it in the same registry keep
    // theirs.
    editor_->DeleteKey(ProcessKey());
  }

  // A key of this test process's own, so that test processes side by side never meet.
  static const std::string& ProcessKey() {
    static const std::string key = "Software\\Brontel Editor Tests\\" +
                                   std::to_string(std::random_device()()) + "-" +
                                   std::to_string(std::random_device()());
    return key;
  }

  std::shared_ptr<RegistryEditor> editor_ = GetParam().make();
  std::string root_;
};

TEST_P(RegistryEditorConformance, CreateKeyMakesEveryKeyAboveIt) {
  editor_->CreateKey(root_ + "\\One\\Two");
  const auto view = editor_->View();
  EXPECT_TRUE(view->KeyExists(root_ + "\\One"));
  EXPECT_TRUE(view->KeyExists(root_ + "\\oNE\\two"));
  EXPECT_FALSE(view->Value(root_ + "\\One\\Two", "").has_value());
  // A second time changes nothing and raises nothing.
  editor_->SetString(root_ + "\\One\\Two", "Kept", "yes");
  editor_->CreateKey(root_ + "\\One\\Two");
  EXPECT_EQ(view->Value(root_ + "\\One\\Two", "Kept")->data, "yes");
}

TEST_P(RegistryEditorConformance, ValuesReadBackWithTheirTypes) {
  const std::string key = root_ + "\\Values";
  editor_->SetString(key, "DisplayName", "Brontel");
  editor_->SetString(key, "Location", "C:\\Program Files\\Brontel \xC3\xA9t\xC3\xA9");
  editor_->SetString(key, "Empty", "");
  editor_->SetDword(key, "Size", 0x01020304);
  editor_->SetDword(key, "Largest", 0xFFFFFFFF);
  const auto view = editor_->View();

  const auto name = view->Value(key, "displayname");
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->type, RegistryType::kString);
  EXPECT_EQ(name->data, "Brontel");
  EXPECT_EQ(view->Value(key, "Location")->data, "C:\\Program Files\\Brontel \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(view->Value(key, "Empty")->data, "");
  const auto size = view->Value(key, "Size");
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->type, RegistryType::kDword);
  EXPECT_EQ(size->data, std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(view->Value(key, "Largest")->data, std::string(4, '\xFF'));
  // The framework's accessor reads what was written.
  Registry registry(view);
  ASSERT_TRUE(registry.OpenKey("\\" + key));
  EXPECT_EQ(registry.ReadString("DisplayName"), "Brontel");
}

TEST_P(RegistryEditorConformance, ASecondWriteReplacesTheValueWhateverItsType) {
  const std::string key = root_ + "\\Replace";
  editor_->SetString(key, "Value", "first");
  editor_->SetString(key, "VALUE", "second");
  EXPECT_EQ(editor_->View()->Value(key, "value")->data, "second");
  editor_->SetDword(key, "Value", 7);
  const auto value = editor_->View()->Value(key, "Value");
  EXPECT_EQ(value->type, RegistryType::kDword);
  EXPECT_EQ(value->data, std::string("\x07\0\0\0", 4));
}

TEST_P(RegistryEditorConformance, DeleteKeyTakesItsValuesAndKeysBelowAndNothingElse) {
  editor_->SetString(root_ + "\\Gone", "A", "a");
  editor_->SetString(root_ + "\\Gone\\Below\\Deeper", "B", "b");
  editor_->SetString(root_ + "\\Gone Too Not", "C", "c");  // a sibling sharing the name's start
  editor_->SetString(root_, "D", "d");
  editor_->DeleteKey(root_ + "\\GONE");
  const auto view = editor_->View();
  EXPECT_FALSE(view->KeyExists(root_ + "\\Gone"));
  EXPECT_FALSE(view->KeyExists(root_ + "\\Gone\\Below"));
  EXPECT_FALSE(view->Value(root_ + "\\Gone\\Below\\Deeper", "B").has_value());
  EXPECT_EQ(view->Value(root_ + "\\Gone Too Not", "C")->data, "c");
  EXPECT_EQ(view->Value(root_, "D")->data, "d");
  // A missing key is no error.
  editor_->DeleteKey(root_ + "\\Gone");
  editor_->DeleteKey(root_ + "\\Never\\There");
}

std::string EditorName(const ::testing::TestParamInfo<EditorCase>& param) {
  return param.param.name;
}

std::shared_ptr<RegistryEditor> MemoryEditor() {
  return std::make_shared<MemoryRegistryEditor>(std::make_shared<MemoryRegistryView>());
}

#ifdef _WIN32
// Under Wine the test prefix's registry. The 32-bit build writes the view Windows redirects it
// to; only the 64-bit build runs here.
INSTANTIATE_TEST_SUITE_P(
    All, RegistryEditorConformance,
    ::testing::Values(EditorCase{"Memory", MemoryEditor},
                      EditorCase{"Win32CurrentUser",
                                 [] { return NewWin32RegistryEditor(RegistryRoot::kCurrentUser); }},
                      EditorCase{
                          "Win32LocalMachine",
                          [] { return NewWin32RegistryEditor(RegistryRoot::kLocalMachine); }}),
    EditorName);
#else
INSTANTIATE_TEST_SUITE_P(All, RegistryEditorConformance,
                         ::testing::Values(EditorCase{"Memory", MemoryEditor}), EditorName);

TEST(UnwritableRegistryTest, EveryChangeIsRefusedNamingTheKey) {
  const auto editor = NewUnwritableRegistry(RegistryRoot::kLocalMachine);
  const std::string key = "Software\\Brontel";
  try {
    editor->SetString(key, "DisplayName", "Brontel");
    FAIL() << "a change was accepted";
  } catch (const ERegistryException& error) {
    EXPECT_STREQ(error.what(),
                 "Cannot write HKEY_LOCAL_MACHINE\\Software\\Brontel: this system has no registry "
                 "to write to");
  }
  EXPECT_THROW(editor->SetDword(key, "Size", 1), ERegistryException);
  EXPECT_THROW(editor->CreateKey(key), ERegistryException);
  EXPECT_THROW(editor->DeleteKey(key), ERegistryException);
  EXPECT_FALSE(editor->View()->KeyExists(key));
}
#endif

}  // namespace
}  // namespace brontel::platform
