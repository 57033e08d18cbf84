# Compressing files for installation the way Debian policy wants them:
# gzip -9n, which keeps neither the file's name nor its time stamp, so the
# bytes depend on the contents alone.
find_program(SHAMSI_WEEKDAY_GZIP gzip REQUIRED)

# shamsi_weekday_gzip(<target> <input> <output.gz>): builds <output.gz> from
# <input> as part of the default build, under a target of its own.
function(shamsi_weekday_gzip target input output)
  cmake_path(ABSOLUTE_PATH input BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  cmake_path(REMOVE_EXTENSION output LAST_ONLY OUTPUT_VARIABLE plain)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${plain}
    COMMAND ${SHAMSI_WEEKDAY_GZIP} -9nf ${plain}
    DEPENDS ${input}
    COMMENT "Compressing ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
