# Checks that the changelog's top entry names its version literally and
# that it is the version being built: an entry keeps its version at the
# next bump.
file(STRINGS "${CHANGELOG}" lines LIMIT_COUNT 1)
list(GET lines 0 top)
if(NOT top MATCHES "^shamsi-weekday \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the top entry names no version of its own: ${top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the top entry is ${CMAKE_MATCH_1}, the project ${VERSION}")
endif()
file(READ "${CHANGELOG}" text)
if(text MATCHES "@PROJECT_VERSION@")
  message(FATAL_ERROR "${CHANGELOG}: an entry takes its version from the build")
endif()
