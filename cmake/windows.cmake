# The Windows build, configured with cmake/mingw-i686.cmake: every plug-in as an i686
# DLL built against mingw-w64's own Windows headers, plugin-describe.exe, and the Win32
# conformance suite. The DLLs and the suite run under Wine, in one prefix kept in the
# build folder. The helpers the plug-ins' folders call have their Windows meaning
# here: kzv_add_plugin builds the DLL and checks its export and import tables,
# kzv_add_interface_test compares its registrations under Wine with the golden file, and
# what drives a plug-in through the Linux host (suites, scripts, benchmarks) stays
# out of this build.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra)
# No code split off into cold parts: the cold part's unwind information can be missed by
# the unwinder (empty cold parts of other functions start at the same address), and an
# exception thrown through such a part then aborts the program.
add_compile_options(-fno-reorder-blocks-and-partition)
# The compiler's runtime goes inside each program and DLL, so that they import nothing
# but Windows' own libraries.
add_link_options(-static)

find_program(KZV_WINE wine REQUIRED)
set(KZV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for Windows here")

# The system libraries a plug-in may import, each as it needs. On Linux the target of
# the same name is our substitute of them.
add_library(win32 INTERFACE)
target_link_libraries(win32 INTERFACE kernel32 user32 gdi32 shell32 advapi32 wsock32 winmm comctl32 version)

# GoogleTest for the conformance suite, built from its sources; it names its targets
# GTest::gtest and GTest::gtest_main, as the Linux build finds them.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KZV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Wine, headless and quiet, in the build folder's own prefix. The first test to need it
# creates the prefix; later runs reuse it. Its sound goes through ALSA to the null device
# (wine_alsa.conf; Wine's PulseAudio driver is off), so that the mixer cases run silently
# on any machine. Its user is the same on every machine (Wine names the profile folder
# C:\users\USER after the user at the prefix's making), so that the folders it shows are.
set(KZV_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KZV_WINE_USER kzv)
set(KZV_WINE_ENVIRONMENT WINEPREFIX=${KZV_WINE_PREFIX} WINEDEBUG=-all DISPLAY= USER=${KZV_WINE_USER}
    WINEDLLOVERRIDES=mscoree,mshtml,winepulse.drv= ALSA_CONFIG_PATH=${CMAKE_CURRENT_LIST_DIR}/wine_alsa.conf)
add_test(NAME wine_prefix
  COMMAND ${CMAKE_COMMAND} -Dwine=${KZV_WINE} -Dprefix=${KZV_WINE_PREFIX} -Duser=${KZV_WINE_USER}
    -P ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix ENVIRONMENT "${KZV_WINE_ENVIRONMENT}")

# Our QuickTime, QuickTime.qts, built into a folder of its own as QuickTime is installed.
# The quicktime_installation fixture names that folder (on Wine's drive Z:, the root) as
# QTSysDir in QuickTime's installation key in the prefix's registry, where the QuickTime
# plug-ins' binding looks first, in the registry 32-bit programs read; a test that reaches
# QuickTime through the binding requires it.
set(KZV_QUICKTIME_SYSTEM_FOLDER ${CMAKE_BINARY_DIR}/QuickTime/QTSystem)
string(REPLACE "/" "\\" quicktime_folder_on_wine "Z:${KZV_QUICKTIME_SYSTEM_FOLDER}")
add_test(NAME quicktime_installation
  COMMAND ${KZV_WINE} reg add "HKLM\\Software\\Apple Computer, Inc.\\QuickTime" /v QTSysDir /t REG_SZ
    /d ${quicktime_folder_on_wine} /reg:32 /f)
set_tests_properties(quicktime_installation PROPERTIES
  ENVIRONMENT "${KZV_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix FIXTURES_SETUP quicktime_installation)

# kzv_add_wine_test(NAME name COMMAND program args... [WORKING_DIRECTORY dir]): a test
# run under Wine.
function(kzv_add_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 TEST "" "NAME;WORKING_DIRECTORY" "COMMAND")
  if(NOT TEST_WORKING_DIRECTORY)
    set(TEST_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${TEST_NAME} COMMAND ${KZV_WINE} ${TEST_COMMAND} WORKING_DIRECTORY ${TEST_WORKING_DIRECTORY})
  set_tests_properties(${TEST_NAME} PROPERTIES ENVIRONMENT "${KZV_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
endfunction()

set(KZV_PLUGIN_EXPORTS_DEF ${CMAKE_CURRENT_LIST_DIR}/plugin_exports.def)
set(KZV_DLL_CHECK ${CMAKE_CURRENT_LIST_DIR}/dll_check.cmake)

# Libraries a plug-in imports from ahead of those of `win32`, where a function is
# exported by more than one: the special folders take SHGetFolderPathA/W from the shell
# folder library, SHFOLDER, rather than from SHELL32.
set(KZV_FIRST_IMPORTS_KZVFolderitemsPlugin shfolder)

# kzv_add_plugin(NAME SOURCES...): NAME.dll, exporting REALPluginMain alone and importing
# only system libraries, which its test NAME_dll checks.
function(kzv_add_plugin name)
  add_library(${name} MODULE ${ARGN} ${KZV_PLUGIN_EXPORTS_DEF})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  kzv_plugin_code(${name})
  target_link_libraries(${name} PRIVATE kzv_plugin_main kzv_framework ${KZV_FIRST_IMPORTS_${name}} win32)
  add_test(NAME ${name}_dll
    COMMAND ${CMAKE_COMMAND} -Dobjdump=${CMAKE_OBJDUMP} -Ddll=$<TARGET_FILE:${name}> -P ${KZV_DLL_CHECK})
  cmake_language(DEFER CALL kzv_leave_out_host_support)
endfunction()

# Run at the end of a plug-in's folder: its tests/ and bench/ drive it through the
# Linux host, so their targets are not built here and their tests are not run.
function(kzv_leave_out_host_support)
  get_property(folders DIRECTORY PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    set_property(DIRECTORY ${folder} PROPERTY EXCLUDE_FROM_ALL TRUE)
    kzv_leave_out_tests_of(${folder})
  endforeach()
endfunction()

function(kzv_leave_out_tests_of folder)
  get_property(tests DIRECTORY ${folder} PROPERTY TESTS)
  set_property(GLOBAL APPEND PROPERTY KZV_HOST_TESTS ${tests})
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(inner IN LISTS folders)
    kzv_leave_out_tests_of(${inner})
  endforeach()
endfunction()

# Once the whole build is read: CTest ignores the tests left out (CTestCustom.cmake in
# the build folder), all but those of this build (the Wine registration comparisons).
function(kzv_write_left_out_tests)
  get_property(tests GLOBAL PROPERTY KZV_HOST_TESTS)
  get_property(windows_tests GLOBAL PROPERTY KZV_WINDOWS_TESTS)
  if(windows_tests)
    list(REMOVE_ITEM tests ${windows_tests})
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
    "# Tests that drive the plug-ins through the Linux host, not run in the Windows build.\n"
    "set(CTEST_CUSTOM_TESTS_IGNORE \"${tests}\")\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kzv_write_left_out_tests)

# Suites that drive a plug-in through the Linux host: a target that the folder's own
# settings can name, never built here (its folder is out of the build) and never run.
function(kzv_add_plugin_test name)
  add_executable(${name} ${ARGN})
endfunction()

# Scripts run by plugin-host.exe under Wine, compared with their expected output as on Linux.
set(KZV_SCRIPT_LAUNCHER ${KZV_WINE})
set(KZV_SCRIPT_TEST_ENVIRONMENT ${KZV_WINE_ENVIRONMENT})
set(KZV_SCRIPT_TEST_FIXTURES wine_prefix quicktime_installation)
include(${CMAKE_CURRENT_LIST_DIR}/script_test.cmake)

# The plug-in's registrations as plugin-describe.exe lists them under Wine, compared
# with the golden file that plugin-host describe is compared with on Linux.
set(KZV_INTERFACE_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/interface_test.cmake)
function(kzv_add_interface_test plugin golden)
  get_filename_component(golden ${golden} ABSOLUTE)
  add_test(NAME ${plugin}_interface
    COMMAND ${CMAKE_COMMAND}
      -DKZV_INTERFACE_TEST=$<TARGET_FILE:plugin-describe>
      -Dlauncher=${KZV_WINE}
      -Dplugin=$<TARGET_FILE_NAME:${plugin}>
      -Dgolden=${golden}
      -Dwritten=${CMAKE_CURRENT_BINARY_DIR}/${plugin}.interface
      -P ${KZV_INTERFACE_TEST_RUNNER}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${plugin}_interface PROPERTIES
    ENVIRONMENT "${KZV_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
  set_property(GLOBAL APPEND PROPERTY KZV_WINDOWS_TESTS ${plugin}_interface)
endfunction()
