# Turns Iran's list of official holidays (DATA, tab-separated: "solar" or
# "lunar", the month, the day or "last" for the month's last day, and the
# Persian title; lines from '#' are comments) into the C++ header OUTPUT:
# one constexpr entry an event, in the list's order.
# Run at build time: cmake -DDATA=... -DOUTPUT=... -P iran_holidays.cmake
#
# A month outside 1 to 12, a day outside 1 to 31 (1 to 30 of a lunar
# month), an unknown calendar or an empty title stops the build.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${DATA}" lines ENCODING UTF-8)
set(entries "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(solar|lunar)\t([0-9]+)\t([0-9]+|last)\t([^\t]+)$")
    message(FATAL_ERROR "${DATA}: not a holiday: '${line}'")
  endif()
  set(calendar ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  set(title "${CMAKE_MATCH_4}")
  if(month LESS 1 OR month GREATER 12)
    message(FATAL_ERROR "${DATA}: no month ${month}: '${line}'")
  endif()
  if(day STREQUAL "last")
    if(calendar STREQUAL "solar")
      message(FATAL_ERROR "${DATA}: 'last' is of lunar months only: '${line}'")
    endif()
    set(day 0)
  elseif(day LESS 1 OR day GREATER 31 OR (calendar STREQUAL "lunar" AND day GREATER 30))
    message(FATAL_ERROR "${DATA}: no day ${day}: '${line}'")
  endif()
  string(REPLACE "\\" "\\\\" title "${title}")
  string(REPLACE "\"" "\\\"" title "${title}")
  if(calendar STREQUAL "lunar")
    set(lunar true)
  else()
    set(lunar false)
  endif()
  string(APPEND entries "    {${lunar}, ${month}, ${day}, \"${title}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${DATA}: no holiday listed")
endif()

file(
  WRITE "${OUTPUT}.new"
  "// Made from ${DATA} by iran_holidays.cmake; do not edit.
#pragma once

#include <array>
#include <string_view>

namespace shamsi::iran_holiday_data {

// One listed event: a Solar Hijri date, or a lunar Hijri one as Iran
// keeps it (day 0: the month's last day, 29th or 30th).
struct event {
  bool lunar;
  unsigned char month;  // [1, 12]
  unsigned char day;    // [0, 31]
  std::string_view persian;
};

inline constexpr std::array<event, ${count}> events{{
${entries}}};

}  // namespace shamsi::iran_holiday_data
")
# Only a changed header is written over, so that nothing is rebuilt for
# the same list.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
