# Cross-building the Windows console program with mingw-w64. The posix thread model is named
# explicitly: the plain compiler names give the win32 model, which lacks std::thread and
# std::mutex. Programs run through wine, so ctest and gtest_discover_tests work from Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Static C and C++ runtimes and winpthread: the .exe needs only the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# A release program without its symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
