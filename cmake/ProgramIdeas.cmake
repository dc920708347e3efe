# What each program is, as its main.cpp says at its top: the one reader of
# that header comment, for the manual pages (man/) and the web page (web/).
# The header opens the file with two paragraphs of "//" lines, an empty
# "//" line between them, and may go on with more:
#   // enemy_one: the user enters ... (the idea in English, after the name)
#   //
#   // 敵一体の ... (the same in Japanese)
# A main.cpp whose header is not so stops the configuration.
include_guard(GLOBAL)

# Sets `out_en` and `out_ja` to the idea of `program`, whose main.cpp is
# `main`, in English and in Japanese: each paragraph's lines joined by a
# space, but none where a line breaks between two Japanese characters.
function(enemy_program_idea program main out_en out_ja)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${main})
  file(READ ${main} source)
  string(REGEX MATCH "^(//[^\n]*\n)+" header "${source}")
  set(line "// [^\n]+\n")
  if(NOT header MATCHES "^// ${program}: ([^\n]+\n(${line})*)//\n((${line})+)(//\n|$)")
    message(FATAL_ERROR "${main} does not open with the comment the build reads:\n"
                        "  // ${program}: <what it does, in English>\n  //\n"
                        "  // <the same, in Japanese>")
  endif()
  set(en "${CMAKE_MATCH_1}")
  set(ja "// ${CMAKE_MATCH_3}")
  foreach(idea IN ITEMS en ja)
    string(REGEX REPLACE "([^ -~])\n// ([^ -~])" "\\1\\2" joined "${${idea}}")
    string(REPLACE "\n// " " " joined "${joined}")
    string(REGEX REPLACE "^// " "" joined "${joined}")
    string(STRIP "${joined}" ${idea})
  endforeach()
  set(${out_en} "${en}" PARENT_SCOPE)
  set(${out_ja} "${ja}" PARENT_SCOPE)
endfunction()
