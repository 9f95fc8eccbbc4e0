#include "setup/core/uninstallation.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "base/exception.h"
#include "base/strings.h"
#include "platform/shell_link_file.h"
#include "setup/core/backup_file.h"
#include "setup/core/file_checks.h"
#include "setup/core/payload_contents.h"
#include "setup/core/replace_refusal.h"
#include "setup/core/uninstall_entry.h"
#include "setup/paths.h"
#include "setup/shell_folder.h"

namespace brontel {

namespace {

// The whole content of the file at `path`; nullopt when it cannot be read.
std::optional<std::string> ReadWhole(platform::FileSystem& files, const std::string& path) {
  std::error_code error;
  const auto handle = files.OpenFileForReading(path, error);
  if (!handle) return std::nullopt;
  const std::int64_t size = handle->Size();
  if (size < 0 || size > (std::int64_t{1} << 30)) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  const auto count = static_cast<std::int32_t>(size);
  if (handle->Read(bytes.data(), count) != count) return std::nullopt;
  return bytes;
}

bool SamePath(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

}  // namespace

Uninstallation::Uninstallation(platform::Env& env, UninstallPlan plan, UninstallObserver& observer)
    : env_(env), files_(env.Files()), plan_(std::move(plan)), observer_(observer) {}

void Uninstallation::AddTree(const std::string& path) {
  const std::string slash = WithTrailingBackslash(path);
  for (const std::string& folder : files_.Subdirectories(path)) AddTree(slash + folder);
  for (const std::string& file : files_.FileNames(path)) files_to_remove_.push_back(slash + file);
  folders_to_remove_.push_back(path);
}

std::string Uninstallation::OurShortcut() {
  std::string programs;
  try {
    programs = ShellFolderPath(env_, "Programs");
  } catch (const std::exception&) {
    return {};  // no Programs folder: no shortcut of ours either
  }
  const std::string link = WithTrailingBackslash(programs) + "Brontel.lnk";
  const auto bytes = ReadWhole(files_, link);
  if (!bytes) return {};
  const auto data = platform::DecodeShellLink(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!data || !SamePath(data->target, folder_slash_ + "BRONTEL.EXE")) return {};
  return link;
}

bool Uninstallation::AllRemovable(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const auto attributes = files_.GetAttributes(path);
    // A read-only file is made writable just before it goes; a file in use or a folder in its
    // place stop the removal.
    if (attributes && (*attributes & platform::kAttrReadOnly) != 0) continue;
    for (std::error_code error; (error = files_.CheckReplaceable(path));) {
      if (!observer_.AskRetryRemove(path, error)) return false;
    }
  }
  return true;
}

bool Uninstallation::RemoveOne(const std::string& path) {
  for (;;) {
    if (const auto attributes = files_.GetAttributes(path);
        attributes && (*attributes & platform::kAttrReadOnly) != 0) {
      files_.SetAttributes(path, *attributes & ~platform::kAttrReadOnly);
    }
    const std::error_code error = files_.RemoveFile(path);
    if (!error || error == std::errc::no_such_file_or_directory) return true;
    if (!observer_.AskRetryRemove(path, error)) return false;
  }
}

UninstallOutcome Uninstallation::Run() {
  folder_slash_ = WithTrailingBackslash(plan_.folder);
  const std::string backup_slash = folder_slash_ + "Backup\\";
  const std::string self = env_.Processes().ExecutablePath();
  const bool self_inside = SamePath(FolderPart(self), folder_slash_);

  // What the installation put here, as it put it, goes; a file that differs is the user's.
  std::vector<std::string> ours;  // top-level names of the folder that are the installation's
  for (const PayloadEntry& entry : ReadPayload(files_)) {
    const std::string path = folder_slash_ + entry.name;
    for (const std::string& partial : {PartialName(path), PartialName(backup_slash + entry.name)}) {
      if (FileExists(files_, partial)) files_to_remove_.push_back(partial);
    }
    ours.push_back(PartialName(entry.name));
    if (FileExists(files_, path) && ReadWhole(files_, path) == entry.bytes) {
      files_to_remove_.push_back(path);
      ours.push_back(entry.name);
    }
  }
  const std::string uninstaller = folder_slash_ + kUninstallerName;
  ours.push_back(kUninstallerName);
  ours.push_back(PartialName(kUninstallerName));
  if (FileExists(files_, PartialName(uninstaller))) {
    files_to_remove_.push_back(PartialName(uninstaller));
  }
  if (!self_inside || !SamePath(self, uninstaller)) {
    if (FileExists(files_, uninstaller)) files_to_remove_.push_back(uninstaller);
  }
  const auto is_ours = [&ours](const std::string& name) {
    return std::any_of(ours.begin(), ours.end(),
                       [&name](const std::string& our) { return SamePath(our, name); });
  };

  // Everything else here is the user's: a changed file, Backup, files of their own.
  std::vector<std::string> kept_folders;
  for (const std::string& folder : files_.Subdirectories(plan_.folder)) {
    kept_folders.push_back(folder_slash_ + folder);
  }
  for (const std::string& name : files_.FileNames(plan_.folder)) {
    if (!is_ours(name) && !(self_inside && SamePath(folder_slash_ + name, self))) {
      kept_.push_back(folder_slash_ + name);
    }
  }
  kept_.insert(kept_.begin(), kept_folders.begin(), kept_folders.end());
  if (!kept_.empty()) {
    const bool remove_kept = plan_.RemoveKept ? *plan_.RemoveKept : observer_.AskRemoveKept(kept_);
    if (remove_kept) {
      for (const std::string& folder : kept_folders) AddTree(folder);
      for (const std::string& path : kept_) {
        if (FileExists(files_, path)) files_to_remove_.push_back(path);
      }
      kept_.clear();
    }
  }
  // A partial file below Backup goes with Backup, or alone when Backup stays.
  std::sort(files_to_remove_.begin(), files_to_remove_.end());
  files_to_remove_.erase(std::unique(files_to_remove_.begin(), files_to_remove_.end()),
                         files_to_remove_.end());

  const std::string shortcut = OurShortcut();
  std::vector<std::string> checked = files_to_remove_;
  if (!shortcut.empty()) checked.push_back(shortcut);
  if (!AllRemovable(checked)) return UninstallOutcome::kCancelled;
  observer_.Note("Checked " + std::to_string(checked.size()) + " files to remove");

  for (const std::string& path : files_to_remove_) {
    if (!RemoveOne(path)) return UninstallOutcome::kCancelled;
    observer_.Note("Removed " + path);
  }
  for (const std::string& folder : folders_to_remove_) {
    if (!files_.RemoveDir(folder)) observer_.Note("Removed " + folder);
  }
  if (!shortcut.empty()) {
    if (!RemoveOne(shortcut)) return UninstallOutcome::kCancelled;
    observer_.Note("Removed the Start Menu shortcut " + shortcut);
  }
  if (UninstallEntryNamesFolder(env_, folder_slash_)) {
    try {
      DeleteUninstallEntry(env_);
      observer_.Note("Removed Brontel from the list of installed programs");
    } catch (const ERegistryException& failure) {
      observer_.Warn("Brontel could not be removed from the list of installed programs: " +
                     std::string(failure.what()) + ".");
    }
  }

  // The running uninstaller goes last, with the folder when nothing else is left in it.
  if (self_inside) {
    if (!env_.Processes().RemoveAfterExit(self, plan_.folder)) {
      observer_.Warn("The uninstaller " + self + " could not remove itself.");
    }
  } else if (!files_.RemoveDir(plan_.folder)) {
    observer_.Note("Removed " + plan_.folder);
  }
  return UninstallOutcome::kRemoved;
}

}  // namespace brontel
