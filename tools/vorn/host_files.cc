/*
 * Reads, writes and examines host files named by UTF-8 paths, using the standard library.
 * ToHostPath and FromHostPath carry the bytes across as char8_t, so the path text is taken as
 * UTF-8 with no locale conversion. Failures are raised as the base exception types, with the
 * messages the header promises.
 */
#include "tools/vorn/host_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "base/exception.h"
#include "base/strings.h"

namespace brontel::vorn {

namespace fs = std::filesystem;

fs::path ToHostPath(const std::string& path) {
  // Each byte is copied into a u8string, so fs::path treats the text as UTF-8 on every host.
  return fs::path(std::u8string(path.begin(), path.end()));
}

std::string FromHostPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<unsigned char> ReadHostFile(const std::string& path) {
  const fs::path host = ToHostPath(path);
  std::error_code error;
  // A folder is refused with the same message as a file that cannot be opened; passing error keeps
  // the check itself from throwing.
  if (fs::is_directory(host, error)) throw EFOpenError(FormatS("Cannot open file %s", path));
  std::ifstream in(host, std::ios::binary);
  if (!in) throw EFOpenError(FormatS("Cannot open file %s", path));
  // In large blocks: a file of unknown size (a pipe) grows the buffer as it comes.
  std::vector<unsigned char> bytes;
  constexpr std::size_t kBlock = 1 << 20;
  // Each pass grows the buffer by 1 MiB, reads into the new tail and trims the buffer to what
  // arrived. A 1.5 MiB file takes two passes: the second reads 0.5 MiB and sets eof, which ends
  // the loop.
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kBlock);
    in.read(reinterpret_cast<char*>(bytes.data() + had), kBlock);
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  // Reaching the end also sets failbit, so only badbit marks a real read error.
  if (in.bad()) throw EReadError("Stream read error");
  return bytes;
}

void WriteHostFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(ToHostPath(path), std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError(FormatS("Cannot create file %s", path));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so checking after close catches a failure in the final flush as
  // well as in write.
  out.close();
  if (!out) throw EWriteError("Stream write error");
}

HostFileStatus StatHostFile(const std::string& path) {
  const fs::path host = ToHostPath(path);
  std::error_code error;
  const auto status = fs::status(host, error);
  const auto when = fs::last_write_time(host, error);
  if (error) throw EFOpenError(FormatS("Cannot open file %s", path));
  HostFileStatus result;
  // The file clock's time is converted to system_clock first, so to_time_t gives seconds since
  // 1970.
  result.last_write = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
  // Only the owner's write bit counts; the group and other bits are ignored.
  result.writable = (status.permissions() & fs::perms::owner_write) != fs::perms::none;
  return result;
}

}  // namespace brontel::vorn
