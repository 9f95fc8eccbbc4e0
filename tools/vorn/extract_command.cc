/*
 * Expands entries from an archive file onto the host through the archive component. RunExtract
 * checks that the archive is whole, sets up a TVondral with the key, folder creation and
 * exceptions on file errors, and resolves the target to a Windows path. It then scans the entries,
 * builds the selection, and expands only those entries, reporting progress through the console.
 */
#include "tools/vorn/extract_command.h"

#include <filesystem>

#include "archive/vondral.h"
#include "base/exception.h"
#include "tools/vorn/archive_file.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/host_files.h"
#include "tools/vorn/whole_archive.h"

namespace brontel::vorn {

// A target that begins with a drive letter and a colon, such as "C:\out", is used as it stands.
// Anything else is a host folder, made absolute and normalized, then mapped through the file
// system's drive map. An empty result means no drive holds it.
std::string TargetFolder(const std::string& target, platform::FileSystem& file_system) {
  const bool has_drive =
      target.size() >= 2 && target[1] == ':' &&
      ((target[0] >= 'A' && target[0] <= 'Z') || (target[0] >= 'a' && target[0] <= 'z'));
  if (has_drive) return target;
  const std::string host =
      FromHostPath(std::filesystem::absolute(ToHostPath(target)).lexically_normal());
  std::string windows = file_system.FromHostPath(host);
  if (windows.empty()) throw Exception("The folder " + host + " lies on no drive of the drive map");
  return windows;
}

int RunExtract(const Options& options, Console& console) {
  ArchiveFile archive(options.archive);
  CheckWholeArchive(archive.Bytes(), options.archive);
  TVondral vondral(platform::FileSystem::Default());  // vorn works on the host's own files
  vondral.Key = options.key;
  vondral.MakeDirectories = true;
  vondral.ExceptionOnFileError = true;
  vondral.SetTargetPath(TargetFolder(options.target, vondral.FileSystem()));

  TStringList entries;
  // Scanning first yields the entry names, so requested names can be checked before anything is
  // expanded.
  vondral.ScanCompressedStream(archive.Stream(), entries);
  TStringList selection;
  if (options.files.empty()) {
    for (int i = 0; i < entries.Count(); ++i) selection.Add(entries.Strings(i));
  } else {
    for (const auto& name : options.files) {
      // The first requested name with no matching entry stops the command before any file is
      // written.
      if (!TVondral::NameInList(entries, name)) {
        throw Exception("No entry named " + name + " in " + options.archive);
      }
      selection.Add(name);
    }
  }

  std::string current;
  // current keeps the path the component last reported, so the progress callback, which only
  // receives a percent, can show it.
  vondral.OnCheckFile = [&](std::string& path, TVProcessMode) {
    current = path;
    console.Status(path);
  };
  vondral.OnShowProgress = [&](std::int32_t& percent) { console.Progress(current, percent); };
  vondral.ExpandFilesFromStream(archive.Stream(), &selection);
  console.EndProgress();
  // The names printed are the selected entry names, written only after expansion has finished.
  for (int i = 0; i < selection.Count(); ++i) console.Out() << selection.Strings(i) << '\n';
  return 0;
}

}  // namespace brontel::vorn
