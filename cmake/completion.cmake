# Bash completion, installed where bash-completion loads it on demand: a file
# named for the command in bash-completion's completionsdir. pkg-config names
# that directory (/usr/share/bash-completion/completions on Debian); below
# bash-completion's own prefix it is taken relative to the install prefix, so
# that an install elsewhere (--prefix /tmp/x) keeps to that prefix.
find_package(PkgConfig QUIET)
set(shamsi_weekday_completions_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(bash_completion_completionsdir bash-completion completionsdir)
  pkg_get_variable(bash_completion_prefix bash-completion prefix)
  if(bash_completion_completionsdir AND bash_completion_prefix)
    cmake_path(IS_PREFIX bash_completion_prefix "${bash_completion_completionsdir}" NORMALIZE
               under_prefix)
    if(under_prefix)
      cmake_path(RELATIVE_PATH bash_completion_completionsdir BASE_DIRECTORY
                 "${bash_completion_prefix}" OUTPUT_VARIABLE shamsi_weekday_completions_dir)
    endif()
  endif()
endif()
set(SHAMSI_WEEKDAY_BASH_COMPLETION_DIR
    ${shamsi_weekday_completions_dir}
    CACHE STRING "Where the bash completion goes, relative to the install prefix")
install(
  FILES ${PROJECT_SOURCE_DIR}/completion/shamsi-weekday.bash
  DESTINATION ${SHAMSI_WEEKDAY_BASH_COMPLETION_DIR}
  RENAME shamsi-weekday
  COMPONENT program)
