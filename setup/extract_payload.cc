#include "setup/extract_payload.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/entry_checks.h"
#include "archive/partial_name.h"
#include "archive/string_list.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/strings.h"
#include "platform/env.h"
#include "setup/backup_file.h"
#include "setup/file_checks.h"
#include "setup/install_state.h"
#include "setup/paths.h"
#include "setup/payload_room.h"
#include "setup/replace_refusal.h"
#include "ui/application.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

constexpr char kKeepSiteDatabase[] =
    "There is currently a site database file. Do you want to keep the existing file? ";

// The size of the file at `path`, 0 when it cannot be read.
std::int64_t SizeOf(platform::FileSystem& file_system, const std::string& path) {
  std::error_code error;
  const auto handle = file_system.OpenFileForReading(path, error);
  return handle ? std::max<std::int64_t>(handle->Size(), 0) : 0;
}

// The check before anything is written: every body decodes and matches its checksum, and the
// drive can hold the whole installation. Changes nothing on disk and moves no gauge.
void CheckBeforeWriting(VondralComponent& archive, Stream& stream, const TStringList& names,
                        platform::FileSystem& file_system) {
  archive.VerifyStream(stream, nullptr);
  std::vector<PlannedFile> files;
  for (int i = 0; i < names.Count(); ++i) {
    const std::string& name = names.Strings(i);
    PlannedFile file;
    file.target = DestDirSlash + name;
    if (const auto* info = dynamic_cast<const TVondralFileInfo*>(names.Objects(i))) {
      file.new_size = std::max<std::int32_t>(info->OriginalSize, 0);
    }
    file.replaces = FileExists(file_system, file.target);
    if (file.replaces) file.old_size = SizeOf(file_system, file.target);
    file.may_be_kept = file.replaces && IsSiteDatabase(name);
    files.push_back(std::move(file));
  }
  CheckRoomForFiles(archive, files, BackupReplaced);
}

// Every file the installation is to put in place of another can be replaced; asks about each one
// that cannot until it can or the user gives up. False when the user gave up.
bool CheckReplaceable(const TStringList& names, platform::FileSystem& file_system) {
  for (int i = 0; i < names.Count(); ++i) {
    if (!EntryNameStaysInside(names.Strings(i))) continue;  // refused when its turn comes
    const std::string target = DestDirSlash + names.Strings(i);
    for (std::error_code error; (error = file_system.CheckReplaceable(target));) {
      if (!AskRetryReplace(target, error)) return false;
    }
  }
  return true;
}

// Raised through the archive component when the user gives up a file that cannot be replaced.
struct ReplacementGivenUp {};

// Marks the dialog as extracting for as long as the driver runs.
class ExtractingScope {
 public:
  explicit ExtractingScope(TfrmCopy& dialog) : dialog_(dialog) { dialog_.SetExtracting(true); }
  ~ExtractingScope() { dialog_.SetExtracting(false); }
  ExtractingScope(const ExtractingScope&) = delete;
  ExtractingScope& operator=(const ExtractingScope&) = delete;

 private:
  TfrmCopy& dialog_;
};

}  // namespace

bool IsSiteDatabase(const std::string& name) { return UpperAscii(name) == "SITES.INI"; }

bool ExtractPayload(TfrmCopy& dialog) {
  ui::Application& app = dialog.GetApplication();
  const ExtractingScope extracting(dialog);
  platform::FileSystem& file_system = app.Env().Files();
  VondralComponent& archive = *dialog.Vondral1;

  // Released in the opposite order: the lists first, the stream last.
  const std::unique_ptr<Stream> stream = TVondral::OpenResourceStream("data", "");
  archive.MakeDirectories = true;
  archive.SetTargetPath(DestDir);
  TStringList names;
  TStringList one_name;
  archive.ScanCompressedStream(*stream, names);
  FileCount = names.Count();
  DestDirSlash = WithTrailingBackslash(DestDir);
  const std::string backup_dir = DestDirSlash + "Backup";
  const std::string backup_slash = WithTrailingBackslash(backup_dir);
  bool backup_ready = false;

  // A damaged payload or a drive too small is found before the first file is touched.
  CheckBeforeWriting(archive, *stream, names, file_system);
  // So is a file that cannot be replaced: read-only, held open, a folder in its place.
  if (!CheckReplaceable(names, file_system)) {
    app.Terminate();
    return false;
  }
  // What a run that died left half written goes first.
  for (int i = 0; i < names.Count(); ++i) {
    if (!EntryNameStaysInside(names.Strings(i))) continue;
    RemovePartialFile(file_system, PartialName(DestDirSlash + names.Strings(i)));
    RemovePartialFile(file_system, PartialName(backup_slash + names.Strings(i)));
  }
  // A file that becomes impossible to replace after the check is asked about in the same way;
  // giving up ends the installation there, with every file whole, old or new.
  archive.OnReplaceError = [&app](const std::string& path, std::error_code error) {
    if (AskRetryReplace(path, error)) return true;
    app.Terminate();
    throw ReplacementGivenUp();
  };

  for (std::int32_t i = 0; i < FileCount; ++i) {
    const std::string name = names.Strings(i);
    dialog.Label1->SetCaption("Extracting: " + name);
    app.ProcessMessages();
    // A close the user confirmed just now (the main window's, or the dialog's Cancel) ends the
    // installation here, before this file is touched.
    if (app.Terminated()) return false;
    dialog.BeginEntry(i);
    // The component refuses such a name only when it comes to write; the old file it would
    // have replaced must not be copied before that.
    CheckEntryName(name);

    bool keep = false;
    const std::string target = DestDirSlash + name;
    if (FileExists(file_system, target)) {
      if (IsSiteDatabase(name)) {
        keep = ui::MessageDlg(kKeepSiteDatabase, ui::MsgDlgType::kConfirmation,
                              ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
        if (app.Terminated()) return false;
      }
      if (BackupReplaced) {
        if (!backup_ready) {
          file_system.CreateDir(backup_dir);
          backup_ready = DirectoryExists(file_system, backup_dir);
        }
        // No file is replaced unless its backup is in place.
        if (!backup_ready) {
          throw EInOutError("Cannot back up " + target + ": the folder " + backup_dir +
                            " cannot be made");
        }
        BackUpFile(file_system, target, backup_slash + name);
      }
      // The old file stays where it is until the new one, whole, takes its place.
    }
    if (!keep) {
      one_name.Clear();
      one_name.Add(name);
      try {
        archive.ExpandFilesFromStream(*stream, &one_name);
      } catch (const ReplacementGivenUp&) {
        return false;
      }
    }
    dialog.EntryDone(i);
  }
  return true;
}

}  // namespace brontel
