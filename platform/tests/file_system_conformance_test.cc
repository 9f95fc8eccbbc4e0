// What every file system does with the system's Windows paths: files made, opened, shared,
// copied, renamed and deleted; folders; attributes and times; the current folder and full
// paths; free space; names outside ASCII and paths longer than the old limit of 260 characters;
// failures as the same portable error codes and texts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/file_stream.h"
#include "base/strings.h"
#include "platform/dos_time.h"
#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {

// Each test gets a fresh maker; fs_ points into it and stays valid only until TearDown resets
// maker_. A maker that throws, such as ConfinedAtRoot's, fails the test here.
void FileSystemConformance::SetUp() {
  maker_ = GetParam().make();
  fs_ = &maker_->Fs();
  root_ = maker_->Root();
}

// Goes through CreateWritableFile, so an existing file is emptied first. An ASSERT failure returns
// only from this helper, and the handle closes on return, letting go of the unshared file before
// the caller's next call.
void FileSystemConformance::Write(const std::string& path, const std::string& contents) {
  std::error_code error;
  auto handle = fs_->CreateWritableFile(path, error);
  ASSERT_TRUE(handle) << path << ": " << error.message();
  ASSERT_EQ(handle->Write(contents.data(), static_cast<std::int32_t>(contents.size())),
            static_cast<std::int32_t>(contents.size()));
}

// Never fails the test itself: a file that cannot be opened reads as its error text in angle
// brackets, so the comparison fails and shows why. A short read cuts the string to what came back,
// and a negative count leaves it empty.
std::string FileSystemConformance::Read(const std::string& path) {
  std::error_code error;
  auto handle = fs_->OpenFileForReading(path, error);
  if (!handle) return "<" + error.message() + ">";
  std::string contents(static_cast<std::size_t>(handle->Size()), '\0');
  const std::int32_t n = handle->Read(contents.data(), static_cast<std::int32_t>(contents.size()));
  contents.resize(static_cast<std::size_t>(std::max(n, 0)));
  return contents;
}

namespace {

constexpr std::uint32_t kDate = 0x2347900D;  // 1997-10-07 18:00:26 local time

// A missing path is neither folder nor file: both helpers give false when GetAttributes gives
// nothing.
bool IsFolder(FileSystem& fs, const std::string& path) {
  const auto attributes = fs.GetAttributes(path);
  return attributes && (*attributes & kAttrDirectory);
}

bool IsFile(FileSystem& fs, const std::string& path) {
  const auto attributes = fs.GetAttributes(path);
  return attributes && !(*attributes & kAttrDirectory);
}

// Ten bytes written; 4 back from the end lands at 6, reading four gives "6789" and leaves the
// position at 10, so the next Read returns 0. Then 2 from the start plus 3 from there give 5, and
// a position before the start answers -1.
TEST_P(FileSystemConformance, HandleWritesReadsSeeksAndCarriesTheDosDate) {
  std::error_code error;
  auto handle = fs_->CreateWritableFile(P("data.bin"), error);
  ASSERT_TRUE(handle) << error.message();
  FileStream stream(std::move(handle));
  stream.WriteBuffer("0123456789", 10);
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(stream.Seek(-4, SeekOrigin::kEnd), 6);
  char tail[4];
  stream.ReadBuffer(tail, 4);
  EXPECT_EQ(std::string(tail, 4), "6789");
  EXPECT_EQ(stream.Read(tail, 4), 0);
  EXPECT_EQ(stream.Seek(2, SeekOrigin::kBegin), 2);
  EXPECT_EQ(stream.Seek(3, SeekOrigin::kCurrent), 5);
  EXPECT_EQ(stream.Handle().Seek(-1, SeekOrigin::kBegin), -1);

  // The date is set through the open handle and read from the host while the stream still holds
  // the file, so it must be in place before the handle closes.
  EXPECT_TRUE(stream.Handle().SetDosDateTime(kDate));
  EXPECT_FALSE(stream.Handle().SetDosDateTime(0x00000000));  // month 0 is no date
  EXPECT_EQ(maker_->LastWriteTime(P("data.bin")), DosDateTimeToTime(kDate));
}

// What a flush can be asked of: a file open for writing, and a folder that exists. That the bytes
// reach the device no test here can see; this holds the calls to their results.
TEST_P(FileSystemConformance, FilesAndFoldersCanBeFlushed) {
  // Flush reports success as true, FlushFolder as an empty error code, for a subfolder and for the
  // test's folder alike.
  std::error_code error;
  auto handle = fs_->CreateWritableFile(P("flushed.txt"), error);
  ASSERT_TRUE(handle) << error.message();
  ASSERT_EQ(handle->Write("data", 4), 4);
  EXPECT_TRUE(handle->Flush());
  handle.reset();
  EXPECT_EQ(Read(P("flushed.txt")), "data");
  ASSERT_FALSE(fs_->CreateDir(P("sub")));
  EXPECT_FALSE(fs_->FlushFolder(P("sub")));
  EXPECT_FALSE(fs_->FlushFolder(root_));
}

// "OLD.TXT" finds old.txt and empties it; the returned handle is a temporary that closes within
// the statement, so Read can open the file after.
TEST_P(FileSystemConformance, CreatingEmptiesAndOpeningNeedsAnExistingFile) {
  Write(P("old.txt"), "old contents");
  std::error_code error;
  EXPECT_TRUE(fs_->CreateWritableFile(P("OLD.TXT"), error));
  EXPECT_EQ(Read(P("old.txt")), "");
  // Each case calls through a member pointer; error is cleared first so a code left by the case
  // before cannot pass.
  const struct {
    std::unique_ptr<FileHandle> (FileSystem::*open)(const std::string&, std::error_code&);
    std::string path;
    std::errc expected;
  } cases[] = {
      {&FileSystem::OpenFile, P("new.txt"), std::errc::no_such_file_or_directory},
      {&FileSystem::OpenFileForReading, P("new.txt"), std::errc::no_such_file_or_directory},
      {&FileSystem::CreateWritableFile, P("no folder\\new.txt"),
       std::errc::no_such_file_or_directory},
      {&FileSystem::OpenFile, P("no folder\\new.txt"), std::errc::no_such_file_or_directory},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_FALSE((fs_->*c.open)(c.path, error)) << c.path;
    EXPECT_EQ(error, c.expected) << c.path << ": " << error.message();
  }
  // The failed OpenFile made nothing under the name.
  EXPECT_FALSE(IsFile(*fs_, P("new.txt")));
  ASSERT_FALSE(fs_->CreateDir(P("dir")));
  // A folder cannot be opened as a file for reading or for writing; both report is_a_directory.
  EXPECT_FALSE(fs_->OpenFileForReading(P("dir"), error));
  EXPECT_EQ(error, std::errc::is_a_directory);
  EXPECT_FALSE(fs_->CreateWritableFile(P("dir"), error));
  EXPECT_EQ(error, std::errc::is_a_directory);
}

// The texts are part of what the user reads in an error box, so they are the same everywhere.
TEST_P(FileSystemConformance, FailuresReadTheSameOnEveryHost) {
  // Compared as whole strings, so every implementation must give exactly these texts for a missing
  // file, the removal of a read-only one, and a folder made over a file's name.
  std::error_code error;
  fs_->OpenFileForReading(P("missing.txt"), error);
  EXPECT_EQ(error.message(), "No such file or directory");
  Write(P("locked.txt"), "");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), kAttrReadOnly));
  EXPECT_EQ(fs_->RemoveFile(P("locked.txt")).message(), "Permission denied");
  EXPECT_EQ(fs_->CreateDir(P("locked.txt")).message(), "File exists");
}

