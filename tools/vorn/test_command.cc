/*
 * Checks every entry of an archive without writing any files. RunTest scans the entries and reads
 * the archive header for its method ID, then hands each entry to TestEntry. TestEntry checks the
 * name, seeks to the entry's body and expands it into a CountingStream that keeps only the byte
 * count. Bad entries are reported on the error stream and counted, good ones print OK, and the
 * exit code is 1 when any entry was bad.
 */
#include "tools/vorn/test_command.h"

#include "archive/entry_checks.h"
#include "base/exception.h"
#include "base/windows_names.h"
#include "platform/ansi_code_page.h"
#include "platform/file_system.h"
#include "tools/vorn/archive_file.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/whole_archive.h"

namespace brontel::vorn {

namespace {

// Takes every byte and keeps only their count.
class CountingStream : public Stream {
 public:
  // This stream is only written to, so reads deliver nothing and seeks just report the size so
  // far.
  std::int32_t Read(void*, std::int32_t) override { return 0; }
  std::int32_t Write(const void*, std::int32_t count) override {
    // Counts of zero or less add nothing but are still returned as given.
    if (count > 0) size_ += count;
    return count;
  }
  std::int64_t Seek(std::int64_t, SeekOrigin) override { return size_; }
  std::int64_t Size() override { return size_; }

 private:
  std::int64_t size_ = 0;
};

}  // namespace

std::optional<std::string> TestEntry(TVondral& vondral, Stream& archive, const std::string& name,
                                     const TVondralFileInfo& info, const std::string& archive_id) {
  if (!EntryNameStaysInside(name)) return "the name leaves the target folder";
  if (const auto bad = FindBadWindowsName(name)) return DescribeBadWindowsName(*bad);
  // The name came from the archive's code page, one stored byte per character.
  const auto stored_name_length = static_cast<std::int64_t>(platform::Utf8ToAnsiLossy(name).size());
  archive.SetPosition(static_cast<std::int64_t>(info.HeaderPosition) + TFileHeader::kSize +
                      stored_name_length);
  CountingStream expanded;
  try {
    vondral.ExpandEntry(expanded, archive, info.CompressedSize, info.OriginalSize, info.Checksum,
                        info.Method, archive_id, info.Locked);
  } catch (const Exception& e) {
    return e.Message();
  }
  // A decoder can finish without error yet yield a different number of bytes; this check catches
  // that case.
  if (expanded.Size() != info.OriginalSize) {
    return "expanded to " + std::to_string(expanded.Size()) + " bytes instead of " +
           std::to_string(info.OriginalSize);
  }
  return std::nullopt;
}

int RunTest(const Options& options, Console& console) {
  ArchiveFile archive(options.archive);
  CheckWholeArchive(archive.Bytes(), options.archive);
  TVondral vondral(platform::FileSystem::Default());  // vorn works on the host's own files
  vondral.Key = options.key;
  TStringList entries;
  vondral.ScanCompressedStream(archive.Stream(), entries);
  TArchiveHeader header;
  std::string archive_id;
  vondral.ReadArchiveHeader(archive.Stream(), header, archive_id);

  std::string current;
  vondral.OnShowProgress = [&](std::int32_t& percent) { console.Progress(current, percent); };
  int bad = 0;
  for (int i = 0; i < entries.Count(); ++i) {
    current = entries.Strings(i);
    const auto* info = dynamic_cast<const TVondralFileInfo*>(entries.Objects(i));
    const auto problem = TestEntry(vondral, archive.Stream(), current, *info, archive_id);
    if (problem) {
      ++bad;
      console.Err() << "vorn: " << current << ": " << *problem << '\n';
    } else {
      // The progress line is ended before the OK line so the two do not share a line.
      console.EndProgress();
      console.Out() << "OK  " << current << '\n';
    }
  }
  console.EndProgress();
  // One bad entry is enough to make the exit code 1.
  return bad == 0 ? 0 : 1;
}

}  // namespace brontel::vorn
