/*
 * Leaves library search unchanged on POSIX hosts, because RestrictLibrarySearch has an empty body.
 */
#include "platform/library_search.h"

namespace brontel::platform {

void RestrictLibrarySearch() {}

}  // namespace brontel::platform
