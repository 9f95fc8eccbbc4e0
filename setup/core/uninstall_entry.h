// Brontel's entry in the system's list of installed programs, machine-wide, and the uninstaller
// file it names. The entry is what the system's settings and package managers read to list,
// and to remove, the program.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/env.h"

namespace brontel {

// The entry's key below HKEY_LOCAL_MACHINE.
inline constexpr char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brontel";

// The uninstaller's name in the installation folder: a copy of the installer, which runs as the
// uninstaller when started under a name that begins with "uninstall".
#ifdef _WIN32
inline constexpr char kUninstallerName[] = "uninstall.exe";
#else
inline constexpr char kUninstallerName[] = "uninstall";
#endif

// What the entry records of one installation.
struct UninstallEntry {
  std::string dest_dir_slash;       // the installation folder with its trailing "\"
  std::uint32_t estimated_kib = 0;  // the installed files, in KiB
  std::string install_date;         // yyyymmdd (InstallDateText)
};

// Writes the entry, replacing the values of an earlier one: DisplayName "Brontel",
// DisplayVersion kProductVersion, Publisher "Quorvane, Inc." (setup/core/product.h),
// InstallLocation (the folder without its trailing "\"), DisplayIcon (the installed program),
// UninstallString (the uninstaller, quoted), QuietUninstallString (the same with " /S"),
// EstimatedSize, InstallDate, NoModify and NoRepair (dword 1). Raises ERegistryException when it
// cannot be written (some values may then be).
void WriteUninstallEntry(platform::Env& env, const UninstallEntry& entry);

// The folder the entry's InstallLocation names (without a trailing "\"); nullopt when there is
// no entry, or no such string. Reads only; raises nothing.
std::optional<std::string> UninstallEntryFolder(platform::Env& env);

// Whether the entry exists and its InstallLocation names the folder `dest_dir_slash` (letter
// case and a trailing "\" not counted). Reads only; raises nothing.
bool UninstallEntryNamesFolder(platform::Env& env, const std::string& dest_dir_slash);

// Removes the entry. Raises ERegistryException when it is there and cannot be removed.
void DeleteUninstallEntry(platform::Env& env);

// The local calendar date of `when` as eight digits, yyyymmdd.
std::string InstallDateText(std::time_t when);

}  // namespace brontel
