# kzv_plugin_code(TARGET...): compiles targets as plug-in code, in both builds: C-style C++
# at the host boundary, without exceptions (none may ever cross into the host) or
# run-time type information, and with hidden symbols, so that a plug-in exports only
# what its export list names.
function(kzv_plugin_code)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  endforeach()
endfunction()
