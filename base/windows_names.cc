/*
 * Checks names of files and folders against what Windows can hold, on the text alone.
 * WindowsNameProblem tests one component for control or forbidden characters, a trailing blank or
 * dot, and device names through IsDeviceName. FindBadWindowsName splits a path at either
 * separator, skips a leading drive letter and returns the first component that fails with its
 * reason. DescribeBadWindowsName turns that result into a sentence for a message.
 */
#include "base/windows_names.h"

#include <array>

#include "base/strings.h"

namespace brontel {

namespace {

constexpr std::string_view kForbidden = "<>:\"/\\|?*";

// The console's input and output and the old clock driver are devices as well.
constexpr std::array<std::string_view, 7> kDevices = {"CON",    "PRN",     "AUX",   "NUL",
                                                      "CONIN$", "CONOUT$", "CLOCK$"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};
// The superscripts one, two and three in UTF-8, which Windows takes as the digits there.
constexpr std::array<std::string_view, 3> kSuperscriptDigits = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

// Example: "nul .txt" gives the stem "nul ", trimmed to "nul", upper "NUL", a device. "COM10"
// keeps the number "10", which is neither one digit nor a superscript, so it is not one.
bool IsDeviceName(std::string_view name) {
  // The device is named by what stands before the first dot, blanks at its end aside.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string upper = UpperAscii(stem);
  for (const std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  for (const std::string_view device : kNumberedDevices) {
    // The size check demands at least one byte after the three letters, so a bare "COM" or "LPT"
    // is not a device.
    if (upper.size() < 4 || std::string_view(upper).substr(0, 3) != device) continue;
    const std::string_view number = std::string_view(upper).substr(3);
    if (number.size() == 1 && number[0] >= '1' && number[0] <= '9') return true;
    for (const std::string_view superscript : kSuperscriptDigits) {
      if (number == superscript) return true;
    }
  }
  return false;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::optional<std::string> WindowsNameProblem(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (const char c : name) {
    // The cast makes bytes of 0x80 and above, as in UTF-8 sequences, count as large values, so
    // only 0x00-0x1F are refused here.
    if (static_cast<unsigned char>(c) < 0x20) return "contains a control character";
    if (kForbidden.find(c) != std::string_view::npos) {
      return std::string("contains the character \"") + c + "\"";
    }
  }
  // These checks run only after the whole character scan, so a name with both a forbidden
  // character and a trailing dot reports the character.
  if (name.back() == ' ') return "ends with a blank";
  if (name.back() == '.') return "ends with a dot";
  if (IsDeviceName(name)) return "is a device name that Windows reserves";
  return std::nullopt;
}

std::optional<BadWindowsName> FindBadWindowsName(std::string_view path) {
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // Only a letter and a colon at the very start are dropped; a colon anywhere else fails the
  // character check.
  if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') path.remove_prefix(2);
  std::size_t start = 0;
  // The "<=" lets a trailing separator produce an empty last component, which passes. Example:
  // "a\b\" gives "a", "b" and "".
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view name = path.substr(start, end - start);
    if (auto reason = WindowsNameProblem(name)) {
      return BadWindowsName{std::string(name), std::move(*reason)};
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::string DescribeBadWindowsName(const BadWindowsName& bad) {
  std::string text = "the name \"" + bad.name + "\" " + bad.reason;
  // The suffix is picked by the reason's first word; the device-name reason gets none.
  if (bad.reason.starts_with("contains")) text += ", which Windows does not allow in names";
  if (bad.reason.starts_with("ends")) text += ", which Windows would drop";
  return text;
}

}  // namespace brontel
