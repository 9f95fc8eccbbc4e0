// The POSIX default view in the registry view's conformance suite: the hive is written as the
// user.reg of a Wine prefix of the test's own, which RegistryView::Default() then reads.
#include <cstdio>
#include <map>
#include <vector>

#include "platform/tests/registry_view_conformance.h"
#include "platform/tests/scoped_env.h"

namespace brontel::platform::testing {
namespace {

// `text` inside the quotes of a user.reg string.
std::string Quoted(const std::string& text) {
  // A backslash or quote gets a backslash in front and a NUL becomes \0; every other byte,
  // non-ASCII included, is copied raw.
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Lower-case hex, two digits per byte, joined by commas with none at the end, e.g. bytes 0xaa and
// 0x0c give "aa,0c"; empty data gives an empty list.
std::string HexBytes(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
    if (i > 0) out += ',';
    out += digits;
  }
  return out;
}

// The data part of a value line, in the form Wine writes for the type.
std::string ValueData(const RegistryValue& value) {
  switch (value.type) {
    case RegistryType::kString:
      return Quoted(value.data);
    case RegistryType::kExpandString:
      return "str(2):" + Quoted(value.data);
    case RegistryType::kMultiString:
      // The multi-string data carries no final NUL, so one is added; the parser reads "one\0two\0"
      // back as "one\0two".
      return "str(7):" + Quoted(value.data + std::string(1, '\0'));
    case RegistryType::kDword: {
      // Up to the first four bytes are read little-endian, e.g. 07 00 00 00 gives dword:00000007;
      // shorter data leaves the high bytes zero.
      std::uint32_t number = 0;
      for (std::size_t i = 0; i < 4 && i < value.data.size(); ++i) {
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
      }
      char digits[16];
      std::snprintf(digits, sizeof digits, "dword:%08x", number);
      return digits;
    }
    case RegistryType::kBinary:
      return "hex:" + HexBytes(value.data);
    case RegistryType::kOther:
      // The parser reads hex(b) back as kOther with its bytes unchanged.
      return "hex(b):" + HexBytes(value.data);
  }
  return {};
}

class UserRegMaker : public RegistryViewMaker {
 public:
  std::string TestRoot() const override { return "Software\\Brontel Tests"; }
  // operator[] makes an empty entry, so the key still gets a header when it has no values.
  void AddKey(const std::string& key) override { keys_[key]; }
  void SetValue(const std::string& key, const std::string& name,
                const RegistryValue& value) override {
    // The default value, with an empty name, is written as @.
    keys_[key].push_back((name.empty() ? "@" : Quoted(name)) + "=" + ValueData(value));
  }
  // Keys come out in std::map order, each header with its backslashes doubled, followed by its
  // value lines. A dosdevices folder is created next to user.reg before the default view is read.
  std::shared_ptr<RegistryView> View() override {
    std::string text = "WINE REGISTRY Version 2\n;; made by a test\n\n#arch=win64\n\n";
    for (const auto& [key, lines] : keys_) {
      std::string escaped;
      for (char c : key) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
      text += "[" + escaped + "] 1700000000\n#time=1d9a2b3c4d5e6f7\n";
      for (const std::string& line : lines) text += line + "\n";
      text += "\n";
    }
    folder_.Write("user.reg", text);
    folder_.Write("dosdevices/.keep", "");
    return RegistryView::Default();
  }

 private:
  TempDir folder_;
  // Declared after folder_, so the folder exists when WINEPREFIX points at it; members are
  // destroyed in reverse order, so the variable is restored before the folder goes.
  ScopedEnv prefix_{"WINEPREFIX", folder_.path().string()};
  std::map<std::string, std::vector<std::string>> keys_;
};

INSTANTIATE_TEST_SUITE_P(UserReg, RegistryViewConformance,
                         ::testing::Values(RegistryViewImplementation{
                             "UserReg",
                             []() -> std::unique_ptr<RegistryViewMaker> {
                               return std::make_unique<UserRegMaker>();
                             }}),
                         RegistryViewImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
