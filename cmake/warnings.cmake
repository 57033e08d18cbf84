# One set of warnings for the project's own targets. Link it PRIVATE, so it
# never reaches GoogleTest or anything else built alongside.
add_library(shamsi_weekday_warnings INTERFACE)
target_compile_options(
  shamsi_weekday_warnings
  INTERFACE -Wall
            -Wextra
            -Wpedantic
            -Wconversion
            -Wsign-conversion
            -Wshadow
            -Wold-style-cast
            -Wcast-align
            -Wnon-virtual-dtor
            -Woverloaded-virtual
            -Wnull-dereference
            -Wdouble-promotion
            -Wformat=2
            -Wimplicit-fallthrough
            # GCC's alone: repeated conditions and branches, suspicious
            # logical operators and casts to the type already there.
            "$<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond;-Wduplicated-branches;-Wlogical-op;-Wuseless-cast>"
            $<$<BOOL:${SHAMSI_WEEKDAY_WARNINGS_AS_ERRORS}>:-Werror>)
