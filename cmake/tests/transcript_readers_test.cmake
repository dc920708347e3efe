# The two readers of the transcript rows, cmake/EmbedTranscripts.cmake (the
# native tests') and web/tools/rows.js (the page's), on small folders of
# rows written here: both read a folder of well-formed rows, and both
# refuse each malformed one, so that neither takes what the other refuses.
#   cmake -D WORK=<a folder for the rows> -D NODE=<node> -P cmake/tests/transcript_readers_test.cmake
cmake_minimum_required(VERSION 3.25)
set(root ${CMAKE_CURRENT_LIST_DIR}/../..)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(fail what)
  message(SEND_ERROR "${what}")
endfunction()

# Each case: a name, READ or REFUSED, and the folder's files, each holding
# a line, or nothing where its name ends in ":". The cmake reader is
# cmake/EmbedTranscripts.cmake, the node reader web/tools/rows.js.
set(cases
  "well_formed|READ|One.input One.dialogue One.note Two.input Two.dialogue"
  "an_empty_row_among_others|READ|One.input One.dialogue Empty.input: Empty.dialogue:"
  "a_file_of_no_row|REFUSED|One.input One.dialogue notes.txt"
  "a_name_not_letters_and_digits|REFUSED|One.input One.dialogue row-2.input row-2.dialogue"
  "a_row_without_its_dialogue|REFUSED|One.input One.dialogue Two.input"
  "a_row_without_its_input|REFUSED|One.input One.dialogue Two.dialogue"
  "a_note_without_its_row|REFUSED|One.input One.dialogue Two.note"
  "no_rows|REFUSED|"
  "every_row_empty|REFUSED|Empty.input: Empty.dialogue:")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 expected)
  list(GET fields 2 files)
  set(folder ${WORK}/${name})
  file(MAKE_DIRECTORY ${folder})
  string(REPLACE " " ";" files "${files}")
  foreach(file IN LISTS files)
    if(file MATCHES "^(.*):$")
      file(WRITE ${folder}/${CMAKE_MATCH_1} "")
    else()
      file(WRITE ${folder}/${file} "1\n")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -D PROGRAM=enemy_one -D ROWS=${folder}
                          -D OUTPUT=${WORK}/${name}.cpp -P ${root}/cmake/EmbedTranscripts.cmake
                  RESULT_VARIABLE status_cmake ERROR_VARIABLE said_cmake)
  execute_process(COMMAND ${NODE} ${root}/web/tools/rows.js ${folder} ${WORK}/${name}.json
                  RESULT_VARIABLE status_node ERROR_VARIABLE said_node)
  foreach(reader IN ITEMS cmake node)
    if(expected STREQUAL "READ" AND NOT status_${reader} EQUAL 0)
      fail("${name}: refused by the ${reader} reader:\n${said_${reader}}")
    elseif(expected STREQUAL "REFUSED" AND status_${reader} EQUAL 0)
      fail("${name}: read, not refused, by the ${reader} reader")
    endif()
  endforeach()
endforeach()
