# Helpers that register tests in one line each.
include_guard(GLOBAL)
find_package(GTest REQUIRED)
include(GoogleTest)

# A GoogleTest executable from `sources`, linked with the shared library.
function(add_enemy_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE enemy_shared GTest::gtest_main enemy_warnings
                                        enemy_sanitizers)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# The transcript table of `program`: runs the built program on each row.
function(add_transcript_test program source)
  set(name ${program}_transcript_test)
  add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/tests/transcript/program_under_test.cpp)
  target_compile_definitions(${name} PRIVATE ENEMY_PROGRAM_NAME="${program}"
                                             ENEMY_PROGRAM_PATH="$<TARGET_FILE:${program}>")
  target_link_libraries(${name} PRIVATE enemy_transcript GTest::gtest_main enemy_warnings
                                        enemy_sanitizers)
  add_dependencies(${name} ${program})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS transcript)
endfunction()
