// Started by the library search test: library_search_probe [restricted]. With "restricted" it
// first does what every program of ours does first (RestrictLibrarySearch); then it asks for
// the probe library, which lies beside it, by its bare name. Exit code 0: the probe was not
// loaded; 1: it was; 2: a wrong command line.
#include <windows.h>

#include <cstring>

#include "platform/library_search.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "restricted") != 0)) return 2;
  if (argc == 2) brontel::platform::RestrictLibrarySearch();
  // By bare name on purpose: this is the search a planted library would exploit, and what the
  // test checks is that the limit keeps it to the system folder.
  return ::LoadLibraryW(BRONTEL_PROBE_LIBRARY) != nullptr ? 1 : 0;
}
