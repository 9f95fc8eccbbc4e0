// The command line of vorn: a command, its options and its operands.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace brontel::vorn {

enum class Command { kHelp, kCreate, kList, kTest, kExtract };

// Where "vorn create" takes each entry's date from.
enum class DateRule {
  kFileTimes,  // each file's modification time, in local time
  kSet,        // every entry dated `date`, in UTC
  kClamp,      // each file's modification time, no later than `date`, in UTC
};

struct Options {
  Command command = Command::kHelp;
  int method = 2;                             // create: 0 "non", 1 "rle", 2 "lzh"
  std::int32_t key = 0;                       // create, test, extract
  DateRule date_rule = DateRule::kFileTimes;  // create
  std::int64_t date = 0;                      // create: seconds since 1970-01-01 00:00:00 UTC
  std::string archive;                        // host path
  std::vector<std::string> files;             // create: the files; extract: the names to extract
  std::string target;                         // extract: host folder or Windows path
};

// A command line that does not fit the usage; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text shown with a usage error and for "vorn help", ending in a newline.
const char* UsageText();

// Parses the arguments after the program name. Options ("-m X", "-k N", "-t SECONDS",
// "-c SECONDS") may come anywhere before "--"; each command accepts only its own, and "-t" and
// "-c" exclude each other. Raises UsageError.
Options ParseOptions(const std::vector<std::string>& args);

}  // namespace brontel::vorn
