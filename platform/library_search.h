// Where the system looks for a library that a program, or a library it uses, loads by name.
#pragma once

namespace brontel::platform {

// Limits the search for libraries loaded by name to the system folder, so that a library
// planted beside the program (a downloads folder, say) is never loaded: a program that runs with
// administrator rights would run its code with them. Each program calls it first in main,
// before anything that may load a library (COM, the shell's link object, the common controls,
// the toolkit). Nothing to do on POSIX, whose loader never looks in the program's folder.
// Does not raise.
void RestrictLibrarySearch();

}  // namespace brontel::platform
