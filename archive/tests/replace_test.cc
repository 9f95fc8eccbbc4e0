// How a finished file takes the place of the old one: under a partial name until it is whole
// and verified, then one rename; what stays on disk when any step of that fails; and the check
// of a whole archive that writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive_exceptions.h"
#include "archive/testing/archive_builder.h"
#include "archive/tests/component_fixture.h"
#include "base/exception.h"
#include "base/memory_stream.h"
#include "platform/testing/fault_file_system.h"

namespace brontel {
namespace {

using fixtures::ArchiveBuilder;
using fixtures::Bytes;
using fixtures::ToBytes;
using platform::testing::Change;
using platform::testing::FaultFileSystem;

constexpr std::uint8_t kCustom = 3;

class ReplaceTest : public ComponentFixture {
 protected:
  ReplaceTest() {
    MakeFolder("C:\\Dest");
    faulty_vondral_.SetTargetPath("C:\\Dest");
    faulty_vondral_.MakeDirectories = true;
  }

  void ExpandFaulty(const Bytes& archive, TStringList* list = nullptr) {
    MemoryStream stream(archive.data(), static_cast<std::int64_t>(archive.size()));
    faulty_vondral_.ExpandFilesFromStream(stream, list);
  }

  FaultFileSystem faults_{&FileSystem()};
  TVondral faulty_vondral_{&faults_};
};

TEST_F(ReplaceTest, TheNewFileReplacesTheOldInOneRenameWithItsAttributesAfterwards) {
  WriteFile("C:\\Dest\\a.txt", "old");
  std::vector<Change> changes;
  faults_.OnChange([&](Change change) { changes.push_back(change); });
  TFileHeader header;
  header.Attributes = platform::kAttrReadOnly;
  header.FileDate = ArchiveBuilder::kSomeDate;
  header.OriginalSize = 3;
  header.CompressedSize = 3;
  ExpandFaulty(ArchiveBuilder().Raw(header, "a.txt", ToBytes("new")).Build());
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "new");
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt.~partial"));
  EXPECT_EQ(FileSystem().GetAttributes("C:\\Dest\\a.txt"), platform::kAttrReadOnly);
  // The read-only bit comes last: set before, it would have refused the rename.
  EXPECT_EQ(changes, (std::vector<Change>{Change::kCreateFile, Change::kWrite, Change::kSetTime,
                                          Change::kRenameReplacing, Change::kSetAttributes}));
}

// Whatever step fails, the target holds its old file and no partial file is left.
struct StepFault {
  const char* name;
  Change call;
  std::errc error;
  bool raises;  // with ExceptionOnFileError false: only a write, or a decoding, ends the call
};

class StepFaultTest : public ReplaceTest, public ::testing::WithParamInterface<StepFault> {};

TEST_P(StepFaultTest, TheOldFileStaysAndNothingPartialRemains) {
  const StepFault& fault = GetParam();
  WriteFile("C:\\Dest\\a.txt", "old");
  faults_.FailCall(fault.call, 1, fault.error);
  const Bytes archive = ArchiveBuilder().Stored("a.txt", "brand new").Build();
  if (fault.raises) {
    EXPECT_THROW(ExpandFaulty(archive), Exception);
  } else {
    TStringList list = {"a.txt"};
    ExpandFaulty(archive, &list);
    // Passed over, but for the date: a file without its date is still a file.
    EXPECT_EQ(list.Count(), fault.call == Change::kSetTime ? 1 : 0);
  }
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), fault.call == Change::kSetTime ? "brand new" : "old");
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt.~partial"));

  // With ExceptionOnFileError every one of them ends the call, the old file still in place.
  if (fault.call == Change::kSetTime) return;  // a date that cannot be set is no failure
  faulty_vondral_.ExceptionOnFileError = true;
  faults_.FailCall(fault.call, 1, fault.error);
  EXPECT_THROW(ExpandFaulty(archive), Exception);
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "old");
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt.~partial"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepFaultTest,
    ::testing::Values(StepFault{"create", Change::kCreateFile, std::errc::permission_denied, false},
                      StepFault{"write", Change::kWrite, std::errc::no_space_on_device, true},
                      StepFault{"date", Change::kSetTime, std::errc::io_error, false},
                      StepFault{"rename", Change::kRenameReplacing,
                                std::errc::device_or_resource_busy, false}),
    [](const ::testing::TestParamInfo<StepFault>& param) { return param.param.name; });

