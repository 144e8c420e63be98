# Creates the Wine prefix of a build folder once; later runs find it and reuse it.
#
#   cmake -Dwine=wine -Dprefix=FOLDER -P wine_prefix.cmake   (with WINEPREFIX=FOLDER)
if(EXISTS ${prefix}/system.reg)
  return()
endif()
get_filename_component(wine_folder ${wine} DIRECTORY)
find_program(wineboot NAMES wineboot HINTS ${wine_folder} REQUIRED)
execute_process(COMMAND ${wineboot} --init RESULT_VARIABLE exit_code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${prefix}/system.reg)
  message(FATAL_ERROR "wineboot could not create the Wine prefix ${prefix} (${exit_code}):\n${errors}")
endif()
