// What every start of the installer and of the uninstaller does first: ends the changes that runs
// which died left in the folders Brontel may be installed in (transaction.h). Only a process
// that holds the install lock may do it: another run's journal may be in use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/env.h"
#include "setup/core/transaction.h"

namespace brontel {

// The installation folder a run without /D= proposes.
inline constexpr char kDefaultDestination[] = "C:\\Program Files\\Brontel";

// The folders to look in: `given` (a run's own folder, or the one its command line names; empty
// ones left out), the default folder, and the folder the entry in the list of installed programs
// names, each once: a folder that is one listed before, by its text (ASCII letter case aside) or,
// when it exists, by its identity on disk (FileSystem::Identity), is left out.
std::vector<std::string> FoldersToRecover(platform::Env& env,
                                          const std::vector<std::string>& given);

// Ends the change left in each of `folders` (RecoverInterruptedChange), each under its folder's
// lock (folder_guard.h); `tell` receives what was done, a sentence each; `warn` what failed,
// without stopping the other folders, and each folder whose lock another run holds, which is
// left as it is. The caller holds the install lock.
void RecoverAtStart(platform::Env& env, const std::vector<std::string>& folders,
                    const std::function<void(const std::string& text)>& tell,
                    const TransactionWarn& warn);

}  // namespace brontel
