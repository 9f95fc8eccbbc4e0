// A folder is the same folder whatever its spelling: a journal written under one name of its
// folder is carried out when a start finds it under another, and the folders a start visits are
// visited once each. In memory, where a second name of a folder is a link above it (as a short
// name is on Windows).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/sha256.h"
#include "platform/testing/memory_env.h"
#include "setup/core/file_io.h"
#include "setup/core/journal.h"
#include "setup/core/journal_folder.h"
#include "setup/core/start_recovery.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstall_entry.h"

namespace brontel {
namespace {

constexpr char kFolder[] = "C:\\Program Files\\New\\Brontel";
constexpr char kFolderSlash[] = "C:\\Program Files\\New\\Brontel\\";
// "C:\PROGRA~1" leads to "C:\Program Files".
constexpr char kShortFolder[] = "C:\\PROGRA~1\\New\\Brontel";

class FolderSpellingTest : public ::testing::Test {
 protected:
  FolderSpellingTest() {
    files_.CreateDir("C:\\Program Files");
    files_.CreateDir("C:\\Program Files\\New");
    files_.CreateDir(kFolder);
    env_.MemoryFiles().MakeLink("C:\\PROGRA~1", "C:\\Program Files");
  }

  // A first installation of a.txt into `folder`, which it made with the folder above it.
  static Journal FirstInstallation(const std::string& folder) {
    const std::string above = folder.substr(0, folder.rfind('\\'));
    Journal journal;
    journal.folder = folder;
    journal.made = {above, folder};
    journal.staged.push_back({folder + "\\a.txt.~partial", 5, Sha256Hex("new a")});
    journal.renames = {{folder + "\\a.txt.~partial", folder + "\\a.txt"}};
    return journal;
  }

  platform::testing::MemoryEnv env_;
  platform::FileSystem& files_ = env_.Files();
  std::vector<std::string> warnings_;
};

// A journal whose every kind of path names its folder, a folder above it, or something else.
Journal EveryKindOfPath(const std::string& folder, const std::string& above) {
  Journal journal;
  journal.folder = folder;
  journal.made = {above, folder, folder + "\\Backup"};
  journal.staged.push_back({folder + "\\a.txt.~partial", 5, Sha256Hex("new a")});
  journal.renames = {{folder + "\\a.txt", folder + "\\Backup\\a.txt"},
                     {folder + "\\a.txt.~partial", folder + "\\A.TXT"}};
  journal.deletes = {folder + "\\b.txt.~old", "C:\\Start Menu\\Brontel.lnk.~gone"};
  journal.remove_folders = {folder + "\\old", "C:\\PROGRA~1\\New\\BrontelX"};
  return journal;
}

// Paths in the folder, and folders above it, take the spelling it was found by when the journal
// names that folder under any name; a journal of another folder, or one named relatively, stays
// as it is.
TEST_F(FolderSpellingTest, PathsInTheFolderTakeTheSpellingItWasFoundBy) {
  ASSERT_FALSE(files_.CreateDir("C:\\Elsewhere"));
  ASSERT_FALSE(files_.CreateDir("C:\\Elsewhere\\Brontel"));
  ASSERT_FALSE(env_.MemoryFiles().MakeLink("C:\\Program Files\\Alias", kFolder));
  struct Case {
    const char* what;
    const char* folder;
    const char* above;
    bool respelled;
  };
  const Case cases[] = {
      {"another name", kShortFolder, "C:\\PROGRA~1\\New", true},
      {"another letter case", "c:\\PROGRAM FILES\\new\\BRONTEL", "C:\\program files\\NEW", true},
      {"another folder", "C:\\Elsewhere\\Brontel", "C:\\Elsewhere", false},
      {"a folder that is not there", "C:\\Gone\\Brontel", "C:\\Gone", false},
      {"a link to the folder", "C:\\Program Files\\Alias", "C:\\Program Files", false},
      {"a relative name", "Program Files\\New\\Brontel", "Program Files\\New", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal = EveryKindOfPath(c.folder, c.above);
    SpellAsFound(files_, kFolderSlash, journal);
    const Journal expected = c.respelled ? EveryKindOfPath(kFolder, "C:\\Program Files\\New")
                                         : EveryKindOfPath(c.folder, c.above);
    EXPECT_EQ(FormatJournal(journal), FormatJournal(expected));
  }
}

// The change is carried forward, or taken back with the folders it made, as if the journal had
// been found under the name it was written with.
TEST_F(FolderSpellingTest, AJournalWrittenUnderAnotherNameIsCarriedOut) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "forward" : "back");
    ASSERT_FALSE(WriteWholeFile(files_, std::string(kFolder) + "\\a.txt.~partial",
                                whole ? "new a" : "torn"));
    ASSERT_FALSE(WriteJournal(files_, FirstInstallation(kShortFolder)));

    const std::optional<Recovery> recovery = RecoverInterruptedChange(
        env_, kFolder, [this](const std::string& text) { warnings_.push_back(text); });
    ASSERT_TRUE(recovery.has_value());
    EXPECT_EQ(recovery->finished, whole);
    EXPECT_EQ(recovery->text, std::string(whole ? "Finished" : "Undid") +
                                  " an interrupted installation of Brontel in " + kFolder + ".");
    EXPECT_TRUE(warnings_.empty());
    EXPECT_FALSE(files_.GetAttributes(JournalPath(kFolder)));
    if (whole) {
      EXPECT_EQ(ReadWholeFile(files_, std::string(kFolder) + "\\a.txt"), "new a");
    } else {
      EXPECT_FALSE(files_.GetAttributes("C:\\Program Files\\New"));
      EXPECT_TRUE(files_.GetAttributes("C:\\Program Files"));
      ASSERT_FALSE(files_.CreateDir("C:\\Program Files\\New"));
      ASSERT_FALSE(files_.CreateDir(kFolder));
    }
  }
}

// Each folder is visited once, under its first spelling: a duplicate by letter case or by
// identity goes; folders that are not there are told apart by their text alone.
TEST_F(FolderSpellingTest, EachFolderIsVisitedOnce) {
  ASSERT_FALSE(files_.CreateDir("C:\\Program Files\\Brontel"));
  ASSERT_FALSE(files_.CreateDir("C:\\Tools"));
  ASSERT_FALSE(files_.CreateDir("C:\\Tools\\Brontel"));
  WriteUninstallEntry(env_, UninstallEntry{"C:\\Tools\\Brontel\\", 42, "20261213"});
  const std::vector<std::string> given = {
      "C:\\PROGRA~1\\Brontel",  // the default folder, under another name
      "",
      "c:\\tools\\brontel\\",
      "C:\\Missing",
      "c:\\MISSING\\",
      "C:\\Gone",
      kShortFolder,
      kFolder};
  EXPECT_EQ(FoldersToRecover(env_, given),
            (std::vector<std::string>{"C:\\PROGRA~1\\Brontel", "c:\\tools\\brontel", "C:\\Missing",
                                      "C:\\Gone", kShortFolder}));
}

}  // namespace
}  // namespace brontel
