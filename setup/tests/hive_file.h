// A hive kept in a file on the test host, so that the processes of one crash test share their
// registry: each loads it at start and saves it after every change, as the system keeps its own.
#pragma once

#include <string>

#include "platform/memory_registry_view.h"

namespace brontel::testing {

// Writes every value of `hive` to the host file `host_path`, one line each, replacing the file.
// Keys without values are not kept. Returns false when the file cannot be written.
bool SaveHive(const platform::MemoryRegistryView& hive, const std::string& host_path);

// Sets every value the host file `host_path` holds into `hive`; nothing when there is no such
// file. Returns false for a line that SaveHive does not write.
bool LoadHive(const std::string& host_path, platform::MemoryRegistryView& hive);

}  // namespace brontel::testing
