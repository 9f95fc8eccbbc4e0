/*
 * Tests ParseColorText on bare strings, then ResolveColor, ReadSchemeColor and TGradient's table
 * against a colour scheme held in an in-memory registry. Both helpers fill every channel with −1
 * first, so a channel left unwritten would show. The gradient case uses an ownerless control whose
 * repaint raises only after its table is stored.
 */
#include "gradient/color_scheme.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "gradient/gradient.h"
#include "platform/testing/memory_env.h"
#include "ui/application.h"
#include "ui/exceptions.h"
#include "ui/testing/headless_backend.h"

namespace brontel {
namespace {

struct Rgb {
  std::int32_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

Rgb Parse(const std::string& text) {
  Rgb c{-1, -1, -1};
  ParseColorText(text, c.red, c.green, c.blue);
  return c;
}

// Tracing "0  128 255": red reads 0, the second blank ends green at once as 0, and blue reads 128
// and stops at the next blank, so 255 is never read. 4294967297 wraps to 1 because it is 2^32 + 1.
TEST(ParseColorTextTest, NumbersShareOnePosition) {
  struct Case {
    const char* text;
    Rgb expected;
  } const cases[] = {
      {"212 208 200", {212, 208, 200}},
      {"0  128 255", {0, 0, 128}},  // a second blank ends the next number at once
      {" 1 2 3", {0, 1, 2}},        // a leading blank gives red 0
      {"255", {255, 0, 0}},         // numbers past the end stay 0
      {"300 0 0", {300, 0, 0}},     // no range check here
      {"", {0, 0, 0}},
      {"1 2 3 x", {1, 2, 3}},         // nothing after the third number's blank is read
      {"4294967297 0 0", {1, 0, 0}},  // 32-bit arithmetic wraps
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseColorTextTest, AnythingButDigitsAndBlanksFails) {
  struct Case {
    const char* text;
    const char* message;
  } const cases[] = {
      {"12a 0 0", "'a' is not a valid integer value"},
      {"1 -2 3", "'-' is not a valid integer value"},
      {"1 2 +3", "'+' is not a valid integer value"},
      {"1\t2 3", "'\t' is not a valid integer value"},
  };
  // Each message must match exactly; the tab case shows that only a blank separates numbers.
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// The user's colour scheme in a registry held in memory. The application, without a toolkit,
// hands that registry to controls made without an owner.
class SchemeTest : public testing::Test {
 protected:
  // env_ is declared before app_, so it is built first and outlives the application that is handed
  // its address.
  SchemeTest() { app_.SetEnv(&env_); }

  void SetScheme(const std::string& name, platform::RegistryType type, std::string data) {
    env_.Hive().SetValue("Control Panel\\Colors", name, {type, std::move(data)});
  }
  void SetScheme(const std::string& name, const std::string& text) {
    SetScheme(name, platform::RegistryType::kString, text);
  }
  Rgb Resolve(TColor color) {
    Rgb c{-1, -1, -1};
    ResolveColor(env_, color, c.red, c.green, c.blue);
    return c;
  }

  platform::testing::MemoryEnv env_;
  ui::Application app_{std::make_unique<ui::testing::HeadlessBackend>()};
};

TEST_F(SchemeTest, SystemColoursComeFromTheScheme) {
  SetScheme("ButtonFace", "212 208 200");
  SetScheme("Window", platform::RegistryType::kExpandString, "1 2 3");
  SetScheme("InfoWindow", "");
  EXPECT_EQ(Resolve(ui::clBtnFace), (Rgb{212, 208, 200}));
  EXPECT_EQ(Resolve(ui::clWindow), (Rgb{1, 2, 3}));        // expandable strings count too
  EXPECT_EQ(Resolve(ui::clInfoBk), (Rgb{0x18, 0, 0}));     // empty text: the index itself
  EXPECT_EQ(Resolve(ui::clHighlight), (Rgb{0x0D, 0, 0}));  // missing value
  EXPECT_EQ(ReadSchemeColor(env_, "ButtonFace"), "212 208 200");
}

TEST_F(SchemeTest, ColoursWithoutASchemeValueSplitThemselves) {
  SetScheme("Scrollbar", "9 9 9");
  SetScheme("ButtonFace", "212 208 200");
  // clScrollBar has index 0, whose scheme name is null, so its "Scrollbar" value is never read.
  EXPECT_EQ(Resolve(ui::clScrollBar), (Rgb{0, 0, 0}));
  EXPECT_EQ(Resolve(ui::clNone), (Rgb{255, 255, 255}));
  EXPECT_EQ(Resolve(ui::RgbColor(1, 2, 3)), (Rgb{1, 2, 3}));
  // 0x8000010F fails the system-colour mask because of the 0x100, so it splits as red 0x0F and
  // green 0x01. 0x80000019 has index 25, one past the 25-entry name table.
  EXPECT_EQ(Resolve(0x8000000F | 0x100), (Rgb{0x0F, 0x01, 0}));  // not a system colour
  EXPECT_EQ(Resolve(0x80000019), (Rgb{0x19, 0, 0}));             // past the last system colour
}

TEST_F(SchemeTest, AnEmptyHiveMeansNoSchemeValues) {
  // With no Colors key, ReadSchemeColor gives empty text, so clBtnFace splits to its index 15.
  EXPECT_EQ(Resolve(ui::clBtnFace), (Rgb{15, 0, 0}));
}

TEST_F(SchemeTest, ValuesOfOtherTypesFail) {
  // A dword value makes ReadString raise instead of falling back to the split colour.
  SetScheme("ButtonFace", platform::RegistryType::kDword, std::string("\x01\0\0\0", 4));
  try {
    Resolve(ui::clBtnFace);
    FAIL() << "a dword read as a colour";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'ButtonFace'");
  }
}

TEST_F(SchemeTest, TableUsesResolvedColoursAndKeepsItsContentsOnFailure) {
  SetScheme("ButtonFace", "300 0 0");
  SetScheme("Window", "12a 0 0");
  TGradient gradient(nullptr);
  // Repaint raises after the table is stored, so both assignments take effect: start and end both
  // become 300, kept as 44.
  EXPECT_THROW(gradient.SetColorStart(ui::clBtnFace), ui::EInvalidOperation);
  EXPECT_THROW(gradient.SetColorEnd(ui::clBtnFace), ui::EInvalidOperation);
  EXPECT_EQ(gradient.ColorTable()[0], ui::RgbColor(44, 0, 0));  // 300 keeps its low 8 bits
  EXPECT_EQ(gradient.ColorTable()[255], ui::RgbColor(44, 0, 0));

  const std::array<TColor, 256> before = gradient.ColorTable();
  // The bad character 'a' raises inside BuildColorTable. ColorStart already holds clWindow, but
  // the table is the one from before.
  EXPECT_THROW(gradient.SetColorStart(ui::clWindow), EConvertError);
  EXPECT_EQ(gradient.ColorStart(), ui::clWindow);
  EXPECT_EQ(gradient.ColorTable(), before);
}

}  // namespace
}  // namespace brontel
