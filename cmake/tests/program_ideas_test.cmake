# The reader of a main.cpp's header comment (cmake/ProgramIdeas.cmake) on
# small headers written here: the ideas it hands the manual pages and the
# web page, and the headers it must refuse.
#   cmake -D WORK=<a folder for the headers> -P cmake/tests/program_ideas_test.cmake
# Run with -D HEADER=<file> instead, it reads that one file's idea as
# enemy_one's and prints it, which is how the refusals are run: each in a
# cmake of its own, since a refusal ends the cmake that reads it.
include(${CMAKE_CURRENT_LIST_DIR}/../ProgramIdeas.cmake)

if(DEFINED HEADER)
  enemy_program_idea(enemy_one ${HEADER} en ja)
  message("${en}|${ja}")
  return()
endif()
file(MAKE_DIRECTORY ${WORK})

function(fail what)
  message(SEND_ERROR "${what}")
endfunction()

# Each case: a name, the header, then the ideas it gives in English and in
# Japanese, or REFUSED.
set(cases
  "one_line_each|// enemy_one: the user enters one enemy.\n//\n// 敵一体の値を入力する。|the user enters one enemy.|敵一体の値を入力する。"
  "lines_joined|// enemy_one: the user enters\n// one enemy.\n//\n// 敵一体の\n// 値を入力する。|the user enters one enemy.|敵一体の値を入力する。"
  "japanese_beside_ascii|// enemy_one: CEnemy.\n//\n// 敵の\n// CEnemy を使う。|CEnemy.|敵の CEnemy を使う。"
  "more_paragraphs_after|// enemy_one: one.\n//\n// 一。\n//\n// The build reads the two paragraphs above.|one.|一。"
  "no_japanese|// enemy_one: the user enters one enemy.|REFUSED"
  "another_programs_name|// enemy_two: two.\n//\n// 二。|REFUSED"
  "no_empty_line_between|// enemy_one: one.\n// 一。|REFUSED"
  "no_comment|int main() {}|REFUSED")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 header)
  list(GET fields 2 expected_en)
  set(file ${WORK}/${name}.cpp)
  file(WRITE ${file} "${header}\n\nint main() {}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -D HEADER=${file} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(expected_en STREQUAL "REFUSED")
    string(REGEX REPLACE "[ \n]+" " " err "${err}") # as cmake wraps it
    if(status EQUAL 0 OR NOT err MATCHES "does not open with the comment the build reads")
      fail("${name}: read, not refused:\n${err}")
    endif()
  else()
    list(GET fields 3 expected_ja)
    if(NOT status EQUAL 0)
      fail("${name}: refused:\n${err}")
    elseif(NOT err STREQUAL "${expected_en}|${expected_ja}\n")
      fail("${name}: read as\n  ${err}expected\n  ${expected_en}|${expected_ja}")
    endif()
  endif()
endforeach()
