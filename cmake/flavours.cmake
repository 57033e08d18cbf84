# Every build flavour in one file. The presets pick a flavour by these
# options; no other file adds instrumentation or hardening flags.
#
#   SHAMSI_WEEKDAY_ASSERTIONS  libstdc++'s precondition checks (dev, sanitize, fuzz)
#   SHAMSI_WEEKDAY_SANITIZE    AddressSanitizer and UndefinedBehaviorSanitizer (sanitize)
#   SHAMSI_WEEKDAY_FUZZ        coverage for libFuzzer plus both sanitizers, clang only (fuzz)
#   SHAMSI_WEEKDAY_HARDEN      what a Debian package is built with (package)
option(SHAMSI_WEEKDAY_ASSERTIONS "Check C++ standard library preconditions (-D_GLIBCXX_ASSERTIONS)"
       OFF)
option(SHAMSI_WEEKDAY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SHAMSI_WEEKDAY_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(SHAMSI_WEEKDAY_HARDEN
       "Harden the program: PIE, stack protector, fortified libc calls, full RELRO" OFF)

if(SHAMSI_WEEKDAY_ASSERTIONS)
  # Bounds checks on operator[], front() and the like; a failed check aborts.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

set(shamsi_weekday_fuzzing OFF)
if(SHAMSI_WEEKDAY_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(shamsi_weekday_fuzzing ON)
    # Coverage for the fuzzer on everything it reaches; the fuzz targets
    # link the fuzzer's own main with -fsanitize=fuzzer.
    add_compile_options(-fsanitize=fuzzer-no-link)
    # The seeds in each fuzzer's corpus are replayed as tests, with or without the
    # GoogleTest suite.
    enable_testing()
  else()
    message(WARNING "SHAMSI_WEEKDAY_FUZZ needs clang; the fuzz targets are not built")
  endif()
endif()

if(SHAMSI_WEEKDAY_SANITIZE OR shamsi_weekday_fuzzing)
  # Halt on the first report, with whole stack traces.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SHAMSI_WEEKDAY_HARDEN)
  if(SHAMSI_WEEKDAY_STATIC)
    message(FATAL_ERROR "SHAMSI_WEEKDAY_HARDEN builds a dynamically linked PIE; "
                        "set SHAMSI_WEEKDAY_STATIC=OFF")
  endif()
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  # Level 3 checks sizes known only at run time as well (GCC 12, glibc 2.34
  # and later); it needs optimisation, so use it with Release.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
  # Relocations resolved at start-up, then the tables made read-only.
  add_link_options(LINKER:-z,relro,-z,now)
endif()
