// What every registry view does: typed values read back as stored, names without regard to
// case, keys as a tree, absent keys and values, UTF-8 texts; and the accessor over it.
#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/tests/registry_view_conformance.h"

namespace brontel::platform::testing {

// Each test is listed under the implementation's own name, so every RegistryViewImplementation
// needs a distinct name made of characters gtest accepts in a parameter name.
std::string RegistryViewImplementationName(
    const ::testing::TestParamInfo<RegistryViewImplementation>& info) {
  return info.param.name;
}

namespace {

using namespace std::string_literals;

struct NamedValue {
  const char* name;
  RegistryValue value;
};

// One value of each kind the views tell apart, with the data edge cases of each.
const NamedValue kTypedValues[] = {
    {"Text", {RegistryType::kString, "212 208 200"}},
    {"", {RegistryType::kString, "the default value"}},
    {"Empty text", {RegistryType::kString, ""}},
    {"Inner NUL", {RegistryType::kString, "1 2 3\0 junk"s}},
    {"Quotes and \\", {RegistryType::kString, "say \"C:\\x\\\" ; [not a key]"}},
    {"Expandable", {RegistryType::kExpandString, "%USERPROFILE%\\Start Menu"}},
    {"Count", {RegistryType::kDword, "\x78\x56\x34\x12"s}},
    {"Zero", {RegistryType::kDword, "\0\0\0\0"s}},
    {"Blob", {RegistryType::kBinary, "\x00\x01\x7f\x80\xff"s}},
    {"Empty blob", {RegistryType::kBinary, ""}},
    {"List", {RegistryType::kMultiString, "first\0second\0third"s}},
    {"One item", {RegistryType::kMultiString, "only"}},
    {"Quad", {RegistryType::kOther, "\x01\x02\x03\x04\x05\x06\x07\x08"s}},
};

// Types are compared through their names so that a mismatch prints readable words instead of an
// enum's number. The "?" after the switch covers a value that matches no enumerator.
const char* TypeName(RegistryType type) {
  switch (type) {
    case RegistryType::kString:
      return "string";
    case RegistryType::kExpandString:
      return "expandable string";
    case RegistryType::kDword:
      return "dword";
    case RegistryType::kBinary:
      return "binary";
    case RegistryType::kMultiString:
      return "multi-string";
    case RegistryType::kOther:
      return "other";
  }
  return "?";
}

// ASSERT_TRUE ends only this helper when the value is absent, so the type and data checks never
// touch an empty optional. The key and name go into every message so that a failure inside a loop
// shows which case broke.
void ExpectValue(const RegistryView& view, const std::string& key, const std::string& name,
                 const RegistryValue& expected) {
  const auto value = view.Value(key, name);
  ASSERT_TRUE(value.has_value()) << key << " : " << name;
  EXPECT_STREQ(TypeName(value->type), TypeName(expected.type)) << key << " : " << name;
  EXPECT_EQ(value->data, expected.data) << key << " : " << name;
}

// Holds one maker for one test. Destroying the Hive destroys the maker, which removes everything
// the maker made under its root.
class Hive {
 public:
  // maker_ is declared before root_, so it is built first and can be asked for TestRoot inside
  // this initialiser list.
  Hive() : maker_(RegistryViewConformance::GetParam().make()), root_(maker_->TestRoot()) {}
  RegistryViewMaker& maker() { return *maker_; }
  // Joins a relative path below the test's root; for example, Key("A\\B") gives the root followed
  // by "\A\B".
  std::string Key(const std::string& below) const { return root_ + "\\" + below; }

