#include "setup/core/start_recovery.h"

#include <exception>
#include <optional>

#include "base/strings.h"
#include "setup/core/folder_guard.h"
#include "setup/core/paths.h"
#include "setup/core/uninstall_entry.h"

namespace brontel {

std::vector<std::string> FoldersToRecover(platform::Env& env,
                                          const std::vector<std::string>& given) {
  std::vector<std::string> candidates = given;
  candidates.push_back(kDefaultDestination);
  if (const auto registered = UninstallEntryFolder(env)) candidates.push_back(*registered);
  std::vector<std::string> folders;
  // Beside each folder listed (none when it is not there): a journal is found under any name of
  // its folder, so one name is enough.
  std::vector<std::optional<platform::FileIdentity>> identities;
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::string folder = WithoutTrailingBackslash(candidate);
    const std::optional<platform::FileIdentity> identity = env.Files().Identity(folder);
    bool known = false;
    for (std::size_t i = 0; i < folders.size() && !known; ++i) {
      known = EqualsIgnoreCaseAscii(folders[i], folder) ||
              (identity.has_value() && identities[i] == identity);
    }
    if (!known) {
      folders.push_back(folder);
      identities.push_back(identity);
    }
  }
  return folders;
}

void RecoverAtStart(platform::Env& env, const std::vector<std::string>& folders,
                    const std::function<void(const std::string& text)>& tell,
                    const TransactionWarn& warn) {
  for (const std::string& folder : folders) {
    try {
      FolderGuard guard(env.Files(), folder);
      if (const auto recovery = RecoverUnderLock(env, guard, warn)) tell(recovery->text);
    } catch (const EFolderInUse& in_use) {
      // That run carries out its own journal; another's hand in it would spoil the change.
      warn(in_use.Message() + "; its journal is left to that run.");
    } catch (const std::exception& failure) {
      warn(failure.what());
    }
  }
}

}  // namespace brontel
