# Everything is built for i386 so that pointers, handles and record words are 32 bits,
# as on the 32-bit Windows the plug-ins target.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB64_PATHS OFF)
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB32_PATHS ON)
list(PREPEND CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

add_compile_options(-m32 -Wall -Wextra)
# 64-bit file offsets, sizes and inode numbers in 32-bit code.
add_compile_definitions(_FILE_OFFSET_BITS=64)
add_link_options(-m32)

option(KZV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# GCC's "undefined" group leaves out float-cast-overflow: a Double out of an Integer's
# range converted by a plain cast is caught only with it named. The checked build
# compiles at -O1 with line tables only: its reports keep file and line, and it builds in
# about half the time of -O2 with full debug information.
if(KZV_SANITIZE)
  add_compile_options(-O1 -g1)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
