// The record of what installations wrote: its text form, how records merge, how it is written,
// and what an installation puts in it.
#include "setup/core/install_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sha256.h"
#include "platform/testing/fault_file_system.h"
#include "platform/testing/memory_file_system.h"
#include "setup/core/file_io.h"
#include "setup/core/installation.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using platform::testing::Change;
using platform::testing::FaultFileSystem;
using platform::testing::MemoryFileSystem;
using testing::kPayloadFiles;
using testing::PayloadFile;

const std::string kDigestA(64, 'a');
const std::string kDigestB(64, 'b');

TEST(InstallRecordTest, FoldersBackupAndFilesAreWrittenLineByLineAndReadBack) {
  InstallRecord record;
  record.AddFolder("C:\\Tools\\a");
  record.AddFolder("C:\\Tools\\a\\b");
  record.backup_created = true;
  record.AddFile({"readme.txt", 12, kDigestA});
  record.AddFile({"with two  blanks.txt", 0, kDigestB});
  const std::string text = FormatInstallRecord(record);
  EXPECT_EQ(text,
            "Brontel installation record 1\n"
            "folder C:\\Tools\\a\n"
            "folder C:\\Tools\\a\\b\n"
            "backup\n"
            "file 12 " +
                kDigestA +
                " readme.txt\n"
                "file 0 " +
                kDigestB + " with two  blanks.txt\n");
  const std::optional<InstallRecord> read = ParseInstallRecord(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->folders, record.folders);
  EXPECT_TRUE(read->backup_created);
  ASSERT_EQ(read->files.size(), 2u);
  EXPECT_EQ(read->files[1].name, "with two  blanks.txt");
  EXPECT_EQ(read->files[0].size, 12);
  EXPECT_EQ(read->files[0].sha256, kDigestA);
}

TEST(InstallRecordTest, ATextThatIsNoRecordIsRefused) {
  const std::string header = "Brontel installation record 1\n";
  const std::vector<std::string> texts = {
      "",
      "Brontel installation record 2\n",
      header.substr(0, header.size() - 1),
      header + "file 12 " + kDigestA + " readme.txt",  // no line end
      header + "file 12 " + kDigestA + " \n",          // no name
      header + "file -1 " + kDigestA + " readme.txt\n",
      header + "file 1x " + kDigestA + " readme.txt\n",
      header + "file 12 " + kDigestA.substr(1) + " readme.txt\n",
      header + "file 12 " + std::string(64, 'A') + " readme.txt\n",
      header + "folder\n",
      header + "backup please\n",
      header + "something else\n",
  };
  for (const std::string& text : texts) EXPECT_FALSE(ParseInstallRecord(text)) << text;
  EXPECT_TRUE(ParseInstallRecord(header));
}

TEST(InstallRecordTest, ALaterInstallationsRecordMergesIn) {
  InstallRecord earlier;
  earlier.AddFolder("C:\\Tools\\a\\b");
  earlier.AddFile({"readme.txt", 1, kDigestA});
  earlier.AddFile({"SITES.INI", 2, kDigestA});
  InstallRecord later;
  later.AddFolder("C:\\Tools\\a");
  later.AddFolder("c:\\tools\\A\\B");
  later.backup_created = true;
  later.AddFile({"README.TXT", 3, kDigestB});
  earlier.Merge(later);
  EXPECT_EQ(earlier.folders, (std::vector<std::string>{"C:\\Tools\\a", "C:\\Tools\\a\\b"}));
  EXPECT_TRUE(earlier.backup_created);
  ASSERT_EQ(earlier.files.size(), 2u);
  EXPECT_EQ(earlier.files[0].name, "README.TXT");
  EXPECT_EQ(earlier.files[0].sha256, kDigestB);
  // A site database the later run kept stays as the earlier one wrote it.
  ASSERT_NE(earlier.Find("sites.ini"), nullptr);
  EXPECT_EQ(earlier.Find("sites.ini")->size, 2);
}

