# Cross build for i686 Windows with Debian's mingw-w64 compilers (posix-threads variant, which
# has std::mutex and std::thread). Every executable links statically: nothing beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(BRONTEL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
