// Starting programs and knowing the running one.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace brontel::platform {

// A lock that one holder at a time has, and that the system lets go of when the holding process
// ends, however it ends. Destroying the object releases it.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// What an attempt to take an instance lock gave: the lock, or why there is none. Either another
// holder has it (kHeld), or the system could not make it at all (kCannotBeMade, with the
// system's reason), which waiting for another holder would not mend.
struct LockAttempt {
  enum class State { kTaken, kHeld, kCannotBeMade };

  static LockAttempt Taken(std::unique_ptr<InstanceLock> lock) {
    return {State::kTaken, std::move(lock), {}};
  }
  static LockAttempt Held() { return {State::kHeld, nullptr, {}}; }
  static LockAttempt CannotBeMade(std::error_code error) {
    return {State::kCannotBeMade, nullptr, error};
  }

  State state;
  // Set exactly when kTaken; destroying it releases the lock.
  std::unique_ptr<InstanceLock> lock;
  // The system's reason when kCannotBeMade; empty otherwise.
  std::error_code error;
};

// A program to start and what it is told. `program` is the file that runs: on Windows a full
// path, never searched for (not even in the running program's folder, where anyone who can
// write there could plant a program of the same name); on POSIX a path, or a bare name that is
// searched on PATH. `argv` is what the program receives, argv[0] included.
struct ProgramStart {
  std::string program;
  std::vector<std::string> argv;
};

class Process {
 public:
  virtual ~Process() = default;
  // The process-wide instance; never null, owned by the library.
  static Process* Default();

  // Starts `start.program` with `start.argv`, detached: no shell, no waiting, the child is never
  // reaped by the caller. Returns false when it could not be started (argv empty, no such
  // program, on Windows a program that is not named by a full path).
  virtual bool StartDetached(const ProgramStart& start) = 0;
  // The full Windows path of the running executable (for instance "Z:\opt\brontel-setup").
  virtual std::string ExecutablePath() = 0;
  // Takes the lock named `name` (letters, digits and "-") for the running process. kHeld when it
  // is held already, by another process or by another lock of this one; kCannotBeMade, with the
  // system's reason, when the system cannot make it. Only the lock itself keeps others out: a
  // file or object it leaves behind blocks nobody. Raises nothing but std::bad_alloc.
  virtual LockAttempt LockInstance(const std::string& name) = 0;
  // Removes `file`, the running program's own file (a Windows path), and then each of `folders`
  // in turn if nothing is left in it (a folder, then the ones above it that are to go): once
  // this process has ended where the system keeps a running program's file (Windows: a copy of
  // the program, in a new folder of its own in the temporary folder, waits for this process,
  // removes them, and is itself removed with its folder at the next restart), at once where it
  // does not (POSIX). False when that could not be arranged, or the file could not be removed
  // at once. Call it last: nothing of the program may be needed afterwards.
  virtual bool RemoveAfterExit(const std::string& file,
                               const std::vector<std::string>& folders) = 0;
};

// The copy that RemoveAfterExit starts on Windows: when `arguments` (ProgramArguments) are the
// ones it gave that copy, waits for the program that started it to end, removes the file and
// the emptied folder, and returns the exit code for main; otherwise (and always on POSIX)
// returns -1 at once and the program goes on as usual.
int RunRemovalAfterExit(const std::vector<std::string>& arguments);

}  // namespace brontel::platform