// A record written in one step (as the journal is) is written whole beside the old one and put
// in its place: a failure at any step leaves the old record and no partial file.
TEST(InstallRecordTest, AFailedWriteInOneStepLeavesTheOldRecord) {
  const std::string kRecord = "C:\\B\\install.rec";
  MemoryFileSystem memory;
  ASSERT_FALSE(memory.CreateDir("C:\\B"));
  InstallRecord old_record;
  old_record.AddFile({"readme.txt", 1, kDigestA});
  ASSERT_FALSE(WriteFileInOneStep(memory, kRecord, FormatInstallRecord(old_record)));
  InstallRecord new_record;
  new_record.AddFile({"readme.txt", 2, kDigestB});
  for (const Change call : {Change::kCreateFile, Change::kWrite, Change::kRenameReplacing}) {
    FaultFileSystem faults(&memory);
    faults.FailCall(call, 1);
    EXPECT_TRUE(WriteFileInOneStep(faults, kRecord, FormatInstallRecord(new_record)));
    InstallRecord read;
    ASSERT_EQ(ReadInstallRecord(memory, "C:\\B\\", read), RecordState::kFound);
    EXPECT_EQ(read.files[0].sha256, kDigestA);
    EXPECT_EQ(memory.FileNames("C:\\B"), std::vector<std::string>{"install.rec"});
  }
  EXPECT_FALSE(WriteFileInOneStep(memory, kRecord, FormatInstallRecord(new_record)));
  InstallRecord read;
  ASSERT_EQ(ReadInstallRecord(memory, "C:\\B\\", read), RecordState::kFound);
  EXPECT_EQ(read.files[0].sha256, kDigestB);

  std::error_code error;
  ASSERT_TRUE(memory.CreateWritableFile("C:\\B\\install.rec", error));  // empty: no record
  EXPECT_EQ(ReadInstallRecord(memory, "C:\\B\\", read), RecordState::kDamaged);
  EXPECT_EQ(ReadInstallRecord(memory, "C:\\Nowhere\\", read), RecordState::kMissing);
}

// A record is read from a folder others may write to: one line that names anything but a plain
// name inside the folder, or a folder other than it and those above it, makes it no record of
// ours, so that the uninstaller goes on as without one.
TEST(InstallRecordTest, ARecordThatReachesOutsideItsFolderIsDamaged) {
  const std::string header =
      "Brontel installation record 1\nfolder C:\\Tools\nfolder C:\\Tools\\a\n";
  const auto file = [](const std::string& name) {
    return "file 20 " + kDigestA + " " + name + "\n";
  };
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"climbing", file("..\\..\\victim.txt")},
      {"climbing below a name", file("sub\\..\\..\\victim.txt")},
      {"a dot step", file(".\\readme.txt")},
      {"absolute", file("C:\\victim.txt")},
      {"drive-relative", file("C:victim.txt")},
      {"from the root", file("\\victim.txt")},
      {"a stream", file("readme.txt:hidden")},
      {"a device", file("NUL.txt")},
      {"a trailing dot", file("readme.txt.")},
      {"a control character", file("read\tme.txt")},
      {"a forward slash", file("sub/victim.txt")},
      {"a folder beside", "folder C:\\Other\n"},
      {"a folder below", "folder C:\\Tools\\a\\b\n"},
      {"a drive root", "folder C:\\\n"},
      {"a folder that climbs", "folder C:\\Tools\\..\\Tools\n"},
  };
  MemoryFileSystem memory;
  ASSERT_FALSE(memory.CreateDir("C:\\Tools"));
  ASSERT_FALSE(memory.CreateDir("C:\\Tools\\a"));
  const auto state_of = [&](const std::string& text) {
    EXPECT_FALSE(WriteFileInOneStep(memory, "C:\\Tools\\a\\install.rec", text));
    InstallRecord read;
    return ReadInstallRecord(memory, "C:\\Tools\\a\\", read);
  };
  EXPECT_EQ(state_of(header + file("readme.txt") + file("sub\\notes.txt")), RecordState::kFound);
  for (const auto& c : cases) {
    EXPECT_EQ(state_of(header + file("readme.txt") + c.line), RecordState::kDamaged) << c.what;
  }
}

