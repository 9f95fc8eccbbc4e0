// The journal's text form, and what a start does with a journal it finds: going forward when every
// staged file is whole, taking the change back otherwise, and never replacing a file that is in
// the way of a rename back.
#include "setup/core/transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/sha256.h"
#include "platform/testing/fault_file_system.h"
#include "platform/testing/memory_env.h"
#include "setup/core/file_io.h"
#include "setup/core/journal.h"

namespace brontel {
namespace {

// `text` with `line` added until it is longer than `size`.
std::string Repeated(std::string text, const std::string& line, std::size_t size) {
  while (text.size() <= size) text += line;
  return text;
}

constexpr char kFolder[] = "C:\\Brontel";

class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() { env_.Files().CreateDir(kFolder); }

  std::string In(const std::string& name) const { return std::string(kFolder) + "\\" + name; }
  void Write(const std::string& name, const std::string& content) {
    ASSERT_FALSE(WriteWholeFile(env_.Files(), In(name), content));
  }
  std::string Read(const std::string& name) {
    return ReadWholeFile(env_.Files(), In(name)).value_or("<none>");
  }

  // An installation replacing a.txt (old "old a") with "new a", the old one going to a.txt.~old.
  Journal Replacing() {
    Journal journal;
    journal.folder = kFolder;
    journal.staged.push_back({In("a.txt.~partial"), 5, Sha256Hex("new a")});
    journal.renames = {{In("a.txt"), In("a.txt.~old"), RenamePurpose::kAside},
                       {In("a.txt.~partial"), In("a.txt"), RenamePurpose::kIntoPlace}};
    journal.deletes = {In("a.txt.~old")};
    return journal;
  }

  std::optional<Recovery> Recover() {
    return RecoverInterruptedChange(env_, kFolder,
                                    [this](const std::string& text) { warnings_.push_back(text); });
  }

