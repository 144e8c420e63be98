# kzv_add_plugin(NAME SOURCES...): a plug-in named exactly NAME.so that exports
# REALPluginMain and nothing else.
set(KZV_PLUGIN_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/plugin_exports.map)

function(kzv_add_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  kzv_plugin_code(${name})
  target_link_libraries(${name} PRIVATE kzv_plugin_main kzv_framework win32)
  target_link_options(${name} PRIVATE -Wl,--version-script=${KZV_PLUGIN_EXPORTS} -Wl,--no-undefined)
  set_property(GLOBAL APPEND PROPERTY KZV_PLUGINS ${name})
endfunction()

# kzv_add_plugin_test(NAME SOURCES...): a GoogleTest suite that drives plug-ins
# through the substitute host.
function(kzv_add_plugin_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE rbhost_testing GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "KZV_PLUGIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
