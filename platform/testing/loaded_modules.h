// What the tests of the resource service ask of the host's loader, independently of that
// service: which loaded image holds an address, and whether a library is loaded.
#pragma once

#include <string>

namespace brontel::platform::testing {

// The file name (without folder) of the loaded image whose memory holds `address`, or "<none>".
std::string ImageHolding(const void* address);
// The file name (without folder) of the running executable.
std::string ExecutableName();
// Whether the library `file_name`, which lies beside the executable, is loaded in this process.
bool LibraryLoaded(const std::string& file_name);
// A library of the host's own that holds none of our resources, loadable by its bare name.
std::string HostLibraryWithoutOurResources();

}  // namespace brontel::platform::testing