class NoQuestions : public InstallObserver {
 public:
  bool AskKeepSiteDatabase() override { return true; }
  bool AskAddShortcut() override { return false; }
  bool AskViewReadme() override { return false; }
  bool AskRetryReplace(const std::string&, std::error_code) override { return false; }
};

// What an installation records: each file as it lies on the disk, the uninstaller, the folders
// it made; not a site database it kept, nor a Backup or a folder that was there.
TEST(InstallRecordTest, AnInstallationRecordsWhatItWrote) {
  testing::InstallEnvironment env;
  testing::RecordingEnv services(&env.Services());
  services.process.executable = env.Installer();
  const auto install = [&](const std::string& dest) {
    InstallPlan plan;
    plan.DestDir = dest;
    plan.BackupReplaced = true;
    plan.KeepSiteDatabase = true;
    plan.AddShortcut = false;
    plan.ViewReadme = false;
    TVondral archive(&services.Files());
    NoQuestions observer;
    ASSERT_EQ(Installation(services, archive, plan, observer).Run(), InstallOutcome::kInstalled);
  };
  const auto record_of = [&](const std::string& dest) {
    InstallRecord record;
    EXPECT_EQ(ReadInstallRecord(env.Files(), dest + "\\", record), RecordState::kFound);
    return record;
  };

  env.MakeFolders("C:\\Tools");
  install("C:\\Tools\\a\\b");
  InstallRecord record = record_of("C:\\Tools\\a\\b");
  EXPECT_EQ(record.folders, (std::vector<std::string>{"C:\\Tools\\a", "C:\\Tools\\a\\b"}));
  EXPECT_FALSE(record.backup_created);
  std::vector<std::string> names;
  for (const RecordedFile& file : record.files) names.push_back(file.name);
  std::vector<std::string> expected = kPayloadFiles;
  expected.push_back(kUninstallerName);
  EXPECT_EQ(names, expected);
  for (const std::string& name : kPayloadFiles) {
    const RecordedFile* file = record.Find(name);
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(file->size, static_cast<std::int64_t>(PayloadFile(name).size())) << name;
    EXPECT_EQ(file->sha256, Sha256Hex(PayloadFile(name))) << name;
  }
  EXPECT_EQ(record.Find(kUninstallerName)->sha256, Sha256Hex(env.Read(env.Installer())));

  // A folder that was there, with the user's site database and Backup: neither is recorded.
  env.Write("C:\\Mine\\SITES.INI", "[my sites]");
  env.Write("C:\\Mine\\Backup\\old.txt", "mine");
  install("C:\\Mine");
  record = record_of("C:\\Mine");
  EXPECT_TRUE(record.folders.empty());
  EXPECT_FALSE(record.backup_created);
  EXPECT_EQ(record.Find("SITES.INI"), nullptr);
  EXPECT_EQ(record.files.size(), kPayloadFiles.size());

  // Again over an edited README: the new one is recorded, Backup is the installation's, and
  // the folders of the first run stay in the record.
  env.Write("C:\\Tools\\a\\b\\readme.txt", "edited");
  install("C:\\Tools\\a\\b");
  record = record_of("C:\\Tools\\a\\b");
  EXPECT_TRUE(record.backup_created);
  EXPECT_EQ(record.folders, (std::vector<std::string>{"C:\\Tools\\a", "C:\\Tools\\a\\b"}));
  EXPECT_EQ(record.Find("readme.txt")->sha256, Sha256Hex(PayloadFile("readme.txt")));
  EXPECT_EQ(record.files.size(), kPayloadFiles.size() + 1);
}

}  // namespace
}  // namespace brontel
