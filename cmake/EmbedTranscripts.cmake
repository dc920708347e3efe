# Writes a program's transcript rows into a C++ source for its transcript
# test, so that the test runs with nothing beside it (under Wine, or from an
# unpacked package). The rows are programs/<program>/transcripts/: <Row>.input
# holds the bytes on standard input, <Row>.dialogue the expected dialogue in
# UTF-8, and <Row>.note, if any, says what the row is about. The bytes go in
# as arrays of numbers, since MSVC limits the length of a string literal.
#   cmake -D PROGRAM=<program> -D ROWS=<folder> -D OUTPUT=<source> -P cmake/EmbedTranscripts.cmake

# The bytes of `file` as numbers, sixteen to a line, into `variable`.
function(byte_lines file variable)
  file(READ ${file} hex HEX)
  string(REPEAT "[0-9a-f][0-9a-f]" 16 line_of_bytes)
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " hex "${hex}")
  string(REGEX REPLACE " \n" "\n    " hex "${hex}")
  string(STRIP "${hex}" hex)
  set(${variable} "${hex}" PARENT_SCOPE)
endfunction()

file(GLOB files RELATIVE ${ROWS} ${ROWS}/*)
list(SORT files)
set(rows)
foreach(file IN LISTS files)
  if(NOT file MATCHES "^([A-Za-z0-9]+)\\.(input|dialogue|note)$")
    message(FATAL_ERROR "${ROWS}/${file}: a row's files are <Row>.input, <Row>.dialogue and "
                        "<Row>.note, the row's name in letters and digits")
  endif()
  list(APPEND rows ${CMAKE_MATCH_1})
endforeach()
list(REMOVE_DUPLICATES rows)
if(NOT rows)
  message(FATAL_ERROR "${PROGRAM} has no transcript rows in ${ROWS}")
endif()

# All the rows' bytes in one array, each row's input and then its dialogue;
# each row says where its two parts are.
set(bytes "")
set(table "")
set(at 0)
foreach(row IN LISTS rows)
  set(parts "")
  foreach(part input dialogue)
    set(file ${ROWS}/${row}.${part})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "The transcript row ${row} of ${PROGRAM} has no ${file}")
    endif()
    file(SIZE ${file} size)
    string(APPEND bytes "    // ${row}.${part}\n")
    if(size GREATER 0)
      byte_lines(${file} lines)
      string(APPEND bytes "    ${lines}\n")
    endif()
    string(APPEND parts ", Part(${at}, ${size})")
    math(EXPR at "${at} + ${size}")
  endforeach()
  string(APPEND table "    {\"${row}\"${parts}},\n")
endforeach()
if(at EQUAL 0)
  message(FATAL_ERROR "Every transcript row of ${PROGRAM} in ${ROWS} is empty")
endif()

# The instantiation's name, as the test names show it: "enemy_one" as "EnemyOne".
string(REPLACE "_" ";" words ${PROGRAM})
set(suite "")
foreach(word IN LISTS words)
  string(SUBSTRING ${word} 0 1 first)
  string(SUBSTRING ${word} 1 -1 rest)
  string(TOUPPER ${first} first)
  string(APPEND suite ${first}${rest})
endforeach()

string(CONFIGURE [[
// The transcript rows of @PROGRAM@, written from @ROWS@
// by cmake/EmbedTranscripts.cmake at build time.
#include <cstddef>
#include <string>

#include "transcript.h"

namespace {

const unsigned char kBytes[] = {
@bytes@};

std::string Part(std::size_t at, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(kBytes) + at, size);
}

const Transcript kTranscripts[] = {
@table@};

INSTANTIATE_TRANSCRIPTS(@suite@, kTranscripts);

}  // namespace
]] source @ONLY)
# Written even when unchanged, so that the build sees it newer than the rows.
file(WRITE ${OUTPUT} "${source}")
