// What every file system does for a confined folder: the folder is checked from its drive's
// root, it and the folders above it keep their place while held, and below it no call goes
// through a link that was planted after the check; outside it links lead on as ever.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {

namespace {

// Runs the suite with the test's folder confined: the constructor takes the hold, everything else
// goes to the wrapped maker, and RootHeld answers true. MakeHardLink is not passed on, so the base
// class's default of false makes the hard-link test skip under this maker.
class ConfinedMaker : public FileSystemMaker {
 public:
  // Confine gives a null hold and fills `error` when it refuses; the throw then leaves through the
  // instantiation's make(), so SetUp fails before any test body runs.
  explicit ConfinedMaker(std::unique_ptr<FileSystemMaker> base) : base_(std::move(base)) {
    std::error_code error;
    hold_ = base_->Fs().Confine(base_->Root(), error);
    if (!hold_) throw std::runtime_error("cannot confine the test's folder: " + error.message());
  }

  FileSystem& Fs() override { return base_->Fs(); }
  std::string Root() override { return base_->Root(); }
  std::optional<std::time_t> LastWriteTime(const std::string& path) override {
    return base_->LastWriteTime(path);
  }
  std::uint32_t KeptAttributes() override { return base_->KeptAttributes(); }
  bool HasHost() override { return base_->HasHost(); }
  // Tests read this to stop before linking outside the held folder, and to expect Identity through
  // a link to give nothing.
  bool RootHeld() override { return true; }
  bool MakeLink(const std::string& path, const std::string& target) override {
    return base_->MakeLink(path, target);
  }

 private:
  // Declared before hold_ because members are destroyed in reverse order of declaration; below it,
  // the base would remove the folder while the hold still stood.
  std::unique_ptr<FileSystemMaker> base_;
  std::unique_ptr<FolderHold> hold_;  // let go of before the base removes the folder
};

// The code every call refused for meeting a link must give, whether the link lies on the way or at
// the name.
constexpr std::errc kLink = std::errc::too_many_symbolic_link_levels;

// Turns a call that gives a handle into one that gives an error code, so opening calls share a
// table with the rest. Success yields an empty code, which never equals kLink and so fails the
// expectation; the handle is a temporary and closes before this returns.
std::error_code OpenError(
    const std::function<std::unique_ptr<FileHandle>(std::error_code&)>& open) {
  std::error_code error;
  if (open(error)) return {};
  return error;
}

}  // namespace

std::unique_ptr<FileSystemMaker> ConfinedAtRoot(std::unique_ptr<FileSystemMaker> base) {
  return std::make_unique<ConfinedMaker>(std::move(base));
}

