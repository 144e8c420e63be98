# Toolchain file of the Windows build: the mingw-w64 i686 cross compiler and its own
# Windows headers and import libraries. The posix flavour is used throughout, since
# GoogleTest needs std::mutex; programs and DLLs link its runtime statically.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KZV_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KZV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KZV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KZV_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${KZV_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${KZV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
