#include "setup/core/shell_link.h"

#include "base/strings.h"
#include "base/utf8.h"
#include "platform/env.h"
#include "setup/core/folder_names.h"
#include "setup/core/replace_extension.h"
#include "setup/core/shell_folder.h"

namespace brontel {

namespace {

constexpr std::size_t kMaxPath = 260;
constexpr std::uint32_t kResolveFlags =
    platform::kSLR_NO_UI | platform::kSLR_ANY_MATCH | platform::kSLR_UPDATE;

platform::ComPtr<platform::IPersistFile> PersistFileOf(platform::IShellLinkA& link) {
  platform::ComPtr<platform::IPersistFile> file;
  CheckShellResult(link.QueryInterface(platform::kIID_IPersistFile, file.PutVoid()));
  return file;
}

}  // namespace

void ShellLinkModuleStart() { platform::OleInitialize(nullptr); }

void ShellLinkModuleStop() { platform::OleUninitialize(); }

void CheckShellResult(platform::HResult result) {
  if (result == 0) return;
  const std::uint32_t last_error = platform::LastSystemError();
  std::string message = "OLE function call failed. HResult is $";
  message += HexUpper(static_cast<std::uint32_t>(result));
  message += ". GetLastError is $";
  message += HexUpper(static_cast<std::uint32_t>(last_error));
  throw EShellOleError(message);
}

std::u16string LinkFilePathToWide(const std::string& path) {
  std::u16string wide = Utf8ToUtf16(path);
  if (wide.size() >= kMaxPath) wide.clear();
  return wide;
}

platform::ComPtr<platform::IShellLinkA> NewShellLink(platform::Env& env) {
  platform::ComPtr<platform::IShellLinkA> link;
  CheckShellResult(env.CreateInstance(platform::kCLSID_ShellLink, nullptr,
                                      platform::kCLSCTX_INPROC_SERVER, platform::kIID_IShellLinkA,
                                      link.PutVoid()));
  return link;
}

std::string CreateShellLinkFile(platform::Env& env, const std::string& name,
                                const TShellLinkInfo& info, const std::string& folder_name) {
  // The folder first: a registry failure comes before any link object or file.
  const std::string link_file =
      ShellFolderPath(env, folder_name) + "\\" + ReplaceExtension(name, "lnk", false);
  SaveShellLinkFile(env, info, link_file);
  return link_file;
}

void SaveShellLinkFile(platform::Env& env, const TShellLinkInfo& info,
                       const std::string& link_file) {
  // Declared in this order so the file interface is released before the link, on every path.
  const auto link = NewShellLink(env);
  const auto file = PersistFileOf(*link);
  CheckShellResult(link->SetPath(info.Path.c_str()));
  CheckShellResult(link->SetArguments(info.Arguments.c_str()));
  CheckShellResult(link->SetDescription(info.Description.c_str()));
  CheckShellResult(link->SetWorkingDirectory(info.WorkingDirectory.c_str()));
  CheckShellResult(link->SetIconLocation(info.IconLocation.c_str(), info.IconIndex));
  CheckShellResult(link->SetShowCmd(info.ShowCmd));
  CheckShellResult(link->SetHotkey(info.Hotkey));
  // What resolving records of the target goes into the one save too: a second save would cost
  // another pass over the file (and, under Wine, another menu-builder process).
  CheckShellResult(link->Resolve(0, kResolveFlags));
  CheckShellResult(file->Save(LinkFilePathToWide(link_file).c_str(), true));
}

TShellLinkInfo StartMenuShortcutInfo(const std::string& dest_dir_slash) {
  TShellLinkInfo info;
  info.Path = dest_dir_slash + kShortcutTargetName;
  info.Arguments = "";
  info.Description = info.Path;
  // The program starts in its own folder: the installer's folder may be a download folder that
  // is gone by the time the shortcut is used.
  info.WorkingDirectory = dest_dir_slash;
  info.IconLocation = info.Path;
  info.IconIndex = 0;
  info.ShowCmd = platform::kSW_SHOWNORMAL;
  info.Hotkey = 0;
  return info;
}

void AddStartMenuShortcut(platform::Env& env, const std::string& dest_dir_slash) {
  // The installed program must exist by now: the system's link object refuses a target that
  // names no file.
  CreateShellLinkFile(env, "Brontel", StartMenuShortcutInfo(dest_dir_slash), "Programs");
}

}  // namespace brontel
