/*
 * Checks how ParseOptions turns a command line into Options: the command word, then options and
 * operands in any order, with defaults for what is left out and a UsageError for anything that
 * does not fit. Each command accepts only its own options, and the operands fill the archive, the
 * target and the file list in that order.
 */
#include "tools/vorn/options.h"

#include <gtest/gtest.h>

namespace brontel::vorn {
namespace {

using Args = std::vector<std::string>;

TEST(OptionsTest, ParsesEachCommandWithItsOptionsAnywhereBeforeTheOperands) {
  // The method name is matched without regard to case ("rle" here, "NON" below) and becomes a
  // number: 0 for NON, 1 for RLE, 2 for LZH.
  Options o = ParseOptions({"create", "-m", "rle", "-k", "42", "out.vorn", "a", "b/c"});
  EXPECT_EQ(o.command, Command::kCreate);
  EXPECT_EQ(o.method, 1);
  EXPECT_EQ(o.key, 42);
  EXPECT_EQ(o.archive, "out.vorn");
  EXPECT_EQ(o.files, (Args{"a", "b/c"}));

  o = ParseOptions({"create", "out.vorn", "-m", "NON", "a"});
  EXPECT_EQ(o.method, 0);
  EXPECT_EQ(o.files, Args{"a"});

  o = ParseOptions({"create", "out.vorn", "a"});
  EXPECT_EQ(o.method, 2);  // LZH unless told otherwise
  EXPECT_EQ(o.key, 0);

  o = ParseOptions({"list", "x.vorn"});
  EXPECT_EQ(o.command, Command::kList);
  EXPECT_EQ(o.archive, "x.vorn");

  o = ParseOptions({"test", "-k", "-7", "x.vorn"});
  EXPECT_EQ(o.command, Command::kTest);
  EXPECT_EQ(o.key, -7);

  o = ParseOptions({"extract", "x.vorn", "C:\\out", "readme.txt", "SITES.INI"});
  EXPECT_EQ(o.command, Command::kExtract);
  EXPECT_EQ(o.target, "C:\\out");
  EXPECT_EQ(o.files, (Args{"readme.txt", "SITES.INI"}));

  // After "--" every argument is an operand, even one that looks like an option, so a folder or
  // file name may begin with "-".
  o = ParseOptions({"extract", "x.vorn", "--", "-odd-folder", "-k"});
  EXPECT_EQ(o.target, "-odd-folder");
  EXPECT_EQ(o.files, Args{"-k"});

  o = ParseOptions({"create", "out.vorn", "a"});
  EXPECT_EQ(o.date_rule, DateRule::kFileTimes);
  o = ParseOptions({"create", "-t", "1700000000", "out.vorn", "a"});
  EXPECT_EQ(o.date_rule, DateRule::kSet);
  EXPECT_EQ(o.date, 1700000000);
  // Options may follow operands, and a negative clamp date is accepted. A repeated -c keeps its
  // last value, and 4354819200 shows that the date is not held in 32 bits.
  o = ParseOptions({"create", "out.vorn", "-c", "-5", "a", "-c", "4354819200"});
  EXPECT_EQ(o.date_rule, DateRule::kClamp);
  EXPECT_EQ(o.date, 4354819200);  // the last one given; beyond 32 bits
  EXPECT_EQ(o.files, Args{"a"});

  EXPECT_EQ(ParseOptions({"help"}).command, Command::kHelp);
  EXPECT_EQ(ParseOptions({"--help"}).command, Command::kHelp);
}

TEST(OptionsTest, RejectsWhatDoesNotFitTheUsage) {
  // Refused lines: no command or an unknown one, missing operands, an option without its value, a
  // key that is not a whole number or is 2^31, a date beyond 64 bits, -t together with -c, and an
  // option given to a command that does not take it (list takes no -k, only create takes -m, -t
  // and -c).
  const Args bad[] = {
      {},
      {"pack", "x"},
      {"create", "x.vorn"},
      {"create", "-m", "zip", "x.vorn", "a"},
      {"create", "-m"},
      {"create", "-k", "12x", "x.vorn", "a"},
      {"create", "-k", "2147483648", "x.vorn", "a"},
      {"create", "-k", "", "x.vorn", "a"},
      {"list"},
      {"list", "a", "b"},
      {"list", "-k", "1", "x.vorn"},
      {"test", "-m", "lzh", "x.vorn"},
      {"test"},
      {"extract", "x.vorn"},
      {"extract", "-x", "x.vorn", "t"},
      {"create", "-t", "1.5", "x.vorn", "a"},
      {"create", "-t", "", "x.vorn", "a"},
      {"create", "-c", "99999999999999999999", "x.vorn", "a"},
      {"create", "-t", "1", "-c", "2", "x.vorn", "a"},
      {"create", "x.vorn", "a", "-t"},
      {"test", "-t", "1", "x.vorn"},
      {"extract", "-c", "1", "x.vorn", "t"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseOptions(args), UsageError) << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace brontel::vorn
