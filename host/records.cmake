# The registration records as the host reads and lists them (declarations, the registry,
# the describe listing): one library that both builds compile, for the host on Linux and
# for plugin-describe.exe (host/windows) in the Windows build.
add_library(rbhost_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/declaration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/describe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/registry.cpp)
target_include_directories(rbhost_records PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(rbhost_records PUBLIC kzv_boundary)
