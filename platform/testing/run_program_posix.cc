/*
 * Starts the program with fork and execv, no shell, and waits for it with waitpid.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testing/run_program.h"

namespace brontel::platform::testing {

int RunProgramAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& unset) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Unset only in the child, after the fork, so the calling process keeps its own environment.
    for (const std::string& name : unset) ::unsetenv(name.c_str());
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace brontel::platform::testing