// Source and target are found in other spellings; afterwards the source's name is gone and the
// target holds the new contents.
TEST_P(FileSystemConformance, RenameReplacingPutsAFileInPlaceOfAnotherInOneStep) {
  Write(P("new.tmp"), "new");
  Write(P("Target.txt"), "old");
  EXPECT_EQ(fs_->RenameReplacing(P("NEW.tmp"), P("target.TXT")), std::error_code());
  EXPECT_EQ(Read(P("Target.txt")), "new");
  EXPECT_FALSE(IsFile(*fs_, P("new.tmp")));
  // Without a target it is a plain rename.
  Write(P("other.tmp"), "other");
  EXPECT_EQ(fs_->RenameReplacing(P("other.tmp"), P("Fresh.txt")), std::error_code());
  EXPECT_EQ(Read(P("fresh.txt")), "other");
  // A missing source is reported and nothing is made under the target's name.
  EXPECT_EQ(fs_->RenameReplacing(P("missing"), P("x")), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(IsFile(*fs_, P("x")));
}

// What Windows refuses to replace stays as it is, and so does the file meant to replace it.
TEST_P(FileSystemConformance, RenameReplacingRefusesFoldersReadOnlyAndOpenFiles) {
  Write(P("new.tmp"), "new");
  ASSERT_FALSE(fs_->CreateDir(P("Dir")));
  // Each refusal leaves both files as they were; read-only is cleared again so the busy cases
  // below are refused only for being open.
  EXPECT_EQ(fs_->RenameReplacing(P("new.tmp"), P("Dir")), std::errc::is_a_directory);
  Write(P("locked.txt"), "old");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), kAttrReadOnly));
  EXPECT_EQ(fs_->RenameReplacing(P("new.tmp"), P("locked.txt")), std::errc::permission_denied);
  EXPECT_EQ(Read(P("locked.txt")), "old");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), 0));

  Write(P("busy.txt"), "old");
  std::error_code error;
  // Each pass keeps its handle open until the pass ends, and a reader or a writer alike makes the
  // target busy. Afterwards new.tmp still reads "new", and with nothing open the same step
  // succeeds.
  for (const bool for_writing : {false, true}) {
    auto open = for_writing ? fs_->CreateWritableFile(P("busy.txt"), error)
                            : fs_->OpenFileForReading(P("busy.txt"), error);
    ASSERT_TRUE(open) << error.message();
    EXPECT_EQ(fs_->RenameReplacing(P("new.tmp"), P("busy.txt")),
              std::errc::device_or_resource_busy);
  }
  EXPECT_EQ(Read(P("new.tmp")), "new");
  EXPECT_EQ(fs_->RenameReplacing(P("new.tmp"), P("busy.txt")), std::error_code());
  EXPECT_EQ(Read(P("busy.txt")), "new");
}

// The same refusals, found beforehand without changing anything.
TEST_P(FileSystemConformance, CheckReplaceableTellsWhatRenameReplacingWouldRefuse) {
  // A name with nothing behind it is replaceable, since RenameReplacing then acts as a plain
  // rename; an existing file is found in any case.
  EXPECT_EQ(fs_->CheckReplaceable(P("absent.txt")), std::error_code());
  Write(P("plain.txt"), "old");
  EXPECT_EQ(fs_->CheckReplaceable(P("PLAIN.txt")), std::error_code());
  ASSERT_FALSE(fs_->CreateDir(P("Dir")));
  EXPECT_EQ(fs_->CheckReplaceable(P("Dir")), std::errc::is_a_directory);
  Write(P("locked.txt"), "old");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), kAttrReadOnly));
  EXPECT_EQ(fs_->CheckReplaceable(P("locked.txt")), std::errc::permission_denied);
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), 0));
  EXPECT_EQ(fs_->CheckReplaceable(P("locked.txt")), std::error_code());

  Write(P("busy.txt"), "old");
  std::error_code error;
  // Open for reading and writing or for reading only, the target is busy; each handle closes at
  // the end of its pass.
  for (const bool for_writing : {false, true}) {
    auto open = for_writing ? fs_->OpenFile(P("busy.txt"), error)
                            : fs_->OpenFileForReading(P("busy.txt"), error);
    ASSERT_TRUE(open) << error.message();
    EXPECT_EQ(fs_->CheckReplaceable(P("busy.txt")), std::errc::device_or_resource_busy);
  }
  // Nothing held: the check took nothing with it, and the file is as it was.
  EXPECT_EQ(fs_->CheckReplaceable(P("busy.txt")), std::error_code());
  // The check left the contents and held nothing, so the rename that follows succeeds.
  EXPECT_EQ(Read(P("busy.txt")), "old");
  Write(P("new.tmp"), "new");
  EXPECT_EQ(fs_->RenameReplacing(P("new.tmp"), P("busy.txt")), std::error_code());
}

