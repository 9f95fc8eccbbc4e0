// vorn's commands end to end on the host's disk, in a scratch folder of the test's own: files
// packed from a work folder, listed, tested and extracted again, and the messages and exit codes
// of the failures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "archive/archive_format.h"
#include "base/exception.h"
#include "platform/testing/scratch_folder.h"
#include "tools/vorn/create_command.h"
#include "tools/vorn/extract_command.h"
#include "tools/vorn/host_files.h"
#include "tools/vorn/run.h"
#include "tools/vorn/utc_dos_time.h"

namespace brontel::vorn {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

// The commands run in "work" below the scratch folder, the current folder while a test runs.
class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() {
    Write("readme.txt", "Read me first.\r\n");
    Write("sub\\data.bin", std::string(3000, 'x') + std::string(200, '\x94'));
    Write("empty.txt", "");
    fs::current_path(scratch_.HostPath("work"));
  }
  // The folder cannot go while it is the current one (Windows refuses to remove it).
  ~CommandsTest() override { fs::current_path(old_current_); }

  // Writes a file below "work"; `relative` is "\"-separated UTF-8.
  void Write(const std::string& relative, const std::string& content) const {
    scratch_.WriteFile("work\\" + relative, content);
  }
  // The file `relative` below the scratch folder; "" when there is none.
  std::string Read(const std::string& relative) const {
    std::ifstream in(scratch_.HostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative) const { return scratch_.Exists(relative); }
  // The Windows path of `relative` below the scratch folder, as vorn names it.
  std::string WindowsPath(const std::string& relative) const { return scratch_.Path() + relative; }
  // The host path of `relative` below the scratch folder, as a command line gives it (UTF-8).
  std::string HostArgument(const std::string& relative) const {
    const std::u8string text = scratch_.HostPath(relative).u8string();
    return std::string(text.begin(), text.end());
  }

  Result Vorn(const std::vector<std::string>& args, bool progress = false) {
    std::ostringstream out, err;
    Console console(out, err, progress);
    const int code = vorn::Run(args, console);
    return {code, out.str(), err.str()};
  }

  const fs::path old_current_ = fs::current_path();
  platform::testing::ScratchFolder scratch_;
};

TEST_F(CommandsTest, CreateListTestAndExtractRoundTrip) {
  for (const char* method : {"lzh", "rle", "non"}) {
    SCOPED_TRACE(method);
    const Result created =
        Vorn({"create", "-m", method, "out.vorn", "empty.txt", "readme.txt", "sub/data.bin"});
    ASSERT_EQ(created.code, 0) << created.err;
    EXPECT_EQ(created.err, "");

    const auto bytes = ReadHostFile("out.vorn");
    ASSERT_GE(bytes.size(), 21u);
    const TArchiveHeader header =
        DecodeArchiveHeader(std::span<const unsigned char, 21>(bytes.data(), 21));
    const std::string expected_id = std::string(method) == "lzh"   ? "LZH"
                                    : std::string(method) == "rle" ? "RLE"
                                                                   : "NON";
    EXPECT_EQ(CompressIdText(header), expected_id);
    EXPECT_EQ(header.TotalSize, 16 + 3200);

    const Result listed = Vorn({"list", "out.vorn"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    std::istringstream lines(listed.out);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, 12));
    EXPECT_EQ(names, (std::vector<std::string>{"empty.txt   ", "readme.txt  ", "sub\\data.bin"}));
    EXPECT_NE(listed.out.find("        3200"), std::string::npos);

    const Result tested = Vorn({"test", "out.vorn"});
    EXPECT_EQ(tested.code, 0) << tested.err;
    EXPECT_EQ(tested.out, "OK  empty.txt\nOK  readme.txt\nOK  sub\\data.bin\n");

    // The target given as a host folder.
    const std::string target = std::string("unpacked-") + method;
    const Result extracted = Vorn({"extract", "out.vorn", HostArgument(target)});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_EQ(Read(target + "\\readme.txt"), "Read me first.\r\n");
    EXPECT_EQ(Read(target + "\\sub\\data.bin"), std::string(3000, 'x') + std::string(200, '\x94'));
    EXPECT_TRUE(Exists(target + "\\empty.txt"));
    const std::string windows_target = WindowsPath(target);
    EXPECT_EQ(extracted.out, windows_target + "\\empty.txt\n" + windows_target + "\\readme.txt\n" +
                                 windows_target + "\\sub\\data.bin\n");
  }
}

// Host names are UTF-8; the archive stores names in Windows-1252 and gives them back as UTF-8.
// A name the code page cannot hold is refused with a clear message, and no archive is written.
TEST_F(CommandsTest, NamesInSeveralScriptsThroughCreateListTestAndExtract) {
  struct Case {
    const char* what;
    std::string name;    // UTF-8, as on the host
    std::string stored;  // the bytes in the archive; empty: refused
  } const cases[] = {
      {"Latin accents", "x\xC3\xA9\xC3\xBC\xC3\xBC.txt", "x\xE9\xFC\xFC.txt"},
      {"the euro sign", "\xE2\x82\xAC.txt", "\x80.txt"},
      {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1.txt", ""},
      {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3.txt", ""},
      {"Chinese", "\xE7\xA8\x8B\xE5\xBA\x8F.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("names.vorn");
    Write(c.name, "content of " + c.name);
    const Result created = Vorn({"create", "names.vorn", c.name});
    if (c.stored.empty()) {
      EXPECT_EQ(created.code, 1);
      EXPECT_EQ(created.err, "vorn: Cannot store " + c.name +
                                 ": the name holds characters that the archive's code page "
                                 "(Windows-1252) lacks\n");
      EXPECT_FALSE(fs::exists("names.vorn"));
      continue;
    }
    ASSERT_EQ(created.code, 0) << created.err;
    const auto bytes = ReadHostFile("names.vorn");
    ASSERT_GE(bytes.size(), 21u + 25u + c.stored.size());
    EXPECT_EQ(std::string(bytes.begin() + 46, bytes.begin() + 46 + c.stored.size()), c.stored);

    EXPECT_EQ(Vorn({"list", "names.vorn"}).out.substr(0, c.name.size()), c.name);
    EXPECT_EQ(Vorn({"test", "names.vorn"}).out, "OK  " + c.name + "\n");
    const Result extracted = Vorn({"extract", "names.vorn", WindowsPath("names")});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_EQ(extracted.out, WindowsPath("names\\" + c.name) + "\n");
    EXPECT_EQ(Read("names\\" + c.name), "content of " + c.name);
  }
}

// An archive made elsewhere may hold a name Windows cannot hold: "vorn test" reports it as the
// installer would refuse it, and "vorn extract" writes nothing for it.
TEST_F(CommandsTest, TestAndExtractRefuseNamesWindowsCannotHold) {
  SourceFile bad;
  bad.name = "sub\\aux.txt";
  bad.content = {'x'};
  WriteHostFile("bad.vorn", WriteArchive({bad}, 0, 0));
  const Result tested = Vorn({"test", "bad.vorn"});
  EXPECT_EQ(tested.code, 1);
  EXPECT_EQ(tested.err,
            "vorn: sub\\aux.txt: the name \"aux.txt\" is a device name that Windows reserves\n");
  const Result extracted = Vorn({"extract", "bad.vorn", WindowsPath("bad")});
  EXPECT_EQ(extracted.code, 1);
  EXPECT_EQ(extracted.err,
            "vorn: Entry name \"sub\\aux.txt\" cannot be used: the name \"aux.txt\" is a device "
            "name that Windows reserves\n");
  EXPECT_FALSE(Exists("bad"));
}

TEST_F(CommandsTest, CreateWarnsOfTrailingEmptyFiles) {
  const Result r = Vorn({"create", "out.vorn", "readme.txt", "empty.txt"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err,
            "vorn: warning: empty.txt is empty and comes after the last non-empty file; it will "
            "not be expanded (put empty files first)\n");
  EXPECT_EQ(Vorn({"create", "out.vorn", "empty.txt", "readme.txt"}).err, "");
}

TEST_F(CommandsTest, ExtractsNamedEntriesToAWindowsPath) {
  ASSERT_EQ(Vorn({"create", "out.vorn", "readme.txt", "sub/data.bin"}).code, 0);
  const Result r = Vorn({"extract", "out.vorn", WindowsPath("Named"), "SUB\\DATA.BIN"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, WindowsPath("Named\\sub\\data.bin") + "\n");
  EXPECT_TRUE(Exists("Named\\sub\\data.bin"));
  EXPECT_FALSE(Exists("Named\\readme.txt"));

  const Result missing = Vorn({"extract", "out.vorn", WindowsPath("Named"), "nothing.txt"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "vorn: No entry named nothing.txt in out.vorn\n");
}

TEST_F(CommandsTest, AKeyLocksTheArchiveForTestAndExtract) {
  ASSERT_EQ(Vorn({"create", "-k", "4242", "locked.vorn", "readme.txt"}).code, 0);
  EXPECT_NE(Vorn({"list", "locked.vorn"}).out.find("locked"), std::string::npos);

  const Result no_key = Vorn({"test", "locked.vorn"});
  EXPECT_EQ(no_key.code, 1);
  EXPECT_EQ(no_key.err, "vorn: readme.txt: File locked -- valid key required\n");
  EXPECT_EQ(Vorn({"test", "-k", "4242", "locked.vorn"}).code, 0);
  EXPECT_EQ(Vorn({"test", "-k", "4243", "locked.vorn"}).code, 1);

  const Result refused = Vorn({"extract", "locked.vorn", WindowsPath("Locked")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "vorn: File locked -- valid key required\n");
  EXPECT_FALSE(Exists("Locked\\readme.txt"));
  EXPECT_EQ(Vorn({"extract", "-k", "4242", "locked.vorn", WindowsPath("Locked")}).code, 0);
  EXPECT_EQ(Read("Locked\\readme.txt"), "Read me first.\r\n");
}

TEST_F(CommandsTest, TestReportsEachDamagedEntryAndWritesNothing) {
  ASSERT_EQ(Vorn({"create", "-m", "rle", "out.vorn", "readme.txt", "sub/data.bin"}).code, 0);
  auto bytes = ReadHostFile("out.vorn");
  bytes[21 + 25 + 10] ^= 0x01;  // first byte of the first body
  WriteHostFile("bad.vorn", bytes);
  const auto count = [&] {
    return std::distance(fs::recursive_directory_iterator(scratch_.HostPath("")), {});
  };
  const auto before = count();
  const Result r = Vorn({"test", "bad.vorn"});
  EXPECT_EQ(count(), before);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "vorn: readme.txt: Bad checksum during expansion -- data may be invalid\n");
  EXPECT_EQ(r.out, "OK  sub\\data.bin\n");
}

TEST_F(CommandsTest, FailuresGoToStandardErrorWithExitCodes) {
  const Result usage = Vorn({"frobnicate"});
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.err.rfind("vorn: unknown command 'frobnicate'\nusage: vorn create", 0), 0u);

  const Result missing = Vorn({"list", "nowhere.vorn"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "vorn: Cannot open file nowhere.vorn\n");

  Write("junk.vorn", std::string(60, 'j'));
  const Result junk = Vorn({"list", "junk.vorn"});
  EXPECT_EQ(junk.code, 1);
  EXPECT_EQ(junk.err,
            "vorn: junk.vorn: not an archive: it does not begin with the archive signature\n");

  const Result climbing = Vorn({"create", "out.vorn", "../escape.txt"});
  EXPECT_EQ(climbing.code, 1);
  EXPECT_NE(climbing.err.find("../escape.txt"), std::string::npos);

  EXPECT_EQ(Vorn({"help"}).code, 0);
}

TEST_F(CommandsTest, ProgressIsDrawnOnlyWhenAskedFor) {
  ASSERT_EQ(Vorn({"create", "out.vorn", "sub/data.bin"}).code, 0);
  const Result quiet = Vorn({"test", "out.vorn"});
  EXPECT_EQ(quiet.err, "");
  const Result shown = Vorn({"test", "out.vorn"}, /*progress=*/true);
  EXPECT_EQ(shown.code, 0);
  EXPECT_NE(shown.err.find("\rsub\\data.bin 100%"), std::string::npos) << shown.err;
  EXPECT_EQ(shown.err.back(), '\r');  // the line is wiped again
}

TEST(StoredNameTest, KeepsThePathAsGivenWithBackslashes) {
  EXPECT_EQ(StoredName("readme.txt"), "readme.txt");
  EXPECT_EQ(StoredName("sub/deep/x.bin"), "sub\\deep\\x.bin");
  EXPECT_EQ(StoredName("./a/../b.txt"), ".\\a\\..\\b.txt");
  EXPECT_THROW(StoredName("/etc/passwd"), Exception);
  EXPECT_THROW(StoredName("../x"), Exception);
  EXPECT_THROW(StoredName(""), Exception);
}

TEST(StoredNameTest, RefusesNamesWindowsCannotHold) {
  struct Case {
    const char* path;
    const char* message;
  } const cases[] = {
      {"a<b.txt",
       "Cannot store a<b.txt: the name \"a<b.txt\" contains the character \"<\", "
       "which Windows does not allow in names"},
      {"sub/trail./x",
       "Cannot store sub/trail./x: the name \"trail.\" ends with a dot, which "
       "Windows would drop"},
      {"con.txt",
       "Cannot store con.txt: the name \"con.txt\" is a device name that Windows "
       "reserves"},
  };
  for (const Case& c : cases) {
    try {
      StoredName(c.path);
      ADD_FAILURE() << "no exception for " << c.path;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(DosDateTimeOfTest, ClampsInstantsTheFormCannotHold) {
  EXPECT_EQ(DosDateTimeOf(0), 0x00210000u);
  EXPECT_EQ(DosDateTimeOf(std::numeric_limits<std::time_t>::max() / 2), 0xFF9FBF7Du);
  std::tm local{};
  local.tm_year = 99;
  local.tm_mon = 6;
  local.tm_mday = 4;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 31;  // odd seconds round down
  local.tm_isdst = -1;
  EXPECT_EQ(DosDateTimeOf(std::mktime(&local)),
            ((19u << 9 | 7u << 5 | 4u) << 16) | (13u << 11 | 45u << 5 | 15u));
}

TEST(UtcDosDateTimeTest, ReadsTheInstantAsUtcAndClampsWhatTheFormCannotHold) {
  const auto dos = [](unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                      unsigned second) {
    return ((year - 1980) << 9 | month << 5 | day) << 16 | (hour << 11 | minute << 5 | second / 2);
  };
  const struct {
    std::int64_t seconds;
    std::uint32_t expected;
  } cases[] = {
      {std::numeric_limits<std::int64_t>::min(), dos(1980, 1, 1, 0, 0, 0)},
      {0, dos(1980, 1, 1, 0, 0, 0)},
      {315532799, dos(1980, 1, 1, 0, 0, 0)},
      {315532800, dos(1980, 1, 1, 0, 0, 0)},
      {951827458, dos(2000, 2, 29, 12, 30, 58)},  // a leap day of a century divisible by 400
      {1000000000, dos(2001, 9, 9, 1, 46, 40)},
      {1700000001, dos(2023, 11, 14, 22, 13, 20)},  // odd seconds round down
      {4107542400, dos(2100, 3, 1, 0, 0, 0)},       // 2100 has no 29 February
      {4354819199, dos(2107, 12, 31, 23, 59, 58)},
      {std::numeric_limits<std::int64_t>::max(), dos(2107, 12, 31, 23, 59, 58)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtcDosDateTime(c.seconds), c.expected) << c.seconds;
  }
}

// The dates of -t and -c, end to end: files written at different moments pack into the same
// bytes, and the listing shows the instant given, as UTC.
TEST_F(CommandsTest, DateOptionsSetOrClampEveryEntryDate) {
  const auto set_time = [&](const std::string& relative, std::int64_t seconds) {
    fs::last_write_time(
        scratch_.HostPath("work\\" + relative),
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
  };
  const auto pack = [&](const std::string& archive, const std::vector<std::string>& options) {
    std::vector<std::string> args{"create"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {archive, "readme.txt", "sub/data.bin"});
    const Result r = Vorn(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return ReadHostFile(archive);
  };
  const auto listing = [&](const std::string& archive) { return Vorn({"list", archive}).out; };

  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };

  set_time("readme.txt", 1000000000);
  set_time("sub\\data.bin", 1800000000);
  const auto first = pack("first.vorn", {"-t", "1700000001"});
  EXPECT_EQ(count(listing("first.vorn"), "2023-11-14 22:13:20"), 2u) << listing("first.vorn");
  set_time("readme.txt", 1200000000);
  EXPECT_EQ(pack("second.vorn", {"-t", "1700000000"}), first);

  // Clamped: the older file keeps its own time, the newer one takes the limit.
  pack("clamped.vorn", {"-c", "1700000000"});
  const std::string clamped = listing("clamped.vorn");
  EXPECT_EQ(count(clamped, "2008-01-10 21:20:00"), 1u) << clamped;
  EXPECT_EQ(count(clamped, "2023-11-14 22:13:20"), 1u) << clamped;
}

// A Windows path is taken as it is; a host folder, absolute or relative to the current one,
// becomes the Windows path of that folder (through the drive map on POSIX).
TEST_F(CommandsTest, TargetFoldersBecomeWindowsPaths) {
  auto& file_system = *platform::FileSystem::Default();
  EXPECT_EQ(TargetFolder("D:\\x", file_system), "D:\\x");
  EXPECT_EQ(TargetFolder("c:y", file_system), "c:y");
  EXPECT_EQ(TargetFolder(HostArgument("a\\b"), file_system), WindowsPath("a\\b"));
  EXPECT_EQ(TargetFolder("rel", file_system), WindowsPath("work\\rel"));
}

}  // namespace
}  // namespace brontel::vorn