  platform::testing::MemoryEnv env_;
  std::vector<std::string> warnings_;
};

TEST_F(TransactionTest, TheTextFormHasEveryLineAndReadsBackAsWritten) {
  Journal journal = Replacing();
  journal.kind = JournalKind::kRemoval;
  journal.phase = JournalPhase::kUndoing;
  journal.made = {"C:\\Brontel\\Backup"};
  journal.renames.insert(journal.renames.begin(),
                         {In("b.txt"), In("Backup\\b.txt"), RenamePurpose::kIntoBackup});
  journal.renames.push_back(
      {"C:\\With blanks\\x y.txt", "C:\\With blanks\\x y.txt.~gone", RenamePurpose::kGoing});
  journal.shortcut = "C:\\Menu\\Brontel.lnk";
  journal.entry = JournalEntryValues{465, "20231114"};
  journal.remove_folders = {"C:\\Brontel\\Backup\\sub"};
  journal.drop_entry = true;
  const std::string text = FormatJournal(journal);
  // Every kind of line, in its place: a line the writer dropped would be a step a later start
  // never takes.
  EXPECT_EQ(text,
            "Brontel setup journal 2\n"
            "removal\n"
            "folder C:\\Brontel\n"
            "phase undoing\n"
            "made C:\\Brontel\\Backup\n"
            "new 5 " +
                Sha256Hex("new a") +
                " C:\\Brontel\\a.txt.~partial\n"
                "into-backup C:\\Brontel\\b.txt\tC:\\Brontel\\Backup\\b.txt\n"
                "aside C:\\Brontel\\a.txt\tC:\\Brontel\\a.txt.~old\n"
                "into-place C:\\Brontel\\a.txt.~partial\tC:\\Brontel\\a.txt\n"
                "going C:\\With blanks\\x y.txt\tC:\\With blanks\\x y.txt.~gone\n"
                "shortcut C:\\Menu\\Brontel.lnk\n"
                "entry 465 20231114\n"
                "delete C:\\Brontel\\a.txt.~old\n"
                "rmdir C:\\Brontel\\Backup\\sub\n"
                "drop-entry\n");
  const std::optional<Journal> back = ParseJournal(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(FormatJournal(*back), text);
  EXPECT_EQ(back->renames.back().from, "C:\\With blanks\\x y.txt");
  EXPECT_EQ(back->entry->estimated_kib, 465u);

  for (const std::string& damaged :
       {std::string(), text.substr(0, text.size() - 1),
        "Brontel setup journal 3\n" + text.substr(24), text + "rename C:\\a\tC:\\b\n",
        text + "aside C:\\a C:\\b\n", text + "phase committed\n", text + "undo\n",
        text + "new 5 abc C:\\a\n", text + "unknown\n"}) {
    EXPECT_FALSE(ParseJournal(damaged).has_value()) << damaged;
  }
}

// A journal of the first form, left by an earlier installer, still reads: its flags give the
// phase and its names the purposes. Committed, its shortcut and entry were made already.
TEST_F(TransactionTest, AJournalOfTheFirstFormStillReads) {
  const std::string first =
      "Brontel setup journal 1\n"
      "installation\n"
      "folder C:\\Brontel\n"
      "rename C:\\Brontel\\b.txt\tC:\\Brontel\\Backup\\b.txt\n"
      "rename C:\\Brontel\\a.txt\tC:\\Brontel\\a.txt.~old2\n"
      "rename C:\\Brontel\\a.txt.~partial\tC:\\Brontel\\a.txt\n"
      "rename C:\\Brontel\\c.txt\tC:\\Brontel\\c.txt.~gone\n"
      "shortcut\n"
      "entry 465 20231114\n";
  const std::optional<Journal> journal = ParseJournal(first);
  ASSERT_TRUE(journal.has_value());
  EXPECT_EQ(journal->phase, JournalPhase::kCommitting);
  std::vector<RenamePurpose> purposes;
  for (const JournalRename& rename : journal->renames) purposes.push_back(rename.purpose);
  EXPECT_EQ(purposes,
            (std::vector<RenamePurpose>{RenamePurpose::kIntoBackup, RenamePurpose::kAside,
                                        RenamePurpose::kIntoPlace, RenamePurpose::kGoing}));
  EXPECT_TRUE(journal->shortcut_unplanned);
  EXPECT_TRUE(journal->entry.has_value());

  const std::optional<Journal> committed = ParseJournal(first + "committed\n");
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->phase, JournalPhase::kCommitted);
  EXPECT_FALSE(committed->shortcut_unplanned);
  EXPECT_FALSE(committed->entry.has_value());
  const std::optional<Journal> undoing = ParseJournal(first + "committed\nundo\n");
  ASSERT_TRUE(undoing.has_value());
  EXPECT_EQ(undoing->phase, JournalPhase::kUndoing);
  EXPECT_FALSE(ParseJournal(first + "phase committed\n").has_value());
}

// Each state a process may leave the two renames in, and what the next start makes of it. Deletions
// start only once the journal says every rename is done: a start that finds it so finishes, even
// though a.txt.~old is gone and a.txt looks like a rename still to do.
TEST_F(TransactionTest, AStartGoesForwardWhenTheStagedFileIsWholeElseBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    JournalPhase phase;
    std::string a;  // a.txt afterwards
    bool finished;
  };
  const std::vector<Case> cases = {
      {"nothing renamed yet",
       {{"a.txt", "old a"}, {"a.txt.~partial", "new a"}},
       JournalPhase::kCommitting,
       "new a",
       true},
      {"the old file aside",
       {{"a.txt.~old", "old a"}, {"a.txt.~partial", "new a"}},
       JournalPhase::kCommitting,
       "new a",
       true},
      {"both renamed",
       {{"a.txt.~old", "old a"}, {"a.txt", "new a"}},
       JournalPhase::kCommitting,
       "new a",
       true},
      {"the staged file damaged",
       {{"a.txt.~old", "old a"}, {"a.txt.~partial", "new"}},
       JournalPhase::kCommitting,
       "old a",
       false},
      {"taken back halfway",
       {{"a.txt.~old", "old a"}, {"a.txt.~partial", "new a"}},
       JournalPhase::kUndoing,
       "old a",
       false},
      {"committed, the old file deleted",
       {{"a.txt", "new a"}},
       JournalPhase::kCommitted,
       "new a",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"a.txt", "a.txt.~old", "a.txt.~partial"}) {
      env_.Files().RemoveFile(In(name));
    }
    for (const auto& [name, content] : c.files) Write(name, content);
    Journal journal = Replacing();
    journal.phase = c.phase;
    ASSERT_FALSE(WriteJournal(env_.Files(), journal));

    const std::optional<Recovery> recovery = Recover();
    ASSERT_TRUE(recovery.has_value());
    EXPECT_EQ(recovery->finished, c.finished);
    EXPECT_EQ(recovery->text, std::string(c.finished ? "Finished" : "Undid") +
                                  " an interrupted installation of Brontel in C:\\Brontel.");
    EXPECT_EQ(Read("a.txt"), c.a);
    EXPECT_FALSE(FileExists(env_.Files(), In("a.txt.~old")));
    EXPECT_FALSE(FileExists(env_.Files(), In("a.txt.~partial")));
    EXPECT_FALSE(FileExists(env_.Files(), In(kJournalName)));
    EXPECT_FALSE(Recover().has_value());  // the next start finds nothing more
  }
}

