#include "platform/posix/current_user_hive.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/posix/user_reg_parser.h"

namespace brontel::platform {

namespace {

constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    home = found->pw_dir;
  }
  return home;
}

bool IsKind(const std::string& path, mode_t kind) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// $XDG_DATA_HOME, or its default when unset; a relative value counts as unset.
std::string DataHome() {
  const std::string configured = Environment("XDG_DATA_HOME");
  if (!configured.empty() && configured.front() == '/') return configured;
  return HomeFolder() + "/.local/share";
}

// Makes `folder` and its missing parents with `mode` (less the process's umask). Failures are
// left for the folder's first user to meet.
void MakeFolderChain(const std::string& folder, mode_t mode) {
  if (folder.empty() || IsKind(folder, S_IFDIR)) return;
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolderChain(folder.substr(0, slash), mode);
  ::mkdir(folder.c_str(), mode);
}

// The user's name as Wine gives it to the profile folder.
std::string UserName() {
  std::string name = Environment("USER");
  if (!name.empty()) return name;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    name = found->pw_name;
  }
  return name;
}

}  // namespace

std::string WinePrefixHostPath() {
  const std::string prefix = Environment("WINEPREFIX");
  if (!prefix.empty()) return prefix;
  const std::string home_prefix = HomeFolder() + "/.wine";
  return IsKind(home_prefix + "/dosdevices", S_IFDIR) ? home_prefix : std::string();
}

std::string UserRegHostPath() {
  const std::string prefix = WinePrefixHostPath();
  if (prefix.empty()) return {};
  const std::string path = prefix + "/user.reg";
  return IsKind(path, S_IFREG) ? path : std::string();
}

std::string WineProgramsFolder() {
  return "C:\\users\\" + UserName() +
         "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
}

std::shared_ptr<MemoryRegistryView> BuiltInHive(FileSystem& file_system) {
  auto hive = std::make_shared<MemoryRegistryView>();
  hive->AddKey(kShellFoldersKey);
  std::string programs;
  std::string host_folder;
  mode_t mode = 0700;
  if (!WinePrefixHostPath().empty()) {
    // Inside a prefix the shortcut belongs where Wine's own shell keeps the Start Menu, on the
    // prefix's drive C, never outside the prefix.
    programs = WineProgramsFolder();
    host_folder = file_system.HostPath(programs);
    if (host_folder.empty()) programs.clear();
    mode = 0777;  // as Wine makes the profile's folders
  } else {
    // The desktop's base-folder rules ask for private folders.
    host_folder = DataHome() + "/applications";
    programs = file_system.FromHostPath(host_folder);
  }
  if (!programs.empty()) {
    // A shell's Programs folder always exists; on a fresh desktop or prefix this one may not
    // yet, and a shortcut saved into it would fail.
    MakeFolderChain(host_folder, mode);
    hive->SetValue(kShellFoldersKey, "Programs", {RegistryType::kString, std::move(programs)});
  }
  return hive;
}

std::shared_ptr<RegistryView> CurrentUserHive(FileSystem& file_system) {
  const std::string path = UserRegHostPath();
  if (path.empty()) return BuiltInHive(file_system);
  return LoadUserReg(path);
}

}  // namespace brontel::platform
