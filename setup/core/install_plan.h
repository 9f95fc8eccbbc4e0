// What one installation is to do. The wizard fills it from the folder panel and the backup
// question and leaves the later questions open; an unattended run answers every one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brontel {

struct InstallPlan {
  // The destination folder, a full path (setup/core/destination.h).
  std::string DestDir;
  // Each file about to be replaced is first moved into DestDir's "Backup" folder.
  bool BackupReplaced = false;
  // Folders made for this installation before it ran (the wizard's), outermost first: the
  // installation records them as its own.
  std::vector<std::string> CreatedFolders;
  // The answers to the questions an installation may ask; unset: InstallAnswers is asked.
  std::optional<bool> KeepSiteDatabase;  // an existing SITES.INI stays as it is
  std::optional<bool> AddShortcut;       // a Start Menu shortcut to the program
  std::optional<bool> ViewReadme;        // the README opened in the desktop's viewer
};

}  // namespace brontel
