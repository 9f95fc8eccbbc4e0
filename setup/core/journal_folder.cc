#include "setup/core/journal_folder.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/strings.h"
#include "setup/core/paths.h"

namespace brontel {

namespace {

bool SameFolder(platform::FileSystem& files, const std::string& a, const std::string& b) {
  if (EqualsIgnoreCaseAscii(a, b)) return true;
  const std::optional<platform::FileIdentity> identity = files.Identity(a);
  return identity.has_value() && identity == files.Identity(b);
}

// The folders above `folder`, nearest first, down to the one below its drive's root.
std::vector<std::string> FoldersAbove(std::string folder) {
  std::vector<std::string> above;
  for (;;) {
    const std::size_t slash = folder.rfind('\\');
    // A drive root ("C:\") is no folder of anybody's to name.
    if (slash == std::string::npos || slash < 3) return above;
    folder.resize(slash);
    above.push_back(folder);
  }
}

// `path` with its start `written` (a folder, the path itself or the folders below it) spelled
// as `found`; nullopt when it does not start so.
std::optional<std::string> Respelled(const std::string& written, const std::string& found,
                                     const std::string& path) {
  const std::string written_slash = WithTrailingBackslash(written);
  if (EqualsIgnoreCaseAscii(path, written) || EqualsIgnoreCaseAscii(path, written_slash)) {
    return found;
  }
  if (path.size() > written_slash.size() &&
      EqualsIgnoreCaseAscii(std::string_view(path).substr(0, written_slash.size()),
                            written_slash)) {
    return WithTrailingBackslash(found) + path.substr(written_slash.size());
  }
  return std::nullopt;
}

}  // namespace

void SpellAsFound(platform::FileSystem& files, const std::string& folder_slash, Journal& journal) {
  const std::string written = WithoutTrailingBackslash(journal.folder);
  const std::string found = WithoutTrailingBackslash(folder_slash);
  // A relative or unusual spelling could be read against whatever the current folder is.
  if (written.empty() || !EqualsIgnoreCaseAscii(files.FullPath(written), written) ||
      !SameFolder(files, written, found)) {
    return;
  }
  // The folders above, as far up as both spellings name the same ones: an installation made
  // them, and its journal names them as it spelled them.
  std::vector<std::pair<std::string, std::string>> above;
  const std::vector<std::string> written_above = FoldersAbove(written);
  const std::vector<std::string> found_above = FoldersAbove(found);
  for (std::size_t i = 0; i < std::min(written_above.size(), found_above.size()); ++i) {
    if (!SameFolder(files, written_above[i], found_above[i])) break;
    above.emplace_back(written_above[i], found_above[i]);
  }
  ForEachPath(journal, [&](std::string& path) {
    if (std::optional<std::string> inside = Respelled(written, found, path)) {
      path = std::move(*inside);
      return;
    }
    for (const auto& [written_folder, found_folder] : above) {
      if (EqualsIgnoreCaseAscii(path, written_folder)) {
        path = found_folder;
        return;
      }
    }
  });
}

}  // namespace brontel
