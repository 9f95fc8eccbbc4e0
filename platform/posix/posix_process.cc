/*
 * Implements the POSIX side of Process: it starts a program detached through a short-lived forked
 * intermediate, names the running executable as a Windows path, takes a per-user instance lock
 * with flock, and removes the program's files at once. FileLock owns the descriptor whose flock is
 * the instance lock, so the lock lasts exactly as long as that object. DetachedAttributes holds
 * the spawn settings, which are built before the fork so the forked copy has nothing left to
 * allocate. ExecutablePath and RemoveAfterExit map and remove paths through the borrowed file
 * system.
 */
#include "platform/posix/posix_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

// The current process's environment, handed to the spawned program unchanged.
extern char** environ;

namespace brontel::platform {

namespace {

// The open lock file; its flock goes with the descriptor.
class FileLock : public InstanceLock {
 public:
  // Takes ownership of `fd`; the flock on it lasts until the destructor closes it.
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override { ::close(fd_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// Spawn attributes for a program that must not inherit the installer's session, blocked
// signals or ignored signals.
class DetachedAttributes {
 public:
  // The empty mask unblocks every signal in the program, the full default set resets every ignored
  // signal, and SETSID gives it a new session.
  DetachedAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~DetachedAttributes() { posix_spawnattr_destroy(&attributes_); }
  DetachedAttributes(const DetachedAttributes&) = delete;
  DetachedAttributes& operator=(const DetachedAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace

bool PosixProcess::StartDetached(const ProgramStart& start) {
  const std::vector<std::string>& argv = start.argv;
  if (argv.empty() || start.program.empty()) return false;
  // Everything the intermediate process needs is made before the fork: in a process with
  // several threads, the forked copy must not allocate.
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const DetachedAttributes attributes;

  // The intermediate child only spawns the program and exits, so the program is orphaned at once
  // and the caller never has to reap it.
  const pid_t intermediate = fork();
  if (intermediate < 0) return false;
  if (intermediate == 0) {
    pid_t program = 0;
    const int error = posix_spawnp(&program, start.program.c_str(), nullptr, attributes.get(),
                                   arguments.data(), environ);
    // _exit skips atexit handlers and stdio flushing, which would act on state copied from the
    // parent; the exit status tells the parent whether the spawn worked.
    _exit(error == 0 ? 0 : 1);
  }
  int status = 0;
  pid_t waited = 0;
  // A signal can interrupt waitpid before the intermediate is reaped, so the wait is retried.
  do {
    waited = waitpid(intermediate, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // True only when this intermediate was reaped and exited with 0, meaning posix_spawnp found and
  // started the program.
  return waited == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PosixProcess::ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink adds no NUL, and a result that fills the whole buffer may be cut short, so such a
  // result is rejected.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
  const std::string host(buffer, static_cast<std::size_t>(length));
  std::string path = file_system_->FromHostPath(host);
  if (!path.empty()) return path;
  // Example: "/opt/app/setup" with no drive for it becomes "Z:\opt\app\setup".
  path = "Z:" + host;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

LockAttempt PosixProcess::LockInstance(const std::string& name) {
  const char* temp = std::getenv("TMPDIR");
  const std::string folder = temp != nullptr && *temp != '\0' ? temp : "/tmp";
  // Example: name "setup", uid 1000 and no TMPDIR give "/tmp/setup-1000.lock"; the uid keeps each
  // user's lock apart.
  const std::string path = folder + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
  // Each open is a description of its own, so a second lock of this process conflicts too.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return LockAttempt::CannotBeMade(std::error_code(errno, std::generic_category()));
  int result = 0;
  do {
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for its holder.
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // errno is saved before close can overwrite it.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return LockAttempt::Held();
    return LockAttempt::CannotBeMade(std::error_code(error, std::generic_category()));
  }
  // The descriptor now belongs to the FileLock, and destroying the lock closes it.
  return LockAttempt::Taken(std::make_unique<FileLock>(fd));
}

bool PosixProcess::RemoveAfterExit(const std::string& file,
                                   const std::vector<std::string>& folders) {
  if (file_system_->RemoveFile(file)) return false;
  for (const std::string& folder : folders) {
    if (file_system_->RemoveDir(folder)) break;  // stays when something else is in it
  }
  return true;
}

// POSIX never starts a removal copy, so main always goes on as usual.
int RunRemovalAfterExit(const std::vector<std::string>&) { return -1; }

}  // namespace brontel::platform
