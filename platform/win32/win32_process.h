// Starting programs on Windows.
#pragma once

#include "platform/process.h"

namespace brontel::platform::win32 {

class Win32Process : public Process {
 public:
  // Opens the running program's own file and holds it for the object's life, sharing only
  // reading: while it is held, nobody can rename, replace, write or remove it, so the file that
  // RemoveAfterExit copies is the one that runs. Nothing fails here; when the file cannot be
  // opened, RemoveAfterExit refuses.
  Win32Process();
  ~Win32Process() override;
  Win32Process(const Win32Process&) = delete;
  Win32Process& operator=(const Win32Process&) = delete;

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
  // Makes a folder of its own with a random name (kRemovalFolderPrefix and 32 hexadecimal
  // digits) in the temporary folder (GetTempPath2W where the system has it, so SYSTEM gets its
  // protected one; else GetTempPathW), writes the held program file into a new file there,
  // flushes it, and starts that copy with an inherited handle of this process to wait on
  // (RunRemovalAfterExit). The copy leaves its file and folder for the next restart to remove.
  // False, with nothing left behind, when any step fails or the program's file is not held.
  bool RemoveAfterExit(const std::string& file, const std::vector<std::string>& folders) override;

 private:
  void* own_file_;  // the held program file: a HANDLE, INVALID_HANDLE_VALUE when not held
};

// The start of the name of the folder that RemoveAfterExit makes, and the name of the copy in it.
inline constexpr char kRemovalFolderPrefix[] = "brontel-remove-";
inline constexpr char kRemovalCopyName[] = "brontel-remove.exe";

}  // namespace brontel::platform::win32