// An open reader lets other readers and read-write opens in, but not CreateWritableFile, and the
// refused create must not have emptied the file. Once CreateWritableFile holds the file, no other
// open gets in until it closes. Handles made inside EXPECT_TRUE close within their statement.
TEST_P(FileSystemConformance, CreatedFilesAreNotShared) {
  Write(P("shared.txt"), "contents");
  std::error_code error;
  {
    auto reader = fs_->OpenFileForReading(P("shared.txt"), error);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(fs_->OpenFile(P("shared.txt"), error));  // readers and writers share
    EXPECT_TRUE(fs_->OpenFileForReading(P("shared.txt"), error));
    EXPECT_FALSE(fs_->CreateWritableFile(P("shared.txt"), error));
    EXPECT_EQ(error, std::errc::device_or_resource_busy);
    EXPECT_EQ(Read(P("shared.txt")), "contents");  // not emptied by the failed attempt
  }
  auto writer = fs_->CreateWritableFile(P("shared.txt"), error);
  ASSERT_TRUE(writer);
  EXPECT_FALSE(fs_->OpenFileForReading(P("shared.txt"), error));
  EXPECT_EQ(error, std::errc::device_or_resource_busy);
  EXPECT_FALSE(fs_->OpenFile(P("shared.txt"), error));
  EXPECT_EQ(error, std::errc::device_or_resource_busy);
  writer.reset();
  EXPECT_TRUE(fs_->OpenFileForReading(P("shared.txt"), error));
}