// A first installation has nothing to delete, yet it is marked committed once its renames are
// done: a start after a run that died before its journal went keeps what the user changed since
// instead of taking the installation back.
TEST_F(TransactionTest, AChangeWithNothingToDeleteIsCommittedToo) {
  Write("a.txt.~partial", "new a");
  Journal journal;
  journal.folder = kFolder;
  journal.staged.push_back({In("a.txt.~partial"), 5, Sha256Hex("new a")});
  journal.renames = {{In("a.txt.~partial"), In("a.txt")}};
  ASSERT_FALSE(WriteJournal(env_.Files(), journal));
  ASSERT_FALSE(CommitChange(env_, journal, nullptr));
  // The journal's removal fails, as if the process died just before it.
  platform::testing::FaultFileSystem faults(&env_.Files());
  faults.FailCall(platform::testing::Change::kRemoveFile, 1);
  class FaultEnv : public platform::EnvWrapper {
   public:
    FaultEnv(platform::Env* env, platform::FileSystem& files) : EnvWrapper(env), files_(files) {}
    platform::FileSystem& Files() override { return files_; }

   private:
    platform::FileSystem& files_;
  } faulty(&env_, faults);
  FinishForward(faulty, journal, [this](const std::string& text) { warnings_.push_back(text); });
  ASSERT_TRUE(FileExists(env_.Files(), JournalPath(kFolder)));
  Write("a.txt", "edited by the user");
  const std::optional<Recovery> recovery = Recover();
  ASSERT_TRUE(recovery.has_value());
  EXPECT_TRUE(recovery->finished);
  EXPECT_EQ(Read("a.txt"), "edited by the user");
  EXPECT_FALSE(FileExists(env_.Files(), JournalPath(kFolder)));
}

// A live run whose take-back fails does not end as if nothing had changed: it says what stays
// where, and the journal stays for the next start.
TEST_F(TransactionTest, ATakeBackThatFailsSaysWhatStaysWhere) {
  Write("a.txt.~old", "old a");
  Write("a.txt", "new a");
  const Journal journal = Replacing();
  ASSERT_FALSE(WriteJournal(env_.Files(), journal));
  platform::testing::FaultFileSystem faults(&env_.Files());
  faults.FailCalls(platform::testing::Change::kRename, 100, std::errc::permission_denied);
  try {
    TakeBackOrRaise(faults, journal, "Cannot write C:\\Brontel\\b.txt");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot write C:\\Brontel\\b.txt. Brontel could not undo everything it changed in "
              "C:\\Brontel: C:\\Brontel\\a.txt stays where it is, instead of "
              "C:\\Brontel\\a.txt.~partial; C:\\Brontel\\a.txt.~old stays where it is, instead of "
              "C:\\Brontel\\a.txt; the journal C:\\Brontel\\install.jnl stays, and the next start "
              "of the installer or the uninstaller tries again");
  }
  EXPECT_TRUE(FileExists(env_.Files(), JournalPath(kFolder)));
  EXPECT_EQ(Read("a.txt"), "new a");
  // Once the renames can be made, the next start takes the change back.
  const std::optional<Recovery> recovery = Recover();
  ASSERT_TRUE(recovery.has_value());
  EXPECT_FALSE(recovery->finished);
  EXPECT_EQ(Read("a.txt"), "old a");
  EXPECT_NO_THROW(RefuseLeftJournal(env_.Files(), kFolder));
}

// A journal left by a change that could be neither finished nor undone is never written over.
TEST_F(TransactionTest, ALeftJournalIsRefusedByName) {
  ASSERT_FALSE(WriteJournal(env_.Files(), Replacing()));
  try {
    RefuseLeftJournal(env_.Files(), kFolder);
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message(),
              "An interrupted change of Brontel in C:\\Brontel can be neither finished nor undone, "
              "and its journal C:\\Brontel\\install.jnl stays; nothing was changed. Remove the "
              "journal and start again");
  }
}

// Taking back never puts a file over one that is in the way: what stands at a name now stays,
// and the old file stays beside it.
TEST_F(TransactionTest, TakingBackNeverReplacesAFile) {
  Write("a.txt.~old", "old a");
  Write("a.txt.~partial", "damaged");
  Journal journal = Replacing();
  journal.renames.insert(journal.renames.begin(), {In("b.txt"), In("b.txt.~old")});
  Write("b.txt.~old", "old b");
  Write("b.txt", "someone's new b");
  ASSERT_FALSE(WriteJournal(env_.Files(), journal));
  const std::optional<Recovery> recovery = Recover();
  ASSERT_TRUE(recovery.has_value());
  EXPECT_FALSE(recovery->finished);
  EXPECT_EQ(Read("a.txt"), "old a");
  EXPECT_EQ(Read("b.txt"), "someone's new b");
  EXPECT_EQ(Read("b.txt.~old"), "old b");
}

