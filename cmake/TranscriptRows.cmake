# A program's transcript rows, for every test and build step that reads
# them: the native transcript test (cmake/EmbedTranscripts.cmake) and the
# page's check (web/tools/rows.js). The rows are the files of
# programs/<program>/transcripts/; adding or removing one configures again.
include_guard(GLOBAL)

# Sets the variables named by FOLDER, FILES and LIST to `program`'s rows
# folder, its files, and a file that lists them. A row removed touches no
# file that is left, so a step that reads the folder depends on the list
# too, which is written anew when the files change.
#   enemy_transcript_rows(<program> FOLDER <var> FILES <var> LIST <var>)
function(enemy_transcript_rows program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;FILES;LIST" "")
  set(folder ${PROJECT_SOURCE_DIR}/programs/${program}/transcripts)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*)
  if(NOT files)
    message(FATAL_ERROR "${program} has no transcript rows in ${folder}")
  endif()
  set(list ${PROJECT_BINARY_DIR}/transcripts/${program}.txt)
  list(JOIN files "\n" lines)
  file(CONFIGURE OUTPUT ${list} CONTENT "${lines}\n")
  set(${arg_FOLDER} ${folder} PARENT_SCOPE)
  set(${arg_FILES} ${files} PARENT_SCOPE)
  set(${arg_LIST} ${list} PARENT_SCOPE)
endfunction()
