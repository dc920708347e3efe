# GoogleTest, the test-support library, and helpers that register tests in
# one line each.
include_guard(GLOBAL)
include(FetchContent)
include(GoogleTest)

# GoogleTest as installed (Debian's libgtest-dev for native builds), or else
# built from source. A cross build can use no copy installed for the host:
# Debian's googletest package holds the sources in /usr/src/googletest, and
# the cross build takes them from there, so nothing is downloaded on a Debian
# machine. (A source folder given this way also skips the search for an
# installed copy.) A Windows machine with no GoogleTest at all fetches the
# pinned release once, at configure time.
if(CMAKE_CROSSCOMPILING AND NOT FETCHCONTENT_SOURCE_DIR_GOOGLETEST
   AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(FETCHCONTENT_SOURCE_DIR_GOOGLETEST /usr/src/googletest)
endif()
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
# The run time is the one CMAKE_MSVC_RUNTIME_LIBRARY names, as for the
# programs: GoogleTest's own switch to a static one would not link with them.
set(gtest_force_shared_crt ON)
# GoogleTest uses Windows' own threads there; no pthread library is linked.
if(WIN32)
  set(gtest_disable_pthreads ON)
endif()
# GoogleTest's CMakeLists asks for CMake 3.5; these later policies let the
# settings above and CMAKE_MSVC_RUNTIME_LIBRARY reach it.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(CMAKE_POLICY_DEFAULT_CMP0091 NEW)
FetchContent_Declare(googletest
  GIT_REPOSITORY https://github.com/google/googletest.git
  GIT_TAG 58d77fa8070e8cec2dc1ed015d66b454c8d78850  # release-1.12.1, as in Debian 12
  SYSTEM
  FIND_PACKAGE_ARGS NAMES GTest)
FetchContent_MakeAvailable(googletest)

# A cross-built test runs under an emulator (Wine for Windows, see
# cmake/Wine.cmake), which the tests are listed through too: they are listed
# when CTest runs them, not at build time, so a build needs no emulator.
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

# What every test source shares: they are UTF-8 and their Japanese
# expectations stay UTF-8 (MSVC would read them in the system's code page
# otherwise), and they name their tests with tests/test_names.h.
add_library(enemy_test_text INTERFACE)
target_compile_options(enemy_test_text INTERFACE $<$<CXX_COMPILER_ID:MSVC>:/utf-8>)
target_include_directories(enemy_test_text INTERFACE ${PROJECT_SOURCE_DIR}/tests)

# Registers the tests of the GoogleTest executable `target` with CTest, each
# with the `label` given, if any. Under an emulator that needs setting up
# first (ENEMY_EMULATOR_FIXTURE), each test requires that fixture.
function(enemy_discover_tests target label)
  # A cross build with nothing to run its tests under builds them and
  # registers none.
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    return()
  endif()
  set(properties)
  if(label)
    list(APPEND properties LABELS ${label})
  endif()
  if(ENEMY_EMULATOR_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${ENEMY_EMULATOR_FIXTURE})
  endif()
  if(properties)
    set(properties PROPERTIES ${properties})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${properties})
endfunction()

# A GoogleTest executable from `sources`, linked with the shared library.
function(add_enemy_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE enemy_shared enemy_test_text GTest::gtest_main
                                        enemy_warnings enemy_sanitizers)
  enemy_discover_tests(${name} "")
endfunction()

# A GoogleTest executable that starts the built programs, as the transcript
# tables, the terminal tests and the hostile-input tests do. It links the
# harness (tests/transcript), which finds a program by its name, and is built
# after every program, so that it never starts a stale one.
#   add_process_test(<name> LABEL <label> SOURCES <source>...)
function(add_process_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "SOURCES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE enemy_test_support GTest::gtest_main enemy_warnings
                                        enemy_sanitizers)
  add_dependencies(${name} ${ENEMY_PROGRAMS})
  enemy_discover_tests(${name} "${arg_LABEL}")
endfunction()

# The transcript test of `program`: runs the built program on each row of
# programs/<program>/transcripts/ (cmake/TranscriptRows.cmake). The rows
# are compiled into the test (see cmake/EmbedTranscripts.cmake), which
# needs no files beside it; adding, changing or removing a row configures
# and builds it again.
include(${CMAKE_CURRENT_LIST_DIR}/TranscriptRows.cmake)
function(add_transcript_test program)
  set(name ${program}_transcript_test)
  enemy_transcript_rows(${program} FOLDER rows FILES files LIST list)
  set(script ${PROJECT_SOURCE_DIR}/cmake/EmbedTranscripts.cmake)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${program}_transcripts.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=${program} -D ROWS=${rows} -D OUTPUT=${source}
            -P ${script}
    DEPENDS ${script} ${list} ${files}
    COMMENT "Writing the transcript rows of ${program} into a source"
    VERBATIM)
  add_process_test(${name} LABEL transcript
                   SOURCES ${source} ${PROJECT_SOURCE_DIR}/tests/transcript/program_under_test.cpp)
  target_compile_definitions(${name} PRIVATE ENEMY_PROGRAM="${program}")
  target_link_libraries(${name} PRIVATE enemy_transcript)
endfunction()