TEST_F(ReplaceTest, AFileInUseIsAskedAboutUntilItCanBeReplacedOrTheUserGivesUp) {
  WriteFile("C:\\Dest\\a.txt", "old");
  const Bytes archive = ArchiveBuilder().Stored("a.txt", "new").Build();
  std::vector<std::string> asked;
  int retries = 2;
  faulty_vondral_.OnReplaceError = [&](const std::string& path, std::error_code error) {
    asked.push_back(path);
    EXPECT_EQ(error, std::errc::device_or_resource_busy);
    return retries-- > 0;
  };
  // Busy twice, then free: two questions, both answered with a retry.
  faults_.FailCalls(Change::kRenameReplacing, 2, std::errc::device_or_resource_busy);
  ExpandFaulty(archive);
  EXPECT_EQ(asked, (std::vector<std::string>{"C:\\Dest\\a.txt", "C:\\Dest\\a.txt"}));
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "new");

  // Busy for good and the user gives up: the creation error, the old file kept.
  WriteFile("C:\\Dest\\a.txt", "old");
  asked.clear();
  retries = 1;
  faults_.FailCalls(Change::kRenameReplacing, 100, std::errc::device_or_resource_busy);
  try {
    ExpandFaulty(archive);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file C:\\Dest\\a.txt");
  }
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "old");
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt.~partial"));
}

TEST_F(ReplaceTest, APartialFileLeftByADeadProcessIsEmptiedAndReplaced) {
  WriteFile("C:\\Dest\\a.txt.~partial", "a much longer remainder of an earlier run");
  ExpandFaulty(ArchiveBuilder().Stored("a.txt", "new").Build());
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "new");
  EXPECT_FALSE(FileExists("C:\\Dest\\a.txt.~partial"));
}

// Staging: the new files stay whole under their partial names, the list names those, and the
// files at the targets are never touched.
TEST_F(ReplaceTest, LeavePartialStagesEachFileBesideItsTarget) {
  WriteFile("C:\\Dest\\a.txt", "old");
  faulty_vondral_.LeavePartial = true;
  std::vector<Change> changes;
  faults_.OnChange([&](Change change) { changes.push_back(change); });
  TFileHeader header;
  header.Attributes = platform::kAttrReadOnly;
  header.FileDate = ArchiveBuilder::kSomeDate;
  header.OriginalSize = 3;
  header.CompressedSize = 3;
  TStringList list = {"a.txt", "b.txt"};
  ExpandFaulty(ArchiveBuilder().Raw(header, "a.txt", ToBytes("new")).Stored("b.txt", "b").Build(),
               &list);
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt"), "old");
  EXPECT_EQ(ReadFile("C:\\Dest\\a.txt.~partial"), "new");
  EXPECT_EQ(FileSystem().GetAttributes("C:\\Dest\\a.txt.~partial"), platform::kAttrReadOnly);
  EXPECT_EQ(ReadFile("C:\\Dest\\b.txt.~partial"), "b");
  EXPECT_FALSE(FileExists("C:\\Dest\\b.txt"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(0), "C:\\Dest\\a.txt.~partial");
  EXPECT_EQ(list.Strings(1), "C:\\Dest\\b.txt.~partial");
  EXPECT_EQ(std::count(changes.begin(), changes.end(), Change::kRenameReplacing), 0);
}

}  // namespace
}  // namespace brontel
