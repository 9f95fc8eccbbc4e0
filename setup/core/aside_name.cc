/*
 * FreeAsideName probes the file system for the first unused aside name. IsAsideNameOf checks a
 * name against the same pattern without touching the file system.
 */
#include "setup/core/aside_name.h"

#include <algorithm>
#include <cctype>

#include "base/strings.h"

namespace brontel {

std::string FreeAsideName(platform::FileSystem& files, const std::string& path,
                          std::string_view suffix) {
  const std::string plain = path + std::string(suffix);
  if (!files.GetAttributes(plain)) return plain;
  for (int n = 1;; ++n) {
    std::string candidate = plain + std::to_string(n);
    if (!files.GetAttributes(candidate)) return candidate;
  }
}

bool IsAsideNameOf(std::string_view aside, std::string_view path, std::string_view suffix) {
  const std::size_t plain = path.size() + suffix.size();
  if (aside.size() < plain || !EqualsIgnoreCaseAscii(aside.substr(0, path.size()), path) ||
      aside.substr(path.size(), suffix.size()) != suffix) {
    return false;
  }
  const std::string_view number = aside.substr(plain);
  // A leading zero is refused because FreeAsideName never writes one: "a.~old1" and "a.~old"
  // match, "a.~old01" and "a.~oldx" do not.
  return number.empty() ||
         (number.front() != '0' && std::all_of(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
          }));
}

}  // namespace brontel
