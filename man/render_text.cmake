# Renders a manual page as plain UTF-8 text, for the Windows zip, where no
# man(1) reads the page itself:
#   cmake -D GROFF=<groff> -D PAGE=<name>.1 -D TEXT=<name>.txt -P render_text.cmake
# -k reads the page's UTF-8 (through preconv); -P-cbou leaves out the escape
# sequences and overstrikes that a terminal would turn into bold and
# underlining. Any warning of groff's fails the build: the page has a fault.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GROFF} -k -ww -man -Tutf8 -P-cbou ${PAGE}
                OUTPUT_FILE ${TEXT} ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  file(REMOVE ${TEXT})
  message(FATAL_ERROR "groff could not render ${PAGE} cleanly (${status}):\n${warnings}")
endif()