namespace {

// Missing and plain-file targets are told apart by their codes, and "REAL" finds the folder
// spelled "real". The hold from the accepted call is a temporary, let go of at the end of its
// statement.
TEST_P(FileSystemConformance, ConfineChecksTheFolderFromItsDrivesRoot) {
  ASSERT_FALSE(fs_->CreateDir(P("real")));
  ASSERT_FALSE(fs_->CreateDir(P("real\\inner")));
  Write(P("file.txt"), "file");
  std::error_code error;
  EXPECT_FALSE(fs_->Confine(P("missing"), error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fs_->Confine(P("file.txt"), error));
  EXPECT_EQ(error, std::errc::not_a_directory);
  EXPECT_TRUE(fs_->Confine(P("REAL\\inner"), error)) << error.message();

  if (!maker_->MakeLink(P("via"), P("real"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  // "via" leads to real, so both the link and a folder reached through it are refused: every part
  // is checked from the drive's root, not only the last.
  for (const char* through : {"via", "via\\inner"}) {
    EXPECT_FALSE(fs_->Confine(P(through), error)) << through;
    EXPECT_EQ(error, kLink) << through;
  }
}

// A folder below the held one swapped for a link after the check: no call goes through it,
// and what it leads to stays as it was. Outside the held folder a link leads on as ever.
TEST_P(FileSystemConformance, BelowAHeldFolderNoCallGoesThroughALinkOnTheWay) {
  // sub must exist when Confine checks inst; it is then removed and a link to elsewhere put in its
  // place, after the check.
  for (const char* folder : {"inst", "inst\\sub", "elsewhere"}) {
    ASSERT_FALSE(fs_->CreateDir(P(folder))) << folder;
  }
  Write(P("elsewhere\\victim.txt"), "victim");
  Write(P("inst\\mine.txt"), "mine");
  std::error_code error;
  const std::unique_ptr<FolderHold> hold = fs_->Confine(P("inst"), error);
  ASSERT_TRUE(hold) << error.message();
  ASSERT_FALSE(fs_->RemoveDir(P("inst\\sub")));
  if (!maker_->MakeLink(P("inst\\sub"), P("elsewhere"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }

  // Every path in the table crosses the planted sub; a fresh name is used for CreateNewFile so
  // that a refusal cannot come from victim.txt already existing.
  const std::string through = P("inst\\sub\\victim.txt");
  const std::string mine = P("inst\\mine.txt");
  const struct {
    const char* call;
    std::function<std::error_code()> run;
  } calls[] = {
      {"OpenFileForReading",
       [&] { return OpenError([&](auto& e) { return fs_->OpenFileForReading(through, e); }); }},
      {"OpenFile", [&] { return OpenError([&](auto& e) { return fs_->OpenFile(through, e); }); }},
      {"CreateWritableFile",
       [&] { return OpenError([&](auto& e) { return fs_->CreateWritableFile(through, e); }); }},
      {"CreateNewFile",
       [&] {
         return OpenError([&](auto& e) { return fs_->CreateNewFile(P("inst\\sub\\new"), e); });
       }},
      {"SetAttributes", [&] { return fs_->SetAttributes(through, kAttrReadOnly); }},
      {"CreateDir", [&] { return fs_->CreateDir(P("inst\\sub\\made")); }},
      {"Copy from", [&] { return fs_->Copy(through, P("inst\\copy.txt")); }},
      {"Copy onto", [&] { return fs_->Copy(mine, through); }},
      {"Rename from", [&] { return fs_->Rename(through, P("inst\\moved.txt")); }},
      {"Rename into", [&] { return fs_->Rename(mine, P("inst\\sub\\mine.txt")); }},
      {"RenameReplacing onto", [&] { return fs_->RenameReplacing(mine, through); }},
      {"RemoveFile", [&] { return fs_->RemoveFile(through); }},
      {"FlushFolder", [&] { return fs_->FlushFolder(P("inst\\sub\\")); }},
  };
  for (const auto& call : calls) EXPECT_EQ(call.run(), kLink) << call.call;
  // Queries answer as if nothing were there: no attributes and no names, not elsewhere's contents.
  EXPECT_EQ(fs_->GetAttributes(through), std::nullopt);
  EXPECT_EQ(fs_->FileNames(P("inst\\sub")), std::vector<std::string>{});

  // elsewhere is as it was: victim.txt keeps its text, is not made read-only, and no file or
  // folder was added beside it.
  EXPECT_EQ(Read(P("elsewhere\\victim.txt")), "victim");
  EXPECT_EQ(fs_->GetAttributes(P("elsewhere\\victim.txt")).value_or(0) & kAttrReadOnly, 0u);
  EXPECT_EQ(fs_->FileNames(P("elsewhere")), std::vector<std::string>{"victim.txt"});
  EXPECT_EQ(fs_->Subdirectories(P("elsewhere")), std::vector<std::string>{});
  EXPECT_EQ(Read(mine), "mine");

  // Under a held root "outside" is below the hold too, so the link that follows would be refused.
  if (maker_->RootHeld()) return;
  // "outside" lies beside inst, not under it, so reading and writing both go through this link to
  // elsewhere.
  ASSERT_TRUE(maker_->MakeLink(P("outside"), P("elsewhere")));
  EXPECT_EQ(Read(P("outside\\victim.txt")), "victim");
  Write(P("outside\\new.txt"), "new");
  EXPECT_EQ(Read(P("elsewhere\\new.txt")), "new");
}

// A link as the last part below a held folder is never opened, written or copied through; the
// calls that take an entry take it as itself.
TEST_P(FileSystemConformance, BelowAHeldFolderALinkAtTheNameIsTakenAsItself) {
  // Both links are made after the hold is taken, inside the held folder: one to a file, one to a
  // folder.
  for (const char* folder : {"inst", "elsewhere"}) ASSERT_FALSE(fs_->CreateDir(P(folder)));
  Write(P("elsewhere\\victim.txt"), "victim");
  Write(P("inst\\mine.txt"), "mine");
  std::error_code error;
  const std::unique_ptr<FolderHold> hold = fs_->Confine(P("inst"), error);
  ASSERT_TRUE(hold) << error.message();
  if (!maker_->MakeLink(P("inst\\planted"), P("elsewhere\\victim.txt"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  ASSERT_TRUE(maker_->MakeLink(P("inst\\planted folder"), P("elsewhere")));

  const std::string planted = P("inst\\planted");
  const std::string mine = P("inst\\mine.txt");
  const struct {
    const char* call;
    std::function<std::error_code()> run;
  } refused[] = {
      {"OpenFileForReading",
       [&] { return OpenError([&](auto& e) { return fs_->OpenFileForReading(planted, e); }); }},
      {"OpenFile", [&] { return OpenError([&](auto& e) { return fs_->OpenFile(planted, e); }); }},
      {"CreateWritableFile",
       [&] { return OpenError([&](auto& e) { return fs_->CreateWritableFile(planted, e); }); }},
      {"SetAttributes", [&] { return fs_->SetAttributes(planted, kAttrReadOnly); }},
      {"Copy from", [&] { return fs_->Copy(planted, P("inst\\copy.txt")); }},
      {"Copy onto", [&] { return fs_->Copy(mine, planted); }},
      {"RenameReplacing from", [&] { return fs_->RenameReplacing(planted, P("inst\\x.txt")); }},
      {"FlushFolder", [&] { return fs_->FlushFolder(P("inst\\planted folder")); }},
      {"ChangeDirectory", [&] { return fs_->ChangeDirectory(P("inst\\planted folder")); }},
  };
  // Each of these would open, write, copy or enter what the final link leads to, so each must give
  // kLink.
  for (const auto& call : refused) EXPECT_EQ(call.run(), kLink) << call.call;
  EXPECT_EQ(fs_->FileNames(P("inst\\planted folder")), std::vector<std::string>{});
  // The link takes the name, so CreateNewFile reports file_exists rather than kLink.
  EXPECT_FALSE(fs_->CreateNewFile(planted, error));
  EXPECT_EQ(error, std::errc::file_exists);

  // The calls that work on the entry itself go ahead: attributes show a link without the directory
  // bit, since it leads to a file; RenameReplacing puts mine.txt in the link's place, so "planted"
  // now reads "mine"; the folder link is renamed, then removed as a link.
  EXPECT_EQ(fs_->GetAttributes(planted), kAttrLink);
  EXPECT_EQ(fs_->CheckReplaceable(planted), std::error_code());
  EXPECT_EQ(fs_->RenameReplacing(mine, planted), std::error_code());
  EXPECT_EQ(Read(planted), "mine");
  EXPECT_EQ(fs_->Rename(P("inst\\planted folder"), P("inst\\moved")), std::error_code());
  EXPECT_EQ(fs_->RemoveLink(P("inst\\moved")), std::error_code());

  EXPECT_EQ(Read(P("elsewhere\\victim.txt")), "victim");
  EXPECT_EQ(fs_->GetAttributes(P("elsewhere\\victim.txt")).value_or(0) & kAttrReadOnly, 0u);
  EXPECT_EQ(fs_->FileNames(P("elsewhere")), std::vector<std::string>{"victim.txt"});
}

// The held folders and the folders above them stay where they are; a folder added to the hold
// too. The run may still remove a held folder once it is empty.
TEST_P(FileSystemConformance, HeldFoldersKeepTheirPlace) {
  // Backup is made as "Backup" and added as "backup": Add finds it ignoring case and accepts it
  // twice, and refuses a folder outside the hold with invalid_argument and a missing one with
  // no_such_file_or_directory.
  for (const char* folder : {"a", "a\\inst", "a\\inst\\free", "elsewhere"}) {
    ASSERT_FALSE(fs_->CreateDir(P(folder))) << folder;
  }
  Write(P("a\\inst\\keep.txt"), "keep");
  std::error_code error;
  std::unique_ptr<FolderHold> hold = fs_->Confine(P("a\\inst"), error);
  ASSERT_TRUE(hold) << error.message();
  ASSERT_FALSE(fs_->CreateDir(P("a\\inst\\Backup")));
  EXPECT_EQ(hold->Add(P("a\\inst\\backup")), std::error_code());
  EXPECT_EQ(hold->Add(P("a\\inst\\backup")), std::error_code());
  EXPECT_EQ(hold->Add(P("elsewhere")), std::errc::invalid_argument);
  EXPECT_EQ(hold->Add(P("a\\inst\\missing")), std::errc::no_such_file_or_directory);

  // The held folder, the folder above it and the added folder each refuse to move.
  for (const char* held : {"a\\inst", "a", "a\\inst\\Backup"}) {
    EXPECT_EQ(fs_->Rename(P(held), P("moved")), std::errc::device_or_resource_busy) << held;
  }
  // What is below and not held moves as ever.
  EXPECT_EQ(fs_->Rename(P("a\\inst\\free"), P("a\\inst\\freed")), std::error_code());

  // With contents, a held folder reports directory_not_empty; emptied, it can go even while held,
  // first the added Backup and then inst once keep.txt and freed are removed.
  EXPECT_EQ(fs_->RemoveDir(P("a\\inst")), std::errc::directory_not_empty);
  EXPECT_EQ(fs_->Rename(P("a\\inst"), P("moved")), std::errc::device_or_resource_busy);
  EXPECT_EQ(fs_->RemoveDir(P("a\\inst\\Backup")), std::error_code());
  EXPECT_FALSE(fs_->GetAttributes(P("a\\inst\\Backup")));
  ASSERT_FALSE(fs_->RemoveFile(P("a\\inst\\keep.txt")));
  ASSERT_FALSE(fs_->RemoveDir(P("a\\inst\\freed")));
  EXPECT_EQ(fs_->RemoveDir(P("a\\inst")), std::error_code());
  EXPECT_FALSE(fs_->GetAttributes(P("a\\inst")));

  // Let go of, every folder moves again.
  ASSERT_FALSE(fs_->CreateDir(P("a\\inst")));
  // A new hold on the recreated folder, let go of at once; after that neither inst nor the folder
  // above it is kept in place.
  hold = fs_->Confine(P("a\\inst"), error);
  ASSERT_TRUE(hold) << error.message();
  hold.reset();
  EXPECT_EQ(fs_->Rename(P("a\\inst"), P("a\\moved")), std::error_code());
  EXPECT_EQ(fs_->Rename(P("a"), P("b")), std::error_code());
}

}  // namespace
}  // namespace brontel::platform::testing
