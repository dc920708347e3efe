# Writes the transcript rows of the programs for the browser tests (web/test):
# the tables of the native transcript tests are the one place the expected
# dialogues live, so their test executables write them out. The native
# build is configured and its transcript tests built first where needed.
#   cmake -D PROGRAMS="enemy_one;..." -D ROWS=<folder> -P cmake/TranscriptRows.cmake
# runs from the source folder; ROWS gets one folder of rows per program.
set(preset default)
set(native_build build/${preset})

if(NOT EXISTS ${native_build}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${preset} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
list(TRANSFORM PROGRAMS APPEND _transcript_test OUTPUT_VARIABLE tests)
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${preset} --target ${tests}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(REMOVE_RECURSE ${ROWS})
foreach(program IN LISTS PROGRAMS)
  set(folder ${ROWS}/${program})
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ENEMY_TRANSCRIPT_ROWS=${folder}
                          ${native_build}/programs/${program}/${program}_transcript_test --gtest_brief=1
                  OUTPUT_QUIET RESULT_VARIABLE failed)
  # A failing row is the native suite's to report; its row is written all the same.
  if(failed)
    message(WARNING "${program}'s native transcript test failed; its rows are written all the same")
  endif()
  file(GLOB written ${folder}/*.dialogue)
  list(LENGTH written count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${program}'s transcript test wrote no rows to ${folder}")
  endif()
  message(STATUS "${program}: ${count} rows")
endforeach()
