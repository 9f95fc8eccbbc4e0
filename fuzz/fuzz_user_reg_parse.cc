// Invariant: the user.reg parser turns any byte string either into ERegistryException saying
// "Malformed registry file "<name>" at line <n>: <reason>" with n a line of the text, or into a
// hive whose every value reads back through the registry accessor, every text of it (key paths,
// value names, string data) being well-formed UTF-8. It never crashes, never reads outside the
// text and never hangs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "base/utf8.h"
#include "platform/posix/user_reg_parser.h"
#include "platform/registry.h"

namespace {

using brontel::ERegistryException;
using brontel::IsValidUtf8;
using brontel::platform::MemoryRegistryView;
using brontel::platform::ParseUserReg;
using brontel::platform::Registry;
using brontel::platform::RegistryType;
using brontel::platform::RegistryValue;

constexpr char kFileName[] = "fuzz.reg";

// Stops the run at a broken invariant, saying which.
#define Require(condition)                                                             \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "invariant broken at line %d: %s\n", __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

// The error names the file and a line that the text has.
void CheckError(const std::string& message, std::string_view text) {
  const std::string head = std::string("Malformed registry file \"") + kFileName + "\" at line ";
  Require(message.compare(0, head.size(), head) == 0);
  std::size_t pos = head.size();
  std::size_t line = 0;
  while (pos < message.size() && message[pos] >= '0' && message[pos] <= '9') {
    line = line * 10 + static_cast<std::size_t>(message[pos] - '0');
    Require(line <= text.size() + 1);  // also keeps the number from overflowing
    ++pos;
  }
  Require(line >= 1);
  Require(message.compare(pos, 2, ": ") == 0 && message.size() > pos + 2);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  Require(line <= lines);
}

bool IsStringType(RegistryType type) {
  return type == RegistryType::kString || type == RegistryType::kExpandString ||
         type == RegistryType::kMultiString;
}

void CheckValue(const std::shared_ptr<MemoryRegistryView>& hive, const std::string& key,
                const std::string& name, const RegistryValue& value) {
  Require(IsValidUtf8(key) && IsValidUtf8(name));
  if (IsStringType(value.type)) Require(IsValidUtf8(value.data));
  if (value.type == RegistryType::kDword) Require(value.data.size() == 4);

  const auto again = hive->Value(key, name);
  Require(again.has_value() && again->type == value.type && again->data == value.data);

  Registry registry(hive);
  Require(registry.OpenKey("\\" + key));
  try {
    const std::string text = registry.ReadString(name);
    Require(text.size() <= value.data.size());
  } catch (const ERegistryException&) {
    Require(value.type != RegistryType::kString && value.type != RegistryType::kExpandString);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so any read past the end lands outside the allocation.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<MemoryRegistryView> hive;
  try {
    hive = ParseUserReg(text, kFileName);
  } catch (const ERegistryException& error) {
    CheckError(error.Message(), text);
    return 0;
  }
  Require(hive != nullptr);
  hive->ForEachValue([&](const std::string& key, const std::string& name,
                         const RegistryValue& value) { CheckValue(hive, key, name, value); });
  return 0;
}