// "ONE" finds "One" and is refused; a missing parent makes nothing, not even Two; the listing
// keeps the spelling "One" as made.
TEST_P(FileSystemConformance, CreateDirectoryMakesOneLevel) {
  EXPECT_EQ(fs_->CreateDir(P("One")), std::error_code());
  EXPECT_EQ(fs_->CreateDir(P("ONE")), std::errc::file_exists);
  EXPECT_EQ(fs_->CreateDir(P("Two\\Three")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_->GetAttributes(P("Two")), std::nullopt);
  EXPECT_EQ(fs_->CreateDir(P("one\\Two")), std::error_code());
  EXPECT_TRUE(IsFolder(*fs_, P("One\\Two")));
  EXPECT_EQ(fs_->Subdirectories(root_), std::vector<std::string>{"One"});
}

TEST_P(FileSystemConformance, MixedCasePathsFindExistingFiles) {
  ASSERT_FALSE(fs_->CreateDir(P("Program Files")));
  ASSERT_FALSE(fs_->CreateDir(P("Program Files\\Brontel")));
  Write(P("Program Files\\Brontel\\ReadMe.TXT"), "hello");
  EXPECT_EQ(Read(P("PROGRAM FILES\\brontel\\readme.txt")), "hello");
  EXPECT_TRUE(IsFile(*fs_, P("program files\\BRONTEL\\README.txt")));
  // New components are made as spelled, inside the folders found without regard to case.
  Write(P("program files\\BRONTEL\\New Dir\\..\\New.Txt"), "new");
  EXPECT_EQ(Read(P("Program Files\\Brontel\\new.txt")), "new");
  EXPECT_EQ(fs_->CreateDir(P("PROGRAM FILES\\Sub")), std::error_code());
  // Listed in order ignoring case, each name spelled as made.
  EXPECT_EQ(fs_->Subdirectories(P("program files")), (std::vector<std::string>{"Brontel", "Sub"}));
}

TEST_P(FileSystemConformance, RenameNeverReplaces) {
  Write(P("from.txt"), "from");
  Write(P("To.txt"), "to");
  // An existing target in any spelling is refused, and both files keep their contents.
  EXPECT_EQ(fs_->Rename(P("from.txt"), P("To.txt")), std::errc::file_exists);
  EXPECT_EQ(fs_->Rename(P("from.txt"), P("TO.TXT")), std::errc::file_exists);
  EXPECT_EQ(Read(P("from.txt")), "from");
  EXPECT_EQ(Read(P("To.txt")), "to");

  ASSERT_FALSE(fs_->CreateDir(P("Backup")));
  // Found as "FROM.txt" and moved into Backup found as "backup", under the target's spelling
  // "Moved.TXT".
  EXPECT_EQ(fs_->Rename(P("FROM.txt"), P("backup\\Moved.TXT")), std::error_code());
  EXPECT_FALSE(IsFile(*fs_, P("from.txt")));
  EXPECT_EQ(Read(P("Backup\\Moved.TXT")), "from");

  // A change of letter case only is a rename onto itself; folders are renamed too.
  EXPECT_EQ(fs_->Rename(P("To.txt"), P("TO.TXT")), std::error_code());
  EXPECT_EQ(Read(P("to.txt")), "to");
  // The listing takes a folder's new case-only spelling "BACKUP"; Moved.TXT moves with its folder
  // and is found as "Moved.txt".
  EXPECT_EQ(fs_->Rename(P("Backup"), P("BACKUP")), std::error_code());
  EXPECT_EQ(fs_->Subdirectories(root_), std::vector<std::string>{"BACKUP"});
  EXPECT_EQ(fs_->Rename(P("backup"), P("Saved")), std::error_code());
  EXPECT_EQ(Read(P("Saved\\Moved.txt")), "from");

  // A missing source and a missing target folder both report no_such_file_or_directory.
  EXPECT_EQ(fs_->Rename(P("missing"), P("x")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_->Rename(P("to.txt"), P("no folder\\x")), std::errc::no_such_file_or_directory);
}

TEST_P(FileSystemConformance, CopyReplacesAndKeepsTimeAndAttributes) {
  Write(P("source.txt"), "new contents");
  Write(P("Target.txt"), "old, longer contents");
  std::error_code error;
  // The date goes on through a temporary handle closed within the statement, then read-only is
  // set; the copy must carry both.
  ASSERT_TRUE(fs_->OpenFile(P("source.txt"), error)->SetDosDateTime(kDate));
  ASSERT_FALSE(fs_->SetAttributes(P("source.txt"), kAttrReadOnly));

  // The target's old contents are longer than the new, so a copy written over them without cutting
  // would leave the tail of "old, longer contents" behind.
  EXPECT_EQ(fs_->Copy(P("Source.TXT"), P("target.TXT")), std::error_code());
  EXPECT_EQ(Read(P("Target.txt")), "new contents");
  EXPECT_EQ(fs_->GetAttributes(P("target.txt")).value_or(0) & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(maker_->LastWriteTime(P("target.txt")), DosDateTimeToTime(kDate));

  // The copy is read-only now, so it cannot be replaced again.
  EXPECT_EQ(fs_->Copy(P("source.txt"), P("target.txt")), std::errc::permission_denied);
  // Nor may a file be copied onto itself, which would empty it.
  ASSERT_FALSE(fs_->SetAttributes(P("source.txt"), 0));
  // The same file under another case is refused as busy and keeps its contents.
  EXPECT_EQ(fs_->Copy(P("source.txt"), P("SOURCE.txt")), std::errc::device_or_resource_busy);
  EXPECT_EQ(Read(P("source.txt")), "new contents");

  ASSERT_FALSE(fs_->CreateDir(P("dir")));
  // A folder on either side reports is_a_directory; a missing source makes nothing at x.
  EXPECT_EQ(fs_->Copy(P("source.txt"), P("dir")), std::errc::is_a_directory);
  EXPECT_EQ(fs_->Copy(P("dir"), P("x")), std::errc::is_a_directory);
  EXPECT_EQ(fs_->Copy(P("missing"), P("x")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_->GetAttributes(P("x")), std::nullopt);
}

TEST_P(FileSystemConformance, DeleteRemovesFilesOnly) {
  Write(P("gone.txt"), "");
  ASSERT_FALSE(fs_->CreateDir(P("dir")));
  // Found as "GONE.txt"; a second removal reports the name missing, and a folder is refused and
  // stays.
  EXPECT_EQ(fs_->RemoveFile(P("GONE.txt")), std::error_code());
  EXPECT_EQ(fs_->GetAttributes(P("gone.txt")), std::nullopt);
  EXPECT_EQ(fs_->RemoveFile(P("gone.txt")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_->RemoveFile(P("dir")), std::errc::is_a_directory);
  EXPECT_TRUE(IsFolder(*fs_, P("dir")));
}

// A file that CreateWritableFile holds shares nothing, not even its removal, on every host;
// a file open only for reading may go.
TEST_P(FileSystemConformance, AFileHeldForWritingCannotBeRemoved) {
  Write(P("held.txt"), "kept");
  std::error_code error;
  {
    // "kept" is emptied and "new" written; while this handle is open removal is refused as busy.
    auto held = fs_->CreateWritableFile(P("held.txt"), error);
    ASSERT_TRUE(held) << error.message();
    ASSERT_EQ(held->Write("new", 3), 3);
    EXPECT_EQ(fs_->RemoveFile(P("HELD.txt")), std::errc::device_or_resource_busy);
    EXPECT_TRUE(IsFile(*fs_, P("held.txt")));
  }
  EXPECT_EQ(Read(P("held.txt")), "new");
  {
    // A reader does not stop removal: RemoveFile succeeds while it is open, and the name is gone
    // once it closes.
    auto reading = fs_->OpenFileForReading(P("held.txt"), error);
    ASSERT_TRUE(reading) << error.message();
    EXPECT_EQ(fs_->RemoveFile(P("held.txt")), std::error_code());
  }
  EXPECT_EQ(fs_->GetAttributes(P("held.txt")), std::nullopt);
}

// A new file is made only where nothing has the name: a file, a folder or a link there (even one
// that leads nowhere) is refused, and what it leads to is neither made nor changed.
TEST_P(FileSystemConformance, CreateNewFileTakesOnlyAFreeName) {
  std::error_code error;
  {
    // Written and closed at the end of the block, so Read can open it after.
    auto made = fs_->CreateNewFile(P("new.txt"), error);
    ASSERT_TRUE(made) << error.message();
    ASSERT_EQ(made->Write("new", 3), 3);
    // Held without sharing, as CreateWritableFile holds a file.
    EXPECT_EQ(fs_->RemoveFile(P("new.txt")), std::errc::device_or_resource_busy);
  }
  EXPECT_EQ(Read(P("new.txt")), "new");
  ASSERT_FALSE(fs_->CreateDir(P("folder")));
  // A file under another case and a folder both take the name.
  for (const char* taken : {"NEW.TXT", "folder"}) {
    EXPECT_FALSE(fs_->CreateNewFile(P(taken), error)) << taken;
    EXPECT_EQ(error, std::errc::file_exists) << taken;
  }
  EXPECT_EQ(Read(P("new.txt")), "new");
  // Both links are refused, the dangling one too, and missing.txt is still not made.
  if (!maker_->MakeLink(P("to file"), P("new.txt"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  ASSERT_TRUE(maker_->MakeLink(P("to nothing"), P("missing.txt")));
  for (const char* link : {"to file", "to nothing"}) {
    EXPECT_FALSE(fs_->CreateNewFile(P(link), error)) << link;
    EXPECT_EQ(error, std::errc::file_exists) << link;
  }
  EXPECT_EQ(Read(P("new.txt")), "new");
  EXPECT_FALSE(fs_->GetAttributes(P("missing.txt")));
}

// A file whose name comes from outside (a log) is made, or emptied when it is a plain file of
// its own; whatever else has the name is refused and left as it was.
TEST_P(FileSystemConformance, CreateOrEmptyPlainFileEmptiesOnlyAPlainFileOfItsOwn) {
  std::error_code error;
  {
    auto made = fs_->CreateOrEmptyPlainFile(P("new.log"), error);
    ASSERT_TRUE(made) << error.message();
    ASSERT_EQ(made->Write("first", 5), 5);
    // Held without sharing, as CreateWritableFile holds a file.
    EXPECT_EQ(fs_->RemoveFile(P("new.log")), std::errc::device_or_resource_busy);
  }
  EXPECT_EQ(Read(P("new.log")), "first");
  // A second call under another case opens the same plain file and empties it.
  EXPECT_TRUE(fs_->CreateOrEmptyPlainFile(P("NEW.LOG"), error)) << error.message();
  EXPECT_EQ(Read(P("new.log")), "");

  Write(P("locked.log"), "keep");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.log"), kAttrReadOnly));
  ASSERT_FALSE(fs_->CreateDir(P("folder")));
  const struct {
    const char* name;
    std::errc expected;
  } refused[] = {
      {"locked.log", std::errc::permission_denied},
      {"folder", std::errc::is_a_directory},
      {"no folder\\new.log", std::errc::no_such_file_or_directory},
  };
  // Each refusal has its own code; error is cleared first. locked.log keeps "keep" and is made
  // writable again afterwards.
  for (const auto& c : refused) {
    error.clear();
    EXPECT_FALSE(fs_->CreateOrEmptyPlainFile(P(c.name), error)) << c.name;
    EXPECT_EQ(error, c.expected) << c.name << ": " << error.message();
  }
  EXPECT_EQ(Read(P("locked.log")), "keep");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.log"), 0));
}

TEST_P(FileSystemConformance, CreateOrEmptyPlainFileNeverFollowsALink) {
  Write(P("outside.txt"), "someone else's");
  if (!maker_->MakeLink(P("to file.log"), P("outside.txt"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  ASSERT_TRUE(maker_->MakeLink(P("to nothing.log"), P("missing.txt")));
  // A link is refused with too_many_symbolic_link_levels rather than followed, whether it leads to
  // a file or nowhere, and stays a link; outside.txt keeps its text and missing.txt is not made.
  for (const char* link : {"to file.log", "to nothing.log"}) {
    std::error_code error;
    EXPECT_FALSE(fs_->CreateOrEmptyPlainFile(P(link), error)) << link;
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels) << link << ": " << error.message();
    EXPECT_EQ(fs_->GetAttributes(P(link)), kAttrLink) << link;
  }
  EXPECT_EQ(Read(P("outside.txt")), "someone else's");
  EXPECT_FALSE(fs_->GetAttributes(P("missing.txt")));
}

// Emptying one name of a file that has two would empty the other too.
TEST_P(FileSystemConformance, CreateOrEmptyPlainFileRefusesAFileWithASecondName) {
  Write(P("outside.txt"), "someone else's");
  if (!maker_->MakeHardLink(P("second name.log"), P("outside.txt"))) {
    GTEST_SKIP() << "hard links cannot be made beside this file system";
  }
  // Once outside.txt has a second name, both names are refused with too_many_links, the first one
  // too, and neither is emptied.
  for (const char* name : {"second name.log", "outside.txt"}) {
    std::error_code error;
    EXPECT_FALSE(fs_->CreateOrEmptyPlainFile(P(name), error)) << name;
    EXPECT_EQ(error, std::errc::too_many_links) << name << ": " << error.message();
  }
  EXPECT_EQ(Read(P("outside.txt")), "someone else's");
  EXPECT_EQ(Read(P("second name.log")), "someone else's");
}

// A link is told apart from what it leads to, listed where Windows lists it, and removed as
// itself: what it leads to stays whole.
TEST_P(FileSystemConformance, LinksAreToldApartAndRemovedAsLinks) {
  ASSERT_FALSE(fs_->CreateDir(P("target")));
  Write(P("target\\inside.txt"), "behind");
  Write(P("file.txt"), "plain");
  if (!maker_->MakeLink(P("to folder"), P("target"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  ASSERT_TRUE(maker_->MakeLink(P("to file"), P("file.txt")));
  ASSERT_TRUE(maker_->MakeLink(P("to nothing"), P("missing")));

  // A link to a folder carries the link and directory bits, a link to a file or to nothing the
  // link bit alone, the folder itself the directory bit alone. The folder link is listed with the
  // subdirectories, the other two with the file names, all sorted ignoring case.
  EXPECT_EQ(fs_->GetAttributes(P("to folder")), kAttrLink | kAttrDirectory);
  EXPECT_EQ(fs_->GetAttributes(P("TO FILE")), kAttrLink);
  EXPECT_EQ(fs_->GetAttributes(P("to nothing")), kAttrLink);
  EXPECT_EQ(fs_->GetAttributes(P("target")), kAttrDirectory);
  EXPECT_EQ(fs_->Subdirectories(root_), (std::vector<std::string>{"target", "to folder"}));
  EXPECT_EQ(fs_->FileNames(root_), (std::vector<std::string>{"file.txt", "to file", "to nothing"}));

  // Where each leads, as the system names it; a plain file or folder leads nowhere.
  for (const auto& [link, target] :
       {std::pair{"to folder", "target"}, {"to file", "file.txt"}, {"to nothing", "missing"}}) {
    // A full path, compared ignoring ASCII case; a dangling link still names where it leads.
    const std::optional<std::string> led = fs_->LinkTarget(P(link));
    ASSERT_TRUE(led.has_value()) << link;
    EXPECT_TRUE(EqualsIgnoreCaseAscii(*led, P(target))) << link << " leads to " << *led;
  }
  EXPECT_FALSE(fs_->LinkTarget(P("file.txt")));
  EXPECT_FALSE(fs_->LinkTarget(P("target")));

  // RemoveLink refuses a plain file or folder with invalid_argument and a missing name with
  // no_such_file_or_directory; removing each link leaves what it led to whole.
  EXPECT_EQ(fs_->RemoveLink(P("file.txt")), std::errc::invalid_argument);
  EXPECT_EQ(fs_->RemoveLink(P("target")), std::errc::invalid_argument);
  EXPECT_EQ(fs_->RemoveLink(P("absent")), std::errc::no_such_file_or_directory);
  for (const char* link : {"to folder", "to file", "to nothing"}) {
    EXPECT_EQ(fs_->RemoveLink(P(link)), std::error_code()) << link;
    EXPECT_EQ(fs_->GetAttributes(P(link)), std::nullopt) << link;
  }
  EXPECT_EQ(Read(P("target\\inside.txt")), "behind");
  EXPECT_EQ(Read(P("file.txt")), "plain");
}

TEST_P(FileSystemConformance, ReadOnlyFilesResistWritingAndDeleting) {
  Write(P("locked.txt"), "keep");
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), kAttrReadOnly));
  std::error_code error;
  // Read-only refuses both opens for writing and removal with permission_denied, while reading
  // still works.
  EXPECT_FALSE(fs_->CreateWritableFile(P("locked.txt"), error));
  EXPECT_EQ(error, std::errc::permission_denied);
  EXPECT_FALSE(fs_->OpenFile(P("locked.txt"), error));
  EXPECT_EQ(error, std::errc::permission_denied);
  EXPECT_EQ(fs_->RemoveFile(P("locked.txt")), std::errc::permission_denied);
  EXPECT_TRUE(fs_->OpenFileForReading(P("locked.txt"), error));
  EXPECT_EQ(Read(P("locked.txt")), "keep");
  // Cleared, the file is an ordinary one again.
  ASSERT_FALSE(fs_->SetAttributes(P("locked.txt"), 0));
  EXPECT_EQ(fs_->RemoveFile(P("locked.txt")), std::error_code());
}

TEST_P(FileSystemConformance, AttributesRoundTrip) {
  // The hidden, system and archive bits this host keeps; read-only and the directory bit are
  // checked on every host.
  const std::uint32_t stored = maker_->KeptAttributes();
  Write(P("file.txt"), "x");
  ASSERT_FALSE(fs_->CreateDir(P("Folder")));
  // With the bits the host may add masked out, a folder reports the directory bit alone.
  EXPECT_EQ(fs_->GetAttributes(P("folder")).value_or(0) & ~stored, kAttrDirectory);
  EXPECT_EQ(fs_->GetAttributes(P("nothing")), std::nullopt);

  for (const std::uint32_t attributes : {kAttrArchive, kAttrReadOnly | kAttrHidden | kAttrArchive,
                                         kAttrReadOnly | kAttrSystem, kAttrHidden, 0u}) {
    // kAttrDirectory goes into every set, and the comparison keeps it while the expected value
    // never has it, so a file must ignore it. Bits not kept drop out of both sides: with only
    // archive kept, read-only|hidden|archive must read back read-only|archive. The list ends with
    // 0, leaving the file with none.
    ASSERT_FALSE(fs_->SetAttributes(P("FILE.TXT"), attributes | kAttrDirectory));
    EXPECT_EQ(fs_->GetAttributes(P("file.txt")).value_or(0xFF) &
                  (stored | kAttrReadOnly | kAttrDirectory),
              attributes & (stored | kAttrReadOnly))
        << std::hex << attributes;
  }
  // Tried only where the host keeps hidden; the folder then reports hidden and the directory bit.
  if (stored & kAttrHidden) {
    EXPECT_EQ(fs_->SetAttributes(P("Folder"), kAttrHidden), std::error_code());
    EXPECT_EQ(fs_->GetAttributes(P("Folder")), kAttrHidden | kAttrDirectory);
  }
  EXPECT_EQ(fs_->SetAttributes(P("nothing"), kAttrArchive), std::errc::no_such_file_or_directory);
}

TEST_P(FileSystemConformance, SubdirectoriesAreSortedWithoutRegardToCase) {
  for (const char* name : {"top", "top\\beta", "top\\Alpha", "top\\alpha2", "top\\Gamma"}) {
    ASSERT_FALSE(fs_->CreateDir(P(name))) << name;
  }
  Write(P("top\\a file"), "");
  // Ignoring case, "Alpha" comes before "alpha2" and "Gamma" after "beta"; the file is left out, a
  // trailing separator changes nothing, and a missing folder or a file lists nothing.
  EXPECT_EQ(fs_->Subdirectories(P("TOP")),
            (std::vector<std::string>{"Alpha", "alpha2", "beta", "Gamma"}));
  EXPECT_EQ(fs_->Subdirectories(P("top\\")), fs_->Subdirectories(P("top")));
  EXPECT_TRUE(fs_->Subdirectories(P("missing")).empty());
  EXPECT_TRUE(fs_->Subdirectories(P("top\\a file")).empty());
}

TEST_P(FileSystemConformance, FileNamesListEverythingButFolders) {
  ASSERT_FALSE(fs_->CreateDir(P("top")));
  ASSERT_FALSE(fs_->CreateDir(P("top\\Folder")));
  for (const char* name : {"top\\b.txt", "top\\A.TXT", "top\\c", "top\\Folder\\deeper.txt"}) {
    Write(P(name), "x");
  }
  // Files sorted ignoring case, without the folder and without what lies inside it; a missing
  // folder or a file lists nothing.
  EXPECT_EQ(fs_->FileNames(P("Top")), (std::vector<std::string>{"A.TXT", "b.txt", "c"}));
  EXPECT_TRUE(fs_->FileNames(P("missing")).empty());
  EXPECT_TRUE(fs_->FileNames(P("top\\c")).empty());
}

TEST_P(FileSystemConformance, RemoveDirTakesOnlyAnEmptyFolder) {
  ASSERT_FALSE(fs_->CreateDir(P("full")));
  ASSERT_FALSE(fs_->CreateDir(P("full\\empty")));
  Write(P("full\\file.txt"), "x");
  // Refused as not empty, as not a folder and as missing; "FULL\\Empty" is found and removed, and
  // full goes once its file is gone.
  EXPECT_EQ(fs_->RemoveDir(P("full")), std::errc::directory_not_empty);
  EXPECT_EQ(fs_->RemoveDir(P("full\\file.txt")), std::errc::not_a_directory);
  EXPECT_EQ(fs_->RemoveDir(P("full\\missing")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_->RemoveDir(P("FULL\\Empty")), std::error_code());
  EXPECT_EQ(fs_->Subdirectories(P("full")), std::vector<std::string>{});
  ASSERT_FALSE(fs_->RemoveFile(P("full\\file.txt")));
  EXPECT_EQ(fs_->RemoveDir(P("full")), std::error_code());
  EXPECT_FALSE(fs_->GetAttributes(P("full")).has_value());
}

TEST_P(FileSystemConformance, CurrentFolderAndFullPaths) {
  for (const char* name : {"work", "work\\deep"}) ASSERT_FALSE(fs_->CreateDir(P(name)));
  ASSERT_FALSE(fs_->ChangeDirectory(P("work\\deep")));
  EXPECT_EQ(fs_->CurrentDirectory(), P("work\\deep"));

  // The first two characters of root_, its drive letter and colon.
  const std::string drive = root_.substr(0, 2);
  // From work\deep, "..\\file" is work\file; ".", ".." and a trailing separator are folded in the
  // text.
  EXPECT_EQ(fs_->FullPath("..\\file"), P("work\\file"));
  EXPECT_EQ(fs_->FullPath(".\\a\\.\\b\\..\\c"), P("work\\deep\\a\\c"));
  EXPECT_EQ(fs_->FullPath("sub\\"), P("work\\deep\\sub"));
  // ".." never leaves the drive, and a leading "\" is the current drive's root.
  std::string up;
  // Forty ".." parts stop at the drive's root instead of failing.
  for (int i = 0; i < 40; ++i) up += "..\\";
  EXPECT_EQ(fs_->FullPath(up), drive + "\\");
  EXPECT_EQ(fs_->FullPath("\\..\\x"), drive + "\\x");
  // A lower-case drive letter comes back as root_ spells it, with its ".." folded; the conversion
  // assumes root_ begins with an upper-case letter.
  EXPECT_EQ(fs_->FullPath(std::string(1, static_cast<char>(drive[0] - 'A' + 'a')) + ":\\a\\..\\b"),
            drive + "\\b");
  EXPECT_EQ(fs_->FullPath(""), "");

  // A failed change leaves the current folder where it was; a relative ".." is then taken from it.
  EXPECT_EQ(fs_->ChangeDirectory(P("missing")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_->CurrentDirectory(), P("work\\deep"));
  ASSERT_FALSE(fs_->ChangeDirectory(".."));
  EXPECT_EQ(fs_->CurrentDirectory(), P("work"));
}

TEST_P(FileSystemConformance, DrivesListTheRootsDrive) {
  // Letters come back lower-case and sorted, the root's drive among them.
  const std::vector<char> drives = fs_->Drives();
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  const char small = static_cast<char>(root_[0] - 'A' + 'a');
  EXPECT_NE(std::find(drives.begin(), drives.end(), small), drives.end());
  for (const char letter : drives) EXPECT_TRUE(letter >= 'a' && letter <= 'z') << letter;
}

TEST_P(FileSystemConformance, FreeSpaceOfTheRootsDrive) {
  // Drives count from 1 for A, so a root on C asks for drive 3; 27 and -1 lie outside A to Z and
  // give -1.
  const int drive = root_[0] - 'A' + 1;
  EXPECT_GT(fs_->FreeBytes(drive), 0);
  EXPECT_EQ(fs_->FreeBytes(27), -1);
  EXPECT_EQ(fs_->FreeBytes(-1), -1);
  // Drive 0 is the current drive, so the current folder moves to the root's drive first.
  ASSERT_FALSE(fs_->ChangeDirectory(root_));
  EXPECT_GT(fs_->FreeBytes(0), 0);
}

TEST_P(FileSystemConformance, HostPathsRoundTrip) {
  ASSERT_FALSE(fs_->CreateDir(P("Folder")));
  // Without a host both directions give an empty string; with one, the host path leads back to the
  // same spelling of the Windows path.
  const std::string host = fs_->HostPath(P("Folder"));
  if (!maker_->HasHost()) {
    EXPECT_EQ(host, "");
    EXPECT_EQ(fs_->FromHostPath("/"), "");
    return;
  }
  ASSERT_FALSE(host.empty());
  EXPECT_EQ(fs_->FromHostPath(host), P("Folder"));
}

// Names in UTF-8, outside ASCII and outside the 8-bit code page, survive every operation.
TEST_P(FileSystemConformance, NonEnglishNames) {
  const std::string folder =
      P("Programme \xC3\x9C"
        "ber");                                                        // "Über"
  const std::string file = folder + "\\\xE6\x97\xA5\xE6\x9C\xAC.txt";  // Japanese
  // Every step uses the same UTF-8 bytes, and the listing and CurrentDirectory must give them back
  // unchanged.
  ASSERT_EQ(fs_->CreateDir(folder), std::error_code());
  Write(file, "text");
  EXPECT_EQ(Read(file), "text");
  EXPECT_EQ(fs_->Subdirectories(root_), std::vector<std::string>{"Programme \xC3\x9C"
                                                                 "ber"});
  // Copy and rename between non-ASCII names keep the contents.
  EXPECT_EQ(fs_->Copy(file, folder + "\\caf\xC3\xA9.txt"), std::error_code());
  EXPECT_EQ(fs_->Rename(folder + "\\caf\xC3\xA9.txt", folder + "\\na\xC3\xAFve.txt"),
            std::error_code());
  EXPECT_EQ(Read(folder + "\\na\xC3\xAFve.txt"), "text");
  ASSERT_FALSE(fs_->ChangeDirectory(folder));
  EXPECT_EQ(fs_->CurrentDirectory(), folder);
  EXPECT_EQ(fs_->RemoveFile(file), std::error_code());
}

// A destination deep enough to pass the old limit of 260 characters is no failure.
TEST_P(FileSystemConformance, PathsLongerThanTheOldLimit) {
  // Each step adds 33 characters and makes one level, since CreateDir makes only one; from a root
  // of 40 characters, 11 levels bring the path to 403.
  std::string path = root_;
  while (path.size() < 400) {
    path += "\\A folder with a rather long name";
    ASSERT_EQ(fs_->CreateDir(path), std::error_code()) << path.size();
  }
  const std::string file = path + "\\readme.txt";
  Write(file, "deep");
  EXPECT_EQ(Read(file), "deep");
  EXPECT_TRUE(IsFolder(*fs_, path));
  ASSERT_FALSE(fs_->SetAttributes(file, kAttrReadOnly));
  EXPECT_EQ(fs_->GetAttributes(file).value_or(0) & kAttrReadOnly, kAttrReadOnly);
  ASSERT_FALSE(fs_->SetAttributes(file, 0));
  EXPECT_EQ(fs_->Copy(file, path + "\\copy.txt"), std::error_code());
  EXPECT_EQ(fs_->Rename(path + "\\copy.txt", path + "\\moved.txt"), std::error_code());
  EXPECT_EQ(Read(path + "\\moved.txt"), "deep");
  // The parent of the deepest folder lists it alone.
  EXPECT_EQ(fs_->Subdirectories(path + "\\.."),
            std::vector<std::string>{"A folder with a rather long name"});
  // ".\\x\\.." folds away and the path comes back unchanged.
  EXPECT_EQ(fs_->FullPath(path + "\\.\\x\\.."), path);
  EXPECT_EQ(fs_->RemoveFile(path + "\\moved.txt"), std::error_code());
  EXPECT_EQ(fs_->GetAttributes(path + "\\moved.txt"), std::nullopt);
}

// One file under any spelling has one identity, which it keeps through a rename; another file,
// a folder and a name with nothing behind it differ.
TEST_P(FileSystemConformance, IdentityTellsOneFileUnderEverySpelling) {
  ASSERT_FALSE(fs_->CreateDir(P("Folder")));
  Write(P("Folder\\File.txt"), "one");
  Write(P("Folder\\Other.txt"), "two");
  // Other spellings of the file or the folder give the same identity.
  const std::optional<FileIdentity> file = fs_->Identity(P("Folder\\File.txt"));
  const std::optional<FileIdentity> folder = fs_->Identity(P("Folder"));
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(fs_->Identity(P("FOLDER\\file.TXT")), file);
  EXPECT_EQ(fs_->Identity(P("folder")), folder);
  // Another file, the folder and the test's folder each differ.
  EXPECT_NE(fs_->Identity(P("Folder\\Other.txt")), file);
  EXPECT_NE(folder, file);
  EXPECT_NE(fs_->Identity(root_), folder);

  // The identity moves with the file; the old name and a path under a missing folder give nothing.
  ASSERT_FALSE(fs_->Rename(P("Folder\\File.txt"), P("Moved.txt")));
  EXPECT_EQ(fs_->Identity(P("Moved.txt")), file);
  EXPECT_EQ(fs_->Identity(P("Folder\\File.txt")), std::nullopt);
  EXPECT_EQ(fs_->Identity(P("Missing\\File.txt")), std::nullopt);
  // Asked without touching the contents, so a file held without sharing answers too.
  std::error_code error;
  // held stays open to the end of the test, so Identity is asked while the file is held without
  // sharing.
  const auto held = fs_->CreateWritableFile(P("Moved.txt"), error);
  ASSERT_TRUE(held) << error.message();
  EXPECT_EQ(fs_->Identity(P("moved.txt")), file);
}

// A link is a file of its own, whatever it leads to; a link on the way is followed.
TEST_P(FileSystemConformance, ALinkHasAnIdentityOfItsOwn) {
  ASSERT_FALSE(fs_->CreateDir(P("target")));
  Write(P("target\\inside.txt"), "behind");
  if (!maker_->MakeLink(P("to folder"), P("target"))) {
    GTEST_SKIP() << "links cannot be made beside this file system";
  }
  ASSERT_TRUE(maker_->MakeLink(P("to nothing"), P("missing")));
  // The link's own identity differs from the folder it leads to; a dangling link has one too,
  // different again.
  const std::optional<FileIdentity> link = fs_->Identity(P("to folder"));
  ASSERT_TRUE(link.has_value());
  EXPECT_NE(link, fs_->Identity(P("target")));
  const std::optional<FileIdentity> dangling = fs_->Identity(P("to nothing"));
  ASSERT_TRUE(dangling.has_value());
  EXPECT_NE(dangling, link);
  const std::optional<FileIdentity> inside = fs_->Identity(P("target\\inside.txt"));
  ASSERT_TRUE(inside.has_value());
  // A link on the way is followed, but below a held folder, where no call follows one.
  if (maker_->RootHeld()) {
    EXPECT_EQ(fs_->Identity(P("to folder\\inside.txt")), std::nullopt);
  } else {
    EXPECT_EQ(fs_->Identity(P("to folder\\inside.txt")), inside);
  }
}

}  // namespace
}  // namespace brontel::platform::testing
