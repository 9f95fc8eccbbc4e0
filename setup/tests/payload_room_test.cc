// The room an installation needs at its peak: every new file written beside the one it replaces.
#include "setup/core/payload_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brontel {
namespace {

SurveyedFile Fresh(const std::string& target, std::int64_t size) {
  SurveyedFile file;
  file.target = target;
  file.new_size = size;
  return file;
}
SurveyedFile Replacing(const std::string& target, std::int64_t size, std::int64_t old_size,
                       bool may_be_kept = false) {
  SurveyedFile file = Fresh(target, size);
  file.old_size = old_size;
  file.replaces = true;
  file.may_be_kept = may_be_kept;
  return file;
}

struct RoomCase {
  const char* what;
  std::vector<SurveyedFile> files;
  bool backups;
  std::int64_t free_bytes;
  std::string refused;  // empty: fits
};

class RoomTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomTest, RefusesOnlyWhatCannotFit) {
  const RoomCase& c = GetParam();
  EXPECT_EQ(FirstFileWithoutRoom(c.files, c.backups, c.free_bytes), c.refused) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomTest,
    ::testing::Values(
        RoomCase{"fresh files add up", {Fresh("a", 60), Fresh("b", 40)}, false, 100, ""},
        RoomCase{"one byte short", {Fresh("a", 60), Fresh("b", 41)}, false, 100, "b"},
        // The new file stands beside the old one, which stays until every new file is whole.
        RoomCase{"a replacement needs its new size", {Replacing("a", 60, 60)}, false, 60, ""},
        RoomCase{"... and not one byte more", {Replacing("a", 61, 60)}, false, 60, "a"},
        RoomCase{"a replaced file frees nothing for the next one",
                 {Replacing("a", 10, 90), Fresh("b", 90)},
                 false,
                 99,
                 "b"},
        // A site database the user may keep: refused only when keeping it does not fit either.
        RoomCase{"keeping needs less", {Replacing("s", 80, 10, true)}, false, 50, ""},
        RoomCase{"keeping does not help a later file",
                 {Replacing("s", 80, 10, true), Fresh("b", 60)},
                 false,
                 50,
                 "s"},
        // Backups are the old files themselves, moved; a kept file's backup is a copy.
        RoomCase{"a backup costs nothing", {Replacing("a", 50, 50)}, true, 50, ""},
        RoomCase{"a kept file's backup is a copy", {Replacing("s", 80, 60, true)}, true, 59, "s"},
        RoomCase{"a drive that cannot be queried", {Fresh("a", 0)}, false, -1, "a"},
        RoomCase{"nothing to install", {}, false, -1, ""}),
    [](const ::testing::TestParamInfo<RoomCase>& param) {
      return "Case" + std::to_string(param.index);
    });

}  // namespace
}  // namespace brontel
