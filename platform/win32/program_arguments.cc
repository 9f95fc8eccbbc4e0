#include "platform/program_arguments.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/win32/wide_string.h"

namespace brontel::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Split by the same rules as main's own, so only the text differs; without the wide line the
  // narrow arguments are all there is.
  if (words == nullptr) {
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(words[i]));
  ::LocalFree(words);
  return arguments;
}

std::optional<std::string> RawCommandLine() { return WideToUtf8(::GetCommandLineW()); }

}  // namespace brontel::platform
