/*
 * Writes, reads and deletes the machine-wide uninstall registry entry under kUninstallKey, and
 * formats its install date. The writer sets each value one call at a time through a single
 * registry editor. The readers go through a view of the same key and strip the trailing backslash.
 * Any read failure counts as no entry.
 */
#include "setup/core/uninstall_entry.h"

#include <exception>
#include <string_view>

#include "base/strings.h"
#include "setup/core/folder_names.h"
#include "setup/core/paths.h"
#include "setup/core/product.h"

namespace brontel {

namespace {

using platform::RegistryRoot;

// The package manager finds the entry by this name (its manifest's ProductCode).
constexpr std::string_view kKey(kUninstallKey);
constexpr std::string_view kKeyName(kUninstallKeyName);
// Checks at compile time that kUninstallKeyName is the last component of kUninstallKey, with a
// backslash before it, so the two constants cannot drift apart.
static_assert(kKey.ends_with(kKeyName) && kKey[kKey.size() - kKeyName.size() - 1] == '\\');

}  // namespace

void WriteUninstallEntry(platform::Env& env, const UninstallEntry& entry) {
  const auto registry = env.EditRegistry(RegistryRoot::kLocalMachine);
  // Quoted so a folder with spaces stays one path; the quiet form adds /S after the closing quote.
  const std::string uninstaller = "\"" + entry.dest_dir_slash + kUninstallerName + "\"";
  registry->SetString(kUninstallKey, "DisplayName", kProductName);
  registry->SetString(kUninstallKey, "DisplayVersion", kProductVersion);
  registry->SetString(kUninstallKey, "Publisher", kPublisher);
  registry->SetString(kUninstallKey, "InstallLocation",
                      WithoutTrailingBackslash(entry.dest_dir_slash));
  registry->SetString(kUninstallKey, "DisplayIcon", entry.dest_dir_slash + kProgramName);
  registry->SetString(kUninstallKey, "UninstallString", uninstaller);
  registry->SetString(kUninstallKey, "QuietUninstallString", uninstaller + " /S");
  registry->SetDword(kUninstallKey, "EstimatedSize", entry.estimated_kib);
  registry->SetString(kUninstallKey, "InstallDate", entry.install_date);
  registry->SetDword(kUninstallKey, "NoModify", 1);
  registry->SetDword(kUninstallKey, "NoRepair", 1);
}

std::optional<std::string> UninstallEntryFolder(platform::Env& env) {
  try {
    const auto location = env.EditRegistry(RegistryRoot::kLocalMachine)
                              ->View()
                              ->Value(kUninstallKey, "InstallLocation");
    // A missing value, or one of another registry type, reads as no entry.
    if (!location || location->type != platform::RegistryType::kString) return std::nullopt;
    return WithoutTrailingBackslash(location->data);
  } catch (const std::exception&) {
    return std::nullopt;  // a registry that cannot be read holds no entry of ours
  }
}

bool UninstallEntryNamesFolder(platform::Env& env, const std::string& dest_dir_slash) {
  const std::optional<std::string> folder = UninstallEntryFolder(env);
  return folder && EqualsIgnoreCaseAscii(*folder, WithoutTrailingBackslash(dest_dir_slash));
}

void DeleteUninstallEntry(platform::Env& env) {
  env.EditRegistry(RegistryRoot::kLocalMachine)->DeleteKey(kUninstallKey);
}

std::string InstallDateText(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  // The two platform calls take their arguments in opposite order.
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  std::string text;
  const auto digits = [&text](int value, int width) {
    // Width 4 starts at the thousands and any other width at the tens. Each pass writes value /
    // unit % 10, so month 7 becomes 0 then 7, and only the lowest width digits are kept.
    for (int unit = width == 4 ? 1000 : 10; unit > 0; unit /= 10) {
      text.push_back(static_cast<char>('0' + value / unit % 10));
    }
  };
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  digits(local.tm_year + 1900, 4);
  digits(local.tm_mon + 1, 2);
  digits(local.tm_mday, 2);
  return text;
}

}  // namespace brontel
