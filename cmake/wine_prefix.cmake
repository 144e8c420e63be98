# Makes the Wine prefix of a build folder once; later runs find it ready and reuse it.
# Windows are made on Wine's null display driver, so that the cases that make windows run
# headless. A prefix made for another user (whose profile folder is named after that
# user) is made again.
#
#   cmake -Dwine=wine -Dprefix=FOLDER -Duser=USER -P wine_prefix.cmake
#   (with WINEPREFIX=FOLDER and USER=USER)
set(ready ${prefix}/kzv-prefix-ready)
if(EXISTS ${ready} AND IS_DIRECTORY ${prefix}/drive_c/users/${user})
  return()
endif()
file(REMOVE_RECURSE ${prefix})

get_filename_component(wine_folder ${wine} DIRECTORY)
find_program(wineboot NAMES wineboot HINTS ${wine_folder} REQUIRED)
execute_process(COMMAND ${wineboot} --init RESULT_VARIABLE exit_code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${prefix}/system.reg)
  message(FATAL_ERROR "wineboot could not make the Wine prefix ${prefix} (${exit_code}):\n${errors}")
endif()
execute_process(COMMAND ${wine} reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f
  RESULT_VARIABLE exit_code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "could not choose Wine's null display driver in ${prefix} (${exit_code}):\n${errors}")
endif()
file(TOUCH ${ready})
