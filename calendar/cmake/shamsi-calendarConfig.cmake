include(${CMAKE_CURRENT_LIST_DIR}/shamsi-calendar-targets.cmake)
