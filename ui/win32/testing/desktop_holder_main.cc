// Holds the window system's desktop open under Wine for as long as it runs. Wine ends its
// desktop process a second after the last program using the desktop has ended, and the next
// window program starts a new one: under ctest every window test would pay for that start and
// then wait, its output pipe inherited, for the old desktop process to go. The test host
// (wine-run --start) starts this once per run; ending the wineserver ends it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::GetDesktopWindow();  // attaches the process to the desktop
  ::Sleep(INFINITE);
  return 0;
}
