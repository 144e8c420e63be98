# Golden interface files: what a plug-in registers, as `plugin-host describe` prints it,
# kept beside its tests so that every interface change is one reviewed diff.
#
#   kzv_add_interface_test(PLUGIN GOLDEN_FILE)
#
# The test fails when the listing differs and writes the listing it got beside the build's
# copy; copy that over the golden file when the change is intended.
#
# Run as `cmake -DKZV_INTERFACE_TEST=program [-Dlauncher=...] [-Dverb=...] -P interface_test.cmake`,
# this file is the test: it runs `[launcher] program [verb] plugin` (plugin-host describe on
# Linux, plugin-describe.exe under Wine in the Windows build).

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KZV_INTERFACE_TEST)
  execute_process(
    COMMAND ${launcher} ${KZV_INTERFACE_TEST} ${verb} ${plugin}
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE exit_code)
  if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "${KZV_INTERFACE_TEST} ${verb} ${plugin} failed (${exit_code}):\n${errors}")
  endif()
  file(READ ${golden} expected)
  if(NOT actual STREQUAL expected)
    file(WRITE ${written} "${actual}")
    execute_process(COMMAND diff -u ${golden} ${written} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "the registrations differ from ${golden} (got ${written}):\n${difference}")
  endif()
  return()
endif()

set(KZV_INTERFACE_TEST_RUNNER ${CMAKE_CURRENT_LIST_FILE})

function(kzv_add_interface_test plugin golden)
  get_filename_component(golden ${golden} ABSOLUTE)
  add_test(NAME ${plugin}_interface
    COMMAND ${CMAKE_COMMAND}
      -DKZV_INTERFACE_TEST=$<TARGET_FILE:plugin-host>
      -Dverb=describe
      -Dplugin=$<TARGET_FILE:${plugin}>
      -Dgolden=${golden}
      -Dwritten=${CMAKE_CURRENT_BINARY_DIR}/${plugin}.interface
      -P ${KZV_INTERFACE_TEST_RUNNER})
endfunction()
