# Checks the symbols a shared library exports (nm -D --defined-only, demangled): none may
# match FORBIDDEN, a regular expression, and with ONLY given, they must be exactly the
# names it lists.
#   cmake -DNM=nm -DLIBRARY=lib.so [-DFORBIDDEN=regex] [-DONLY=name;name...] -P exports_check.cmake
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${LIBRARY}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(exports)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(wrong)
if(DEFINED FORBIDDEN)
  foreach(name IN LISTS exports)
    if(name MATCHES "${FORBIDDEN}")
      list(APPEND wrong "${name}")
    endif()
  endforeach()
endif()
if(DEFINED ONLY)
  foreach(name IN LISTS exports)
    if(NOT name IN_LIST ONLY)
      list(APPEND wrong "${name}")
    endif()
  endforeach()
  foreach(name IN LISTS ONLY)
    if(NOT name IN_LIST exports)
      message(FATAL_ERROR "${LIBRARY} does not export ${name}")
    endif()
  endforeach()
endif()

list(LENGTH exports count)
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "${LIBRARY} exports what it must not:\n  ${text}")
endif()
message(STATUS "${LIBRARY}: ${count} exports, none of them forbidden")
