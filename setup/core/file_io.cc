/*
 * Wraps the platform file system with the existence tests, whole-file reads and whole-file writes
 * the installation needs. Existence rests on GetAttributes alone, so a path whose attributes
 * cannot be read counts as absent. Both writers go through WriteAndFlush, which turns a short
 * write or a failed flush into an error code. WriteFileInOneStep first clears a leftover partial
 * file with RemovePartialFile, then writes the partial name with WriteNewFile, renames it over the
 * target and flushes the folder.
 */
#include "setup/core/file_io.h"

#include <cerrno>

#include "archive/partial_name.h"
#include "archive/path_parts.h"
#include "setup/core/paths.h"

namespace brontel {

bool DirectoryExists(platform::FileSystem& file_system, const std::string& path) {
  const auto attributes = file_system.GetAttributes(path);
  return attributes && (*attributes & platform::kAttrDirectory) != 0;
}

bool FileExists(platform::FileSystem& file_system, const std::string& path) {
  const auto attributes = file_system.GetAttributes(path);
  return attributes && (*attributes & platform::kAttrDirectory) == 0;
}

bool IsLink(platform::FileSystem& file_system, const std::string& path) {
  const auto attributes = file_system.GetAttributes(path);
  return attributes && (*attributes & platform::kAttrLink) != 0;
}

std::optional<std::string> ReadWholeFile(platform::FileSystem& file_system, const std::string& path,
                                         std::int64_t largest) {
  std::error_code error;
  const auto handle = file_system.OpenFileForReading(path, error);
  if (!handle) return std::nullopt;
  const std::int64_t size = handle->Size();
  // A negative size means the size could not be read; the default limit of 2^30 bytes also keeps
  // the size within the 32-bit count passed to Read.
  if (size < 0 || size > largest) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  const auto count = static_cast<std::int32_t>(size);
  // Fewer bytes than the reported size count as a failure, so a truncated copy is never returned.
  if (handle->Read(bytes.data(), count) != count) return std::nullopt;
  return bytes;
}

namespace {

std::error_code WriteAndFlush(FileHandle& handle, std::string_view bytes) {
  const auto size = static_cast<std::int32_t>(bytes.size());
  // Cleared first so that only a value the write or flush itself sets is reported; when none is
  // set, a short write is taken as a full device (ENOSPC) and a failed flush as EIO.
  errno = 0;
  if (handle.Write(bytes.data(), size) != size) {
    return std::error_code(errno != 0 ? errno : ENOSPC, std::generic_category());
  }
  if (!handle.Flush()) return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  return {};
}

}  // namespace

std::error_code WriteNewFile(platform::FileSystem& file_system, const std::string& path,
                             std::string_view bytes) {
  std::error_code error;
  const auto handle = file_system.CreateNewFile(path, error);
  if (!handle) return error;
  return WriteAndFlush(*handle, bytes);
}

std::error_code WriteWholeFile(platform::FileSystem& file_system, const std::string& path,
                               std::string_view bytes) {
  std::error_code error;
  const auto handle = file_system.CreateWritableFile(path, error);
  if (!handle) return error;
  return WriteAndFlush(*handle, bytes);
}

std::error_code WriteFileInOneStep(platform::FileSystem& file_system, const std::string& path,
                                   std::string_view bytes) {
  const std::string partial = PartialName(path);
  // Left by a run that died: ours to remove (a link as itself), never to write through.
  RemovePartialFile(file_system, partial);
  std::error_code error = WriteNewFile(file_system, partial, bytes);
  // Only the rename touches the target, so until it succeeds a reader still finds the old file.
  if (!error) error = file_system.RenameReplacing(partial, path);
  if (error) {
    // file_exists comes from CreateNewFile finding something still at the partial name that
    // RemovePartialFile left alone, such as a folder; this call did not make it, so it stays.
    if (error != std::errc::file_exists) file_system.RemoveFile(partial);
    return error;
  }
  // The new name on the device too: a journal must be there before the renames it names.
  return file_system.FlushFolder(WithoutTrailingBackslash(FolderPart(path)));
}

void RemovePartialFile(platform::FileSystem& file_system, const std::string& path) {
  // Nothing whose attributes mark a folder is touched, nor a name whose attributes cannot be read.
  if (!FileExists(file_system, path)) return;
  if (IsLink(file_system, path)) {
    // Someone's link at our name goes as itself; what it leads to is never touched.
    file_system.RemoveLink(path);
    return;
  }
  // Failures here are not checked; a file that stays makes the next WriteNewFile at this name fail
  // with file_exists.
  file_system.SetAttributes(path, 0);  // a copy of a read-only file is read-only too
  file_system.RemoveFile(path);
}

}  // namespace brontel
