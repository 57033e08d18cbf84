# The script that turns the lunar month list into a header, on small lists:
# one it must turn into the table worked out by hand below, and broken ones
# it must refuse, so that a fault in the data stops the build instead of
# shifting every date after it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the script on the lines given; sets status and text (the header or
# the message).
function(convert)
  list(JOIN ARGN "\n" lines)
  file(WRITE ${WORK}/months.txt "${lines}\n")
  file(REMOVE ${WORK}/months.hpp)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DDATA=${WORK}/months.txt -DOUTPUT=${WORK}/months.hpp -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(status ${result} PARENT_SCOPE)
  if(result EQUAL 0)
    file(READ ${WORK}/months.hpp out)
  endif()
  set(text "${out}" PARENT_SCOPE)
endfunction()

# 1446/1 began 2024-07-07 and had 30 days, 1446/2 29; 2024-07-07 is day
# 19911 since 1970-01-01 (date -u -d 2024-07-07 +%s, over 86400). A marked
# line and a line without sources are read as the others.
convert("1446/1 2024-07-07 # calendar-center" "*1446/2 2024-08-06 # calendar-center"
        "1446/3 2024-09-04")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a good list was refused:\n${text}")
endif()
foreach(
  want
  "table_first_year = 1446;"
  "table_first_day = 19911;"
  "table_months = 3;"
  "std::array<std::uint16_t, 1> table_long_months{\n    0x1,\n};"
  "from calendar/data/months.txt")
  string(FIND "${text}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the header lacks '${want}':\n${text}")
  endif()
endforeach()

# Each broken list, and what is wrong with it.
set(broken_gap "1446/1 2024-07-07" "1446/3 2024-09-04")
set(broken_long "1446/1 2024-07-07" "1446/2 2024-08-07")
set(broken_short "1446/1 2024-07-07" "1446/2 2024-08-04")
set(broken_start "1446/2 2024-08-06" "1446/3 2024-09-04")
set(broken_line "1446/1 2024-07-07" "1446-2 2024-08-06")
foreach(case gap long short start line)
  convert(${broken_${case}})
  if(status EQUAL 0)
    message(FATAL_ERROR "a list with a broken ${case} was taken:\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
