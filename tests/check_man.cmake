# Renders the manual page with every groff warning on and fails on any
# diagnostic, since a page that warns renders wrongly somewhere; then checks
# that it names the version being built and has the sections users look for.
execute_process(
  COMMAND ${GROFF} -man -ww -z ${PAGE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${status}):\n${out}${err}")
endif()

file(READ ${PAGE} page)
if(NOT page MATCHES "^\\.TH SHAMSI-WEEKDAY 1 [^\n]* \"shamsi-weekday ${VERSION}\"")
  message(FATAL_ERROR "${PAGE}: the .TH line does not name version ${VERSION}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES)
  if(NOT page MATCHES "\n\\.SH ${section}\n")
    message(FATAL_ERROR "${PAGE}: no ${section} section")
  endif()
endforeach()
