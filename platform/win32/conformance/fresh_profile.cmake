# Gives the conformance suite the profile it starts from, one without the folders its
# cases make: on Linux an empty home folder of the suite's own, under Wine the prefix's
# users without their administrative tools folder.
#
#   cmake -Dhome=FOLDER -P fresh_profile.cmake     (Linux)
#   cmake -Dprefix=PREFIX -P fresh_profile.cmake   (Wine)

cmake_minimum_required(VERSION 3.20)

if(DEFINED home)
  file(REMOVE_RECURSE ${home})
  file(MAKE_DIRECTORY ${home})
else()
  file(GLOB made LIST_DIRECTORIES true
    "${prefix}/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Administrative Tools")
  if(made)
    file(REMOVE_RECURSE ${made})
  endif()
endif()
