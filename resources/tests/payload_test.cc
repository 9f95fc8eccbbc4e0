// The payload as the installer sees it: the archive linked into this test's own executable (and
// into a library beside it), opened by resource name, listed and expanded into a file system in
// memory, and compared byte for byte with the files it was packed from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/vondral.h"
#include "base/exception.h"
#include "platform/testing/memory_file_system.h"

#ifndef BRONTEL_PAYLOAD_DIR
#error "the build names the payload folder"
#endif

namespace brontel {
namespace {

// The payload file `name` as the build packed it.
std::filesystem::path PayloadFile(const std::string& name) {
  return std::filesystem::path(BRONTEL_PAYLOAD_DIR) / name;
}

std::string ReadHost(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole file at `path` of `files`; "" when it cannot be opened (the test fails).
std::string ReadFile(platform::FileSystem& files, const std::string& path) {
  std::error_code error;
  const auto file = files.OpenFileForReading(path, error);
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path << ": " << error.message();
    return "";
  }
  std::string content;
  char block[1 << 16];
  for (std::int32_t got; (got = file->Read(block, sizeof block)) > 0;) content.append(block, got);
  return content;
}

TEST(PayloadTest, ListsTheFiveFilesInArchiveOrder) {
  platform::testing::MemoryFileSystem memory;
  TVondral vondral(&memory);
  const auto stream = TVondral::OpenResourceStream("data", "");
  TStringList files;
  vondral.ScanCompressedStream(*stream, files);
  ASSERT_EQ(files.Lines(), (std::vector<std::string>{"Brontel.exe", "Brontel.hlp", "readme.txt",
                                                     "SITES.INI", "versions.txt"}));
  std::int64_t total = 0;
  for (int i = 0; i < files.Count(); ++i) {
    const auto& info = dynamic_cast<const TVondralFileInfo&>(*files.Objects(i));
    EXPECT_EQ(info.Method, 2) << files.Strings(i);
    EXPECT_EQ(info.Attributes & 0x20, 0x20) << files.Strings(i);
    EXPECT_FALSE(info.Locked);
    EXPECT_EQ(info.OriginalSize,
              static_cast<std::int64_t>(std::filesystem::file_size(PayloadFile(files.Strings(i)))));
    total += info.OriginalSize;
  }
  // The archive ends right after the last body.
  const auto& last = dynamic_cast<const TVondralFileInfo&>(*files.Objects(4));
  EXPECT_EQ(last.HeaderPosition + 25 + 12 + last.CompressedSize, stream->Size());
  EXPECT_GT(total, 400000);
}

TEST(PayloadTest, ExpandsOneFileAtATimeAsTheInstallerDoes) {
  platform::testing::MemoryFileSystem memory;
  TVondral vondral(&memory);
  const auto stream = TVondral::OpenResourceStream("DATA", "");
  vondral.MakeDirectories = true;
  vondral.SetTargetPath("C:\\Program Files\\Brontel");
  TStringList names;
  vondral.ScanCompressedStream(*stream, names);
  int progress_calls = 0;
  vondral.OnShowProgress = [&](std::int32_t&) { ++progress_calls; };
  for (int i = 0; i < names.Count(); ++i) {
    TStringList one = {names.Strings(i)};
    vondral.ExpandFilesFromStream(*stream, &one);
    ASSERT_EQ(one.Lines(),
              std::vector<std::string>{"C:\\Program Files\\Brontel\\" + names.Strings(i)});
    EXPECT_EQ(ReadFile(memory, one.Strings(0)), ReadHost(PayloadFile(names.Strings(i))))
        << names.Strings(i);
  }
  EXPECT_GT(progress_calls, 5);
}

TEST(PayloadTest, AStreamFromALibraryKeepsTheLibraryLoaded) {
  // The stream is the only holder of the library once OpenResourceStream returns.
  const auto stream = TVondral::OpenResourceStream("Data", BRONTEL_PAYLOAD_MODULE);
  const auto own = TVondral::OpenResourceStream("data", "");
  ASSERT_EQ(stream->Size(), own->Size());
  std::vector<unsigned char> from_library(static_cast<std::size_t>(stream->Size()));
  std::vector<unsigned char> from_executable(from_library.size());
  stream->ReadBuffer(from_library.data(), static_cast<std::int32_t>(from_library.size()));
  own->ReadBuffer(from_executable.data(), static_cast<std::int32_t>(from_executable.size()));
  EXPECT_EQ(from_library, from_executable);
  platform::testing::MemoryFileSystem memory;
  TVondral vondral(&memory);
  TStringList files;
  vondral.ScanCompressedStream(*stream, files);
  EXPECT_EQ(files.Count(), 5);
}

TEST(PayloadTest, MissingResourcesAndModulesRaise) {
  try {
    TVondral::OpenResourceStream("nothing", "");
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource nothing not found");
  }
  try {
    TVondral::OpenResourceStream("data", "no-such-module.so");
    FAIL() << "no exception";
  } catch (const EResNotFound&) {
    FAIL() << "the module should not have loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Could not load no-such-module.so DLL");
  }
}

}  // namespace
}  // namespace brontel
