# Checks a plug-in's DLL with the cross toolchain's objdump: an i686 PE whose one
# export is REALPluginMain and whose imports are all Windows system libraries. Another
# library's one entry is named by `entry` (theQuickTimeDispatcher for QuickTime.qts).
#
#   cmake -Dobjdump=i686-w64-mingw32-objdump -Ddll=NAME.dll [-Dentry=NAME] -P dll_check.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED entry)
  set(entry REALPluginMain)
endif()

# Windows' own libraries, as a plug-in may import them; msvcrt is the C library every
# Windows has in its system folder.
set(system_libraries ADVAPI32 COMCTL32 GDI32 KERNEL32 MSVCRT SHELL32 SHFOLDER USER32 VERSION WINMM WSOCK32)

execute_process(COMMAND ${objdump} -p ${dll} OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "${objdump} -p ${dll} failed (${exit_code}):\n${errors}")
endif()

set(failures "")
if(NOT dump MATCHES "file format pei-i386")
  string(APPEND failures "not an i686 PE file\n")
endif()

# Exports: how many the address table holds, and the names in the name table.
string(REGEX MATCH "Number in:[\r\n]+[ \t]*Export Address Table[ \t]+([0-9a-fA-F]+)" count "${dump}")
math(EXPR export_count "0x0${CMAKE_MATCH_1}")
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[\r\n]+(([ \t]+\\[[ 0-9]+\\] [^\r\n]+[\r\n]+)*)" names "${dump}")
# The names without their "[   0] " indexes, whose brackets a CMake list would not split.
string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\] ([^\r\n]+)[\r\n]+" "\\1;" exports "${CMAKE_MATCH_1}")
list(POP_BACK exports)
if(NOT export_count EQUAL 1 OR NOT exports STREQUAL "${entry}")
  string(APPEND failures "exports ${export_count} entries (${exports}); only ${entry} may be exported\n")
endif()

# Imports: every DLL named in the import tables.
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
foreach(import IN LISTS imports)
  string(TOUPPER "${import}" library)
  string(REGEX REPLACE "\\.DLL$" "" library "${library}")
  if(NOT library IN_LIST system_libraries)
    string(APPEND failures "imports ${import}, which is not a Windows system library\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${dll}:\n${failures}")
endif()
list(JOIN imports ", " imported)
message(STATUS "${dll}: exports ${entry}, imports ${imported}")
