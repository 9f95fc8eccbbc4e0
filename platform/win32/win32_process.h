// Starting programs on Windows.
#pragma once

#include "platform/process.h"

namespace brontel::platform::win32 {

class Win32Process : public Process {
 public:
  // CreateProcessW of `start.program`, which must be a full path (drive or network), with the
  // command line that splits back into `start.argv` (command_line.h); nothing is searched for and
  // no ".exe" is added. The program gets no console of ours, no inherited handles and a normal
  // window; it is never waited for.
  bool StartDetached(const ProgramStart& start) override;
  // GetModuleFileNameW of the executable, without a "\\?\" prefix; empty on failure.
  std::string ExecutablePath() override;
  // A named mutex "Local\<name>" of the session, made by the first holder. kHeld when the name
  // exists already, or when the mutex refuses access (an elevated process made it);
  // kCannotBeMade with the system's reason on any other failure (the name taken by an object of
  // another kind, say).
  LockAttempt LockInstance(const std::string& name) override;
  // Copies the program to "brontel-remove-<process id>.exe" in the temporary folder and starts
  // the copy with an inherited handle of this process to wait on (RunRemovalAfterExit).
  bool RemoveAfterExit(const std::string& file, const std::vector<std::string>& folders) override;
};

}  // namespace brontel::platform::win32
