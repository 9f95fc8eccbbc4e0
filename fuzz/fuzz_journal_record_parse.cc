// Invariant: the readers of the journal and of the record of installations turn any byte string
// either into nothing (not such a file) or into a value whose text form reads back as the same
// value: formatting what was read and reading it again gives that text once more. They never
// crash, never read outside the text and never hang. Both files lie in a folder that others may
// write to, so every byte of them is a stranger's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "setup/core/install_record.h"
#include "setup/core/journal.h"

namespace {

// Stops the run at a broken invariant, saying which.
#define Require(condition)                                                             \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "invariant broken at line %d: %s\n", __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so any read past the end lands outside the allocation.
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<brontel::Journal> journal = brontel::ParseJournal(text)) {
    const std::string formatted = brontel::FormatJournal(*journal);
    const std::optional<brontel::Journal> again = brontel::ParseJournal(formatted);
    Require(again.has_value());
    Require(brontel::FormatJournal(*again) == formatted);
  }
  if (const std::optional<brontel::InstallRecord> record = brontel::ParseInstallRecord(text)) {
    const std::string formatted = brontel::FormatInstallRecord(*record);
    const std::optional<brontel::InstallRecord> again = brontel::ParseInstallRecord(formatted);
    Require(again.has_value());
    Require(brontel::FormatInstallRecord(*again) == formatted);
  }
  return 0;
}
