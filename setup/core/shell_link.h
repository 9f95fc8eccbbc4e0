// The Start Menu shortcut: a shell link to the installed program in the user's "Programs" folder,
// made through the shell's link object. The module also owns OLE for the program's run.
#pragma once

#include <cstdint>
#include <string>

#include "base/exception.h"
#include "platform/com.h"
#include "platform/env.h"
#include "platform/shell_link.h"

namespace brontel {

// Every property a shortcut records. The strings are 8-bit ANSI text.
struct TShellLinkInfo {
  std::string Path;
  std::string Arguments;
  std::string Description;
  std::string WorkingDirectory;
  std::string IconLocation;
  std::int32_t IconIndex = 0;
  // Windows show-command numbering.
  std::int32_t ShowCmd = platform::kSW_SHOWNORMAL;
  // The shell's hot-key encoding; 0 = none.
  std::uint16_t Hotkey = 0;
};

// A component-object call failed; the message carries its result code and the last system error.
BRONTEL_DECLARE_EXCEPTION(EShellOleError);

// The functions below reach the registry, the link objects and the running program through
// `env`.

// Module start and stop. The program's start-up registers ShellLinkModuleStop with its exit
// order (which runs steps in reverse order of registration) and then calls ShellLinkModuleStart,
// before any window exists and on the thread that makes shortcuts. Start initialises OLE for the
// calling thread, ignoring the result; stop uninitialises it. Neither raises.
void ShellLinkModuleStart();
void ShellLinkModuleStop();

// Creates "Brontel.lnk" in the user's Programs folder for `dest_dir_slash` (the installation
// folder with its trailing "\") + "BRONTEL.EXE": that path as target, description and icon file
// (index 0), no arguments, no hot key, a normal window, and `dest_dir_slash` as working folder.
// Raises ERegistryException (before any file is written) when the Programs folder cannot be read,
// and EShellOleError when a link call, the save included, fails.
void AddStartMenuShortcut(platform::Env& env, const std::string& dest_dir_slash);

// The fields of that shortcut.
TShellLinkInfo StartMenuShortcutInfo(const std::string& dest_dir_slash);

// Saves a new link with every field of `info` (empty strings included), resolved without user
// interface, as <the shell folder `folder_name`>\<name with extension "lnk">, in one save, and
// returns that path. The target must be a path the link object accepts: the system's object
// answers S_FALSE to a target that does not exist, which the result check raises. Raises
// EShellOleError when a call fails (a failed save leaves no new link, or a partly written one
// that the caller removes) and the exceptions of ShellFolderPath before any file is written.
std::string CreateShellLinkFile(platform::Env& env, const std::string& name,
                                const TShellLinkInfo& info, const std::string& folder_name);

// Saves that link as the file `link_file`, whatever its name, as CreateShellLinkFile does.
void SaveShellLinkFile(platform::Env& env, const TShellLinkInfo& info,
                       const std::string& link_file);

// A new link object. Raises EShellOleError when it cannot be created (for instance before
// ShellLinkModuleStart). The holder releases it.
platform::ComPtr<platform::IShellLinkA> NewShellLink(platform::Env& env);

// Returns when `result` is 0 and raises EShellOleError otherwise, success codes such as 1
// included: "OLE function call failed. HResult is $<result>. GetLastError is $<error>", both in
// capital hexadecimal without leading zeros, the error being the thread's last system error as it
// stands at the call (GetLastError on Windows, errno elsewhere).
void CheckShellResult(platform::HResult result);

// A link file path as the persist-file calls take it: UTF-16 in a buffer of 260 wide characters
// with its terminating zero, so a path longer than 259 characters becomes empty.
std::u16string LinkFilePathToWide(const std::string& path);

}  // namespace brontel