TEST_F(TransactionTest, ADamagedJournalIsRemovedWithAWarning) {
  const std::string whole = FormatJournal(Replacing());
  const std::vector<std::string> damaged = {
      "not a journal\n", whole.substr(0, whole.size() - 1),    // cut short
      Repeated(whole, "made C:\\Brontel\\Backup\n", 1 << 20),  // larger than any of ours
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 40));
    warnings_.clear();
    Write(kJournalName, text);
    Write("a.txt", "as it is");
    EXPECT_FALSE(Recover().has_value());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0],
              "The journal C:\\Brontel\\install.jnl cannot be read; it is removed, "
              "and the folder is left as it is.");
    EXPECT_FALSE(FileExists(env_.Files(), In(kJournalName)));
    EXPECT_EQ(Read("a.txt"), "as it is");
  }
}

// A journal may lie in a folder that others can write to: one that names anything outside its
// folder (but the Start Menu shortcut) is removed unread, and nothing it names is touched.
// A journal is read from a folder others may write to. One that names anything outside it is
// neither carried out nor deleted: the start that finds it stops, saying so, and everything it
// names stays as it is.
TEST_F(TransactionTest, AJournalThatReachesOutsideItsFolderIsLeftUntouched) {
  const std::string outside = "C:\\Windows\\system.ini";
  ASSERT_FALSE(env_.Files().CreateDir("C:\\Windows"));
  ASSERT_FALSE(env_.Files().CreateDir("C:\\Other"));
  ASSERT_FALSE(env_.Files().CreateDir("C:\\BrontelX"));
  ASSERT_FALSE(env_.MemoryFiles().MakeLink(In("link"), "C:\\Windows"));
  struct Case {
    const char* what;
    std::function<void(Journal&)> reach;
  };
  const std::vector<Case> cases = {
      {"a delete outside", [&](Journal& j) { j.deletes.push_back(outside); }},
      {"a rename from outside",
       [&](Journal& j) {
         j.renames.push_back({outside, In("x")});
       }},
      {"a climb out", [&](Journal& j) { j.deletes.push_back(In("..\\Windows\\system.ini")); }},
      {"a folder sharing the name's start",
       [&](Journal& j) { j.deletes.push_back("C:\\BrontelX\\a.txt"); }},
      {"a path through a link", [&](Journal& j) { j.deletes.push_back(In("link\\system.ini")); }},
      {"an absolute path after the folder",
       [&](Journal& j) { j.deletes.push_back(In("C:\\Windows\\system.ini")); }},
      {"a drive-relative path", [&](Journal& j) { j.deletes.push_back("C:system.ini"); }},
      {"a stream", [&](Journal& j) { j.deletes.push_back(In("a.txt:hidden")); }},
      {"a device", [&](Journal& j) { j.deletes.push_back(In("CON")); }},
      {"a staged file outside",
       [&](Journal& j) {
         j.staged.push_back({outside, 6, Sha256Hex("[boot]")});
       }},
      {"a made folder beside it", [&](Journal& j) { j.made.push_back("C:\\Other"); }},
      {"a made drive root", [&](Journal& j) { j.made.push_back("C:\\"); }},
      {"a folder to remove beside it",
       [&](Journal& j) { j.remove_folders.push_back("C:\\Other"); }},
      {"a shortcut elsewhere", [&](Journal& j) { j.shortcut = "C:\\Windows\\system.ini"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    warnings_.clear();
    ASSERT_FALSE(WriteWholeFile(env_.Files(), outside, "[boot]"));
    ASSERT_FALSE(WriteWholeFile(env_.Files(), "C:\\BrontelX\\a.txt", "a"));
    Write("a.txt.~old", "old a");
    Write("a.txt", "new a");
    Journal journal = Replacing();
    journal.phase = JournalPhase::kCommitted;
    c.reach(journal);
    ASSERT_FALSE(WriteJournal(env_.Files(), journal));

    const std::string journal_text = Read(kJournalName);
    try {
      Recover();
      ADD_FAILURE() << "the journal was taken";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.Message(),
                "The journal C:\\Brontel\\install.jnl names something outside its folder. "
                "Brontel leaves it untouched; remove it and start again.");
    }
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(Read(kJournalName), journal_text);
    EXPECT_TRUE(FileExists(env_.Files(), outside));
    EXPECT_TRUE(FileExists(env_.Files(), "C:\\BrontelX\\a.txt"));
    EXPECT_TRUE(env_.Files().GetAttributes("C:\\Other").has_value());
    EXPECT_EQ(Read("a.txt.~old"), "old a");
    EXPECT_EQ(Read("a.txt"), "new a");
  }
}

}  // namespace
}  // namespace brontel
