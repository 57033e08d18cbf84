# Installs the calendar's development files from the build tree into a
# scratch prefix, then compiles the README's example as a project without
# CMake would, with the flags pkg-config gives for shamsi-calendar, runs it
# and compares its line with the one the README shows.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

function(step)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV} (status ${status}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The example is the README's C++ block; its line is the block after
# "it prints:".
file(READ ${README} readme)
if(NOT readme MATCHES "\n```cpp\n([^`]*)```\n")
  message(FATAL_ERROR "no C++ example in ${README}")
endif()
file(WRITE ${WORK}/example.cpp "${CMAKE_MATCH_1}")
if(NOT readme MATCHES "it prints:\n\n```\n([^\n`]*\n)```")
  message(FATAL_ERROR "no output of the example in ${README}")
endif()
set(expected "${CMAKE_MATCH_1}")

step(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component development)
set(pkg_config ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/share/pkgconfig ${PKG_CONFIG})
step(${pkg_config} --modversion shamsi-calendar)
if(NOT out STREQUAL "${VERSION}\n")
  message(FATAL_ERROR "pkg-config gives version ${out}, not ${VERSION}")
endif()
step(${pkg_config} --cflags shamsi-calendar)
separate_arguments(cflags UNIX_COMMAND "${out}")
if(NOT cflags STREQUAL "-I${prefix}/include")
  message(FATAL_ERROR "pkg-config gives the flags '${cflags}', not -I${prefix}/include")
endif()
step(${COMPILER} -std=c++20 ${cflags} ${WORK}/example.cpp -o ${WORK}/example)
step(${WORK}/example)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the example printed\n${out}not, as the README says,\n${expected}")
endif()
file(REMOVE_RECURSE ${WORK})
