# Turns the list of lunar Hijri month starts as Iran kept them (DATA, one
# "YEAR/MONTH YYYY-MM-DD # sources" a line) into the C++ header OUTPUT: the
# first day of the first month, and a bit a month telling 29 days from 30.
# Run at build time: cmake -DDATA=... -DOUTPUT=... -P iran_lunar_months.cmake
#
# The list must run month by month with no gap, start at month 1 and hold
# months of 29 or 30 days; anything else stops the build.
cmake_minimum_required(VERSION 3.25)

# Days since 1970-01-01 of a Gregorian date of the years 1 to 9999. Counted
# from 1 March of year 0, so that the leap day ends the year: a March-based
# year of y has 365 days and y / 4 - y / 100 + y / 400 leap days before it,
# and 153 days lie in each five months from March ((153 m + 2) / 5 gives the
# days before March-based month m in [0, 11]). 719468 days lie from 0000-03-01
# to 1970-01-01.
function(days_of year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
    math(EXPR m "${month} + 9")
  else()
    set(y ${year})
    math(EXPR m "${month} - 3")
  endif()
  math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5
                  + ${day} - 1 - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

file(STRINGS "${DATA}" lines)
set(first_year "")
set(masks "")
set(mask 0)
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^\\*?([0-9]+)/([0-9]+) ([0-9]+)-([0-9]+)-([0-9]+)( |$)")
    message(FATAL_ERROR "${DATA}: not a month's first day: '${line}'")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  days_of(${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} day)
  if(first_year STREQUAL "")
    if(NOT month EQUAL 1)
      message(FATAL_ERROR "${DATA}: the list starts in month ${month}, not month 1")
    endif()
    set(first_year ${year})
    set(first_day ${day})
    set(first_date "${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}")
  else()
    if(previous_month EQUAL 12)
      math(EXPR want_year "${previous_year} + 1")
      set(want_month 1)
    else()
      set(want_year ${previous_year})
      math(EXPR want_month "${previous_month} + 1")
    endif()
    if(NOT year EQUAL want_year OR NOT month EQUAL want_month)
      message(FATAL_ERROR "${DATA}: ${year}/${month} follows ${previous_year}/${previous_month}")
    endif()
    math(EXPR length "${day} - ${previous_day}")
    if(length EQUAL 30)
      math(EXPR mask "${mask} | (1 << (${previous_month} - 1))")
    elseif(NOT length EQUAL 29)
      message(FATAL_ERROR "${DATA}: ${previous_year}/${previous_month} has ${length} days")
    endif()
    if(month EQUAL 1)
      math(EXPR hex "${mask}" OUTPUT_FORMAT HEXADECIMAL)
      list(APPEND masks ${hex})
      set(mask 0)
    endif()
  endif()
  set(previous_year ${year})
  set(previous_month ${month})
  set(previous_day ${day})
  math(EXPR count "${count} + 1")
endforeach()
# The last year's months up to the last listed, whose length is not known.
math(EXPR hex "${mask}" OUTPUT_FORMAT HEXADECIMAL)
list(APPEND masks ${hex})
list(LENGTH masks years)

# Eight years a line.
set(rows "")
set(row "")
set(index 0)
foreach(hex IN LISTS masks)
  string(APPEND row " ${hex},")
  math(EXPR index "${index} + 1")
  math(EXPR column "${index} % 8")
  if(column EQUAL 0)
    string(APPEND rows "   ${row}\n")
    set(row "")
  endif()
endforeach()
if(NOT row STREQUAL "")
  string(APPEND rows "   ${row}\n")
endif()

get_filename_component(source "${DATA}" NAME)
file(
  WRITE "${OUTPUT}.tmp"
  "// Generated at build time from calendar/data/${source} by
// calendar/cmake/iran_lunar_months.cmake; do not edit. The list is the first
// day of each lunar Hijri month as Iran kept it, from the repository
// roozbehp/qamari (consolidated.txt, April 2025), in the public domain
// (CC0 1.0); from 1423 AH on, the official calendar of the Calendar Centre of
// the University of Tehran's Institute of Geophysics.
#pragma once

#include <array>
#include <cstdint>

namespace shamsi::hijri::detail {

// Month 1 of this year is the first month listed.
inline constexpr int table_first_year = ${first_year};
// Its first day, ${first_date}, as days since 1970-01-01.
inline constexpr std::int32_t table_first_day = ${first_day};
// Months whose first day is listed; the last one's length is not known.
inline constexpr int table_months = ${count};
// For each year from the first, bit m - 1 is set when month m has 30 days,
// clear when it has 29.
inline constexpr std::array<std::uint16_t, ${years}> table_long_months{
${rows}};

}  // namespace shamsi::hijri::detail
")
# Only a changed table touches the header, so that a rerun rebuilds nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
