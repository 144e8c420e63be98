# Golden tests of scripts run by `plugin-host run`.
#
#   kzv_add_script_test(NAME SCRIPT EXPECTED_OUTPUT [ARGS...]
#                       [PLUGINS path...]            plug-ins to load (default: all beside plugin-host)
#                       [HOST_OPTIONS option...]     more options for run, e.g. --virtual-clock 16
#                       [WORKING_DIRECTORY dir]      default: the script's folder
#                       [EXIT_CODE n]                default: 0
#                       [STDERR text]                what stderr must say (default: nothing)
#                       [FIXTURES name...])          CTest fixtures the test needs
#
# SCRIPT and EXPECTED_OUTPUT are relative to the calling CMakeLists.txt; an empty
# EXPECTED_OUTPUT means the script prints nothing. The script is named relative to the
# working directory, so messages read "name.rbs:LINE: ...". Paths may hold generator
# expressions ($<TARGET_FILE:...>). A build whose plugin-host runs through a launcher
# (the Windows build: Wine) sets KZV_SCRIPT_LAUNCHER, and the environment and fixtures
# every such test needs in KZV_SCRIPT_TEST_ENVIRONMENT and KZV_SCRIPT_TEST_FIXTURES.
#
# Run as `cmake -DKZV_SCRIPT_TEST=config -P script_test.cmake`, this file is the test itself.

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KZV_SCRIPT_TEST)
  include(${KZV_SCRIPT_TEST})
  execute_process(
    COMMAND ${launcher} ${plugin_host} run ${options} ${script} ${args}
    WORKING_DIRECTORY ${working_directory}
    OUTPUT_VARIABLE stdout
    ERROR_VARIABLE stderr
    RESULT_VARIABLE exit_code)
  set(failures "")
  if(NOT exit_code STREQUAL expected_exit_code)
    string(APPEND failures "exit code ${exit_code}, expected ${expected_exit_code}\n")
  endif()
  string(STRIP "${stderr}" stderr)
  if(NOT stderr STREQUAL expected_stderr)
    string(APPEND failures "stderr:\n  ${stderr}\nexpected:\n  ${expected_stderr}\n")
  endif()
  set(expected_stdout "")
  if(expected_output)
    file(READ ${expected_output} expected_stdout)
  endif()
  if(NOT stdout STREQUAL expected_stdout)
    set(actual ${KZV_SCRIPT_TEST}.stdout)
    file(WRITE ${actual} "${stdout}")
    if(expected_output)
      execute_process(COMMAND diff -u ${expected_output} ${actual} OUTPUT_VARIABLE difference)
      string(APPEND failures "stdout differs from ${expected_output} (written to ${actual}):\n${difference}\n")
    else()
      string(APPEND failures "stdout should be empty:\n${stdout}\n")
    endif()
  endif()
  if(failures)
    message(FATAL_ERROR "${script}:\n${failures}")
  endif()
  return()
endif()

set(KZV_SCRIPT_TEST_RUNNER ${CMAKE_CURRENT_LIST_FILE})

# One argument per item, safe inside a generated CMake file.
function(kzv_quoted_list out)
  set(quoted "")
  foreach(item IN LISTS ARGN)
    string(APPEND quoted " [==[${item}]==]")
  endforeach()
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

function(kzv_add_script_test name script expected)
  cmake_parse_arguments(PARSE_ARGV 3 TEST "" "WORKING_DIRECTORY;EXIT_CODE;STDERR" "PLUGINS;HOST_OPTIONS;FIXTURES")
  get_filename_component(script ${script} ABSOLUTE)
  if(expected)
    get_filename_component(expected ${expected} ABSOLUTE)
  endif()
  if(NOT TEST_WORKING_DIRECTORY)
    get_filename_component(TEST_WORKING_DIRECTORY ${script} DIRECTORY)
  endif()
  if(NOT DEFINED TEST_EXIT_CODE)
    set(TEST_EXIT_CODE 0)
  endif()
  file(RELATIVE_PATH script_name ${TEST_WORKING_DIRECTORY} ${script})
  set(options ${TEST_HOST_OPTIONS})
  foreach(plugin IN LISTS TEST_PLUGINS)
    list(APPEND options --plugin ${plugin})
  endforeach()
  kzv_quoted_list(options ${options})
  kzv_quoted_list(args ${TEST_UNPARSED_ARGUMENTS})

  set(config ${CMAKE_CURRENT_BINARY_DIR}/script_tests/${name}.cmake)
  file(GENERATE OUTPUT ${config} CONTENT
"set(launcher [==[${KZV_SCRIPT_LAUNCHER}]==])
set(plugin_host [==[$<TARGET_FILE:plugin-host>]==])
set(options${options})
set(script [==[${script_name}]==])
set(args${args})
set(working_directory [==[${TEST_WORKING_DIRECTORY}]==])
set(expected_output [==[${expected}]==])
set(expected_exit_code ${TEST_EXIT_CODE})
set(expected_stderr [==[${TEST_STDERR}]==])
")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DKZV_SCRIPT_TEST=${config} -P ${KZV_SCRIPT_TEST_RUNNER})
  list(APPEND TEST_FIXTURES ${KZV_SCRIPT_TEST_FIXTURES})
  if(TEST_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${TEST_FIXTURES}")
  endif()
  if(KZV_SCRIPT_TEST_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KZV_SCRIPT_TEST_ENVIRONMENT}")
  endif()
endfunction()