 private:
  std::unique_ptr<RegistryViewMaker> maker_;
  std::string root_;
};

// Every value is stored before the single View call, as the maker requires. Each value is then
// compared by type and exact bytes, which catches lost inner NULs, dropped trailing bytes and
// reordered dword bytes.
TEST_P(RegistryViewConformance, TypedValuesReadBackAsStored) {
  Hive hive;
  for (const NamedValue& v : kTypedValues)
    hive.maker().SetValue(hive.Key("Typed"), v.name, v.value);
  const auto view = hive.maker().View();
  for (const NamedValue& v : kTypedValues) ExpectValue(*view, hive.Key("Typed"), v.name, v.value);
}

TEST_P(RegistryViewConformance, NamesMatchWithoutRegardToCase) {
  Hive hive;
  hive.maker().SetValue(hive.Key("Control Panel\\Colors"), "ButtonFace",
                        {RegistryType::kString, "212 208 200"});
  const auto view = hive.maker().View();
  for (const std::string& key :
       {hive.Key("Control Panel\\Colors"), hive.Key("CONTROL PANEL\\colors"),
        hive.Key("control panel\\COLORS")}) {
    EXPECT_TRUE(view->KeyExists(key)) << key;
    for (const char* name : {"ButtonFace", "buttonface", "BUTTONFACE"}) {
      ExpectValue(*view, key, name, {RegistryType::kString, "212 208 200"});
    }
  }
}

TEST_P(RegistryViewConformance, KeysFormATree) {
  Hive hive;
  hive.maker().AddKey(hive.Key("A\\B\\C"));
  hive.maker().SetValue(hive.Key("A\\Valued"), "x", {RegistryType::kString, "1"});
  const auto view = hive.maker().View();
  // Besides plain paths, the cases cover a key made only as the parent of another key, a key made
  // only by setting a value, and "A\\Bx", which shares its prefix with an existing key but is no
  // key itself.
  const struct {
    std::string key;
    bool exists;
  } cases[] = {
      {"", true},  // the hive's root
      {hive.Key("A"), true},
      {hive.Key("A\\B"), true},
      {hive.Key("A\\B\\C"), true},
      {hive.Key("A\\Valued"), true},
      {"\\" + hive.Key("A\\B") + "\\", true},  // the "\" at either end is no part of the name
      {hive.Key("A\\B\\C\\D"), false},
      {hive.Key("A\\Bx"), false},
      {hive.Key("A\\"), true},
      {hive.Key("Other"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(view->KeyExists(c.key), c.exists) << c.key;
}

TEST_P(RegistryViewConformance, AbsentKeysAndValuesReadAsNothing) {
  Hive hive;
  hive.maker().AddKey(hive.Key("Empty"));
  hive.maker().AddKey(hive.Key("Parent\\Child"));
  hive.maker().SetValue(hive.Key("Parent"), "Here", {RegistryType::kString, "yes"});
  const auto view = hive.maker().View();
  const struct {
    std::string key;
    std::string name;
  } cases[] = {
      {hive.Key("Missing"), "Here"},
      {hive.Key("Empty"), "Here"},
      {hive.Key("Empty"), ""},  // a key without a default value
      {hive.Key("Parent"), "Elsewhere"},
      {hive.Key("Parent"), "Child"},        // a subkey is no value
      {hive.Key("Parent\\Child"), "Here"},  // values are not inherited
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(view->Value(c.key, c.name).has_value()) << c.key << " : " << c.name;
  }
  // The one stored value still reads back, so the absences above come from the lookup rules and
  // not from an empty or unreadable hive.
  ExpectValue(*view, hive.Key("Parent"), "Here", {RegistryType::kString, "yes"});
}

// Key names, value names and texts in several scripts, one character outside the basic plane.
TEST_P(RegistryViewConformance, TextsAreUtf8) {
  Hive hive;
  // Non-ASCII text in each key segment and in each value name checks that paths and names travel
  // as UTF-8 in both directions, and not only the value data.
  const std::string key = hive.Key("Schlüssel\\键\\Κλειδί");
  const RegistryValue text = {RegistryType::kString, "C:\\Grüße\\日本語\\Ελληνικά\\𝄞"};
  // Multi-string items are separated by NULs that the s suffix keeps; the third item is written as
  // raw escaped bytes instead of a literal character.
  const RegistryValue list = {RegistryType::kMultiString, "å\0Ω\0\xE4\xB8\xAD"s};
  hive.maker().SetValue(key, "Größe", text);
  hive.maker().SetValue(key, "Список", list);
  const auto view = hive.maker().View();
  EXPECT_TRUE(view->KeyExists(key));
  ExpectValue(*view, key, "Größe", text);
  ExpectValue(*view, key, "Список", list);
}

// The accessor the setup and backdrop code read through behaves the same over every view.
TEST_P(RegistryViewConformance, AccessorReadsStringsAndRefusesOtherTypes) {
  Hive hive;
  for (const NamedValue& v : kTypedValues)
    hive.maker().SetValue(hive.Key("Typed"), v.name, v.value);
  // The Registry accessor is built over whatever view this implementation's maker returns, so its
  // reading rules are checked against every view and not only the in-memory one.
  Registry registry(hive.maker().View());
  EXPECT_FALSE(registry.OpenKey("\\" + hive.Key("Missing")));
  // The key was made as "Typed", so this open succeeds only through case-insensitive matching; the
  // leading "\" makes the path start at the hive's root.
  ASSERT_TRUE(registry.OpenKey("\\" + hive.Key("TYPED")));
  const struct {
    const char* name;
    const char* text;
  } reads[] = {
      {"Text", "212 208 200"},
      {"text", "212 208 200"},
      {"", "the default value"},
      {"Inner NUL", "1 2 3"},
      {"Expandable", "%USERPROFILE%\\Start Menu"},
      {"Empty text", ""},
      {"Empty blob", ""},
      {"Missing", ""},
  };
  // The empty name reads the key's default value. "Empty blob" reads as empty text and raises no
  // type error because its data is empty.
  for (const auto& r : reads) EXPECT_EQ(registry.ReadString(r.name), r.text) << r.name;
  // Non-empty dword, binary, multi-string and other-type data must each raise an exception whose
  // message quotes the value's name.
  for (const char* name : {"Count", "Blob", "List", "Quad"}) {
    try {
      registry.ReadString(name);
      ADD_FAILURE() << name << " read as a string";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), "Invalid data type for '"s + name + "'");
    }
  }
}

}  // namespace
}  // namespace brontel::platform::testing
