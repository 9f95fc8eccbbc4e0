#include "setup/core/start_recovery.h"

#include <algorithm>
#include <exception>

#include "base/strings.h"
#include "setup/core/uninstall_entry.h"
#include "setup/paths.h"

namespace brontel {

std::vector<std::string> FoldersToRecover(platform::Env& env,
                                          const std::vector<std::string>& given) {
  std::vector<std::string> candidates = given;
  candidates.push_back(kDefaultDestination);
  if (const auto registered = UninstallEntryFolder(env)) candidates.push_back(*registered);
  std::vector<std::string> folders;
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::string folder = WithoutTrailingBackslash(candidate);
    const bool known = std::any_of(folders.begin(), folders.end(), [&](const std::string& seen) {
      return EqualsIgnoreCaseAscii(seen, folder);
    });
    if (!known) folders.push_back(folder);
  }
  return folders;
}

void RecoverAtStart(platform::Env& env, const std::vector<std::string>& folders,
                    const std::function<void(const std::string& text)>& tell,
                    const TransactionWarn& warn) {
  for (const std::string& folder : folders) {
    try {
      if (const auto recovery = RecoverInterruptedChange(env, folder, warn)) tell(recovery->text);
    } catch (const std::exception& failure) {
      warn(failure.what());
    }
  }
}

}  // namespace brontel
