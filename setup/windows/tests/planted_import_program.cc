// A program that imports version.dll, which the system looks for beside the program first: the
// import check must refuse it.
#include <windows.h>

int main(int argc, char** argv) {
  DWORD handle = 0;
  return argc > 1 ? static_cast<int>(::GetFileVersionInfoSizeA(argv[1], &handle)) : 0;
}
