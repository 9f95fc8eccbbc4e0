/*
 * Turns the argument list after the program name into Options. ParseOptions names the command from
 * the first argument, then walks the rest once. Words not starting with "-", a lone "-", and
 * everything after "--" become operands, while -m, -k, -t and -c each take the next argument as
 * their value, and only for commands that accept them. The operand count is then checked per
 * command and split into archive, target and files. Every failure raises UsageError whose message
 * says what is wrong.
 */
#include "tools/vorn/options.h"

#include <charconv>

#include "base/strings.h"

namespace brontel::vorn {

namespace {

Command CommandNamed(const std::string& name) {
  if (name == "create") return Command::kCreate;
  if (name == "list") return Command::kList;
  if (name == "test") return Command::kTest;
  if (name == "extract") return Command::kExtract;
  // Help can be asked for by name or by -h or --help in the command position.
  if (name == "help" || name == "-h" || name == "--help") return Command::kHelp;
  throw UsageError("unknown command '" + name + "'");
}

int MethodNamed(const std::string& name) {
  // Methods match in any ASCII case, so "LZH" and "Lzh" both give 2.
  const std::string lower = LowerAscii(name);
  if (lower == "non") return 0;
  if (lower == "rle") return 1;
  if (lower == "lzh") return 2;
  throw UsageError("unknown method '" + name + "' (lzh, rle or non)");
}

// The whole of `text` as a decimal number of type T; raises UsageError saying "<name> '<text>' is
// not <kind>".
template <typename T>
T NumberNamed(const std::string& text, const char* name, const char* kind) {
  T number = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus for a signed T but no plus sign or spaces. The at != end
  // test rejects trailing text such as "12x", and a value outside T gives result_out_of_range.
  const auto [at, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || at != end) {
    throw UsageError(name + (" '" + text + "' is not ") + kind);
  }
  return number;
}

}  // namespace

const char* UsageText() {
  return "usage: vorn create [-m lzh|rle|non] [-k KEY] [-t SECONDS | -c SECONDS] ARCHIVE "
         "FILE...\n"
         "       vorn list ARCHIVE\n"
         "       vorn test [-k KEY] ARCHIVE\n"
         "       vorn extract [-k KEY] ARCHIVE TARGET [NAME...]\n"
         "-t dates every entry, -c dates no entry later than, SECONDS after 1970-01-01 UTC;\n"
         "either makes the dates UTC, the same in every time zone.\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  if (args.empty()) throw UsageError("no command");
  options.command = CommandNamed(args[0]);
  // Help needs no operands, so it returns before any other argument is examined.
  if (options.command == Command::kHelp) return options;

  const bool takes_method = options.command == Command::kCreate;
  const bool takes_date = options.command == Command::kCreate;
  // list is the only command without -k, and create alone takes -m, -t and -c.
  const bool takes_key = options.command != Command::kList;
  std::vector<std::string> operands;
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is shorter than two characters and so counts as an operand.
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    const bool is_method = arg == "-m" && takes_method;
    const bool is_key = arg == "-k" && takes_key;
    const bool is_date = (arg == "-t" || arg == "-c") && takes_date;
    // An option the command does not accept is reported as unknown, just like a made-up one.
    if (!is_method && !is_key && !is_date) {
      throw UsageError("unknown option '" + arg + "' for " + args[0]);
    }
    if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
    // The value is always the next argument, even when it begins with "-", so "-k -5" gives key
    // -5.
    const std::string& value = args[++i];
    if (is_method) options.method = MethodNamed(value);
    if (is_key) options.key = NumberNamed<std::int32_t>(value, "key", "a 32-bit signed number");
    if (is_date) {
      const DateRule rule = arg == "-t" ? DateRule::kSet : DateRule::kClamp;
      // Repeating the same date option is allowed and the later value wins; mixing -t and -c is
      // refused.
      if (options.date_rule != DateRule::kFileTimes && options.date_rule != rule) {
        throw UsageError("options -t and -c exclude each other");
      }
      options.date_rule = rule;
      options.date =
          NumberNamed<std::int64_t>(value, "date", "a number of seconds since 1970 (UTC)");
    }
  }

  // The bounds are checked before operands[0] is read below, and every command that reaches that
  // read requires at least one operand.
  const auto need = [&](std::size_t at_least, std::size_t at_most) {
    if (operands.size() < at_least) throw UsageError("too few operands for " + args[0]);
    if (operands.size() > at_most) throw UsageError("too many operands for " + args[0]);
  };
  switch (options.command) {
    case Command::kCreate:
      // create needs the archive and at least one file.
      need(2, SIZE_MAX);
      options.files.assign(operands.begin() + 1, operands.end());
      break;
    case Command::kList:
    case Command::kTest:
      need(1, 1);
      break;
    case Command::kExtract:
      // extract needs the archive and the target; names after them are optional, and none means
      // every entry.
      need(2, SIZE_MAX);
      options.target = operands[1];
      options.files.assign(operands.begin() + 2, operands.end());
      break;
    case Command::kHelp:
      break;
  }
  options.archive = operands[0];
  return options;
}

}  // namespace brontel::vorn
