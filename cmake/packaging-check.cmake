# Read by cpack before it builds the packages.
if(CPACK_DEBIAN_PACKAGE_MAINTAINER STREQUAL "")
  message(FATAL_ERROR "No maintainer for the Debian packages: configure with "
                      "-DSHAMSI_WEEKDAY_MAINTAINER=\"Name <address>\"")
endif()
# Each package's description starts with its own summary line; without this
# CPack puts the project's summary in front of both.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
# The same sources give the same bytes: every file in the packages carries
# one time stamp.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND dpkg-parsechangelog -l ${CPACK_SHAMSI_WEEKDAY_CHANGELOG} -S Timestamp
    OUTPUT_VARIABLE timestamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} ${timestamp})
endif()
