// The terminate handler of the shipped Windows installer. libstdc++'s default one writes the
// type and text of an uncaught exception to the standard error and aborts; a window program
// has no standard error to show it on, and that handler alone pulls its C++ name demangler and
// a whole printf into the file (about 45 KB of a 520 KB installer). Defining the handler here
// keeps the library's from being linked; what remains is its last step. Exceptions never reach
// it in practice: every window procedure and the loop hand them to the application's error box.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
