# Two Debian packages from one cpack run (cmake --workflow --preset package):
#   shamsi-weekday          component program: the program, its manual page and
#                           its bash completion
#   libshamsi-calendar-dev  component development: the calendar header and its
#                           CMake package, for every architecture
set(SHAMSI_WEEKDAY_MAINTAINER
    ""
    CACHE STRING "Maintainer of the Debian packages, as \"Name <address>\"; cpack needs it")

set(shamsi_weekday_packages program development)
set(shamsi_weekday_package_program shamsi-weekday)
set(shamsi_weekday_package_development libshamsi-calendar-dev)

# Each package's copyright and changelog, where Debian policy puts them. The
# changelog names the maintainer, so it is made at configure time.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog
               @ONLY)
foreach(component IN LISTS shamsi_weekday_packages)
  set(package ${shamsi_weekday_package_${component}})
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  shamsi_weekday_gzip(changelog_${component} ${PROJECT_BINARY_DIR}/packaging/changelog
                      ${PROJECT_BINARY_DIR}/packaging/${component}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
                ${PROJECT_BINARY_DIR}/packaging/${component}/changelog.gz
          DESTINATION ${doc}
          COMPONENT ${component})
endforeach()

# Lintian's note on fortified calls does not apply to the program; the file
# says why. It belongs to the .deb alone: cpack installs the component by
# name and so takes it, a plain cmake --install leaves it out.
install(
  FILES ${PROJECT_SOURCE_DIR}/packaging/shamsi-weekday.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME shamsi-weekday
  COMPONENT program
  EXCLUDE_FROM_ALL)

# strip keeps the compiler's version notes in .comment; Debian's packages
# leave them out.
install(
  CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(
    COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/shamsi-weekday\"
    COMMAND_ERROR_IS_FATAL ANY)
endif()"
  COMPONENT program)

set(CPACK_PACKAGE_NAME shamsi-weekday)
set(CPACK_PACKAGE_VENDOR "The shamsi-weekday authors")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SHAMSI_WEEKDAY_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${shamsi_weekday_packages})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE shamsi-weekday)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME shamsi-weekday)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
# The program is linked dynamically: it depends on the shared libraries
# dpkg-shlibdeps finds it linked with, at the versions their symbols need.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "Solar Hijri dates to weekday and Gregorian date and back
shamsi-weekday answers dates of the Solar Hijri (Iranian) calendar, of any
year from 1 to 3177, with their weekday and Gregorian date, and Gregorian
dates with their Solar Hijri date (-g). It takes dates as arguments or as
lines of standard input, in Latin or Persian digits, and words such as today
and tomorrow.

It counts in days: a date plus or minus a number of days (1405/10/01+40), a
range of days one line each, and the days between two dates. A +FORMAT
argument lays out each answer as date(1) does, with the calendar's month and
weekday names in Persian or English and Persian digits. With -m it shows a
month, or a whole year, as a grid of weeks from Saturday to Friday.

Without arguments it holds a small dialogue on the console: it asks for a
month and a day of one year and tells the weekday.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libshamsi-calendar-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE all)
# Headers alone, nothing for dpkg-shlibdeps to read: the header includes
# <chrono>, <array> and <compare> and so needs the headers of a C++20
# standard library. First GCC 12's, the one g++ brings on Debian 12, then
# any other GCC's (the virtual libstdc++-dev, which needs a real package
# before it) or LLVM's.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libstdc++-12-dev | libstdc++-dev | libc++-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Solar Hijri calendar for C++20, header only
A header-only C++20 library for the Solar Hijri (Iranian) calendar: dates of
the calendar as values that convert to and from std::chrono::sys_days, and
their weekdays. Its CMake package lets a project use find_package and link
shamsi::calendar; its pkg-config file, shamsi-calendar, serves other build
systems.")

# Without SOURCE_DATE_EPOCH, cpack dates the packages' files by the
# changelog's latest entry, as Debian's tools do.
set(CPACK_SHAMSI_WEEKDAY_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
# Checked when cpack runs, so that configuring for development needs no
# maintainer.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging-check.cmake)
include(CPack)
