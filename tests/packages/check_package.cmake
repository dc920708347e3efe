# One check of the release packages, run by CTest (tests/packages):
#   cmake -D CHECK=<check> -D <name>=<value>... -P check_package.cmake
#
#   make       runs cpack with CONFIG, making the packages afresh in
#              PACKAGES, and unpacks each into UNPACKED: the .deb into deb/,
#              the folder in the .zip into zip/
#   contents   the one package in PACKAGES that PATTERN matches lists every
#              path of EXPECTED (separated by commas), under any folder
#   deb-fields the .deb in PACKAGES names the package NAME, the version
#              VERSION and a maintainer, and depends on the C library
#   manual     FOLDER holds a manual page for each of PROGRAMS (separated by
#              commas): <program>.1.gz, read with man as a person would,
#              without a warning, or <program>.txt, plain text without
#              escape sequences or overstrikes. Each names its program
#              with a summary, tells its dialogue, and refers to every
#              other program of PROGRAMS.
#   lintian    lintian finds nothing wrong with the .deb in PACKAGES: no
#              error, no warning, and no informational tag but those of
#              ALLOWED (separated by commas)
#   windows    every .exe in FOLDER is a console program in the file format
#              FORMAT that needs no DLL beyond the system's (the C and C++
#              run times are linked in), as OBJDUMP reads it
cmake_minimum_required(VERSION 3.25)

# Runs the command given, and fails with its output when it fails.
function(run output)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${out}")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

# The one package in PACKAGES whose name matches `pattern`.
function(one_package output pattern)
  file(GLOB found "${PACKAGES}/${pattern}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package ${pattern} in ${PACKAGES}, found: ${found}")
  endif()
  set(${output} ${found} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "make")
  file(REMOVE_RECURSE ${PACKAGES} ${UNPACKED})
  file(MAKE_DIRECTORY ${UNPACKED})
  run(made ${CMAKE_CPACK_COMMAND} --config ${CONFIG})
  message("${made}")
  file(GLOB debs ${PACKAGES}/*.deb)
  foreach(deb IN LISTS debs)
    run(ignored dpkg-deb -x ${deb} ${UNPACKED}/deb)
  endforeach()
  file(GLOB zips ${PACKAGES}/*.zip)
  foreach(zip IN LISTS zips)
    file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${UNPACKED}/zip-file)
    file(GLOB folder ${UNPACKED}/zip-file/*)
    file(RENAME ${folder} ${UNPACKED}/zip)
  endforeach()

elseif(CHECK STREQUAL "contents")
  one_package(package "${PATTERN}")
  if(package MATCHES "\\.deb$")
    run(listing dpkg-deb -c ${package})
  else()
    run(listing ${CMAKE_COMMAND} -E tar tf ${package})
  endif()
  set(missing "")
  string(REPLACE "," ";" expected "${EXPECTED}")
  foreach(path IN LISTS expected)
    string(FIND "\n${listing}\n" "/${path}\n" at)
    string(FIND "\n${listing}\n" "\n${path}\n" atTop)
    if(at EQUAL -1 AND atTop EQUAL -1)
      list(APPEND missing ${path})
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "${package} lacks ${missing}; it lists:\n${listing}")
  endif()

elseif(CHECK STREQUAL "deb-fields")
  one_package(deb "*.deb")
  foreach(field IN ITEMS Package Version Maintainer Depends)
    run(value dpkg-deb -f ${deb} ${field})
    string(STRIP "${value}" ${field})
    message("${field}: ${${field}}")
  endforeach()
  if(NOT Package STREQUAL NAME OR NOT Version STREQUAL VERSION OR Maintainer STREQUAL ""
     OR NOT Depends MATCHES "(^| )libc6")
    message(FATAL_ERROR "expected the package ${NAME}, version ${VERSION}, a maintainer and "
                        "the C library among the dependencies")
  endif()

elseif(CHECK STREQUAL "manual")
  string(REPLACE "," ";" programs "${PROGRAMS}")
  string(ASCII 8 backspace)
  string(ASCII 27 escape)
  foreach(program IN LISTS programs)
    if(EXISTS ${FOLDER}/${program}.txt)
      file(READ ${FOLDER}/${program}.txt text)
      if(text MATCHES "[${backspace}${escape}]")
        message(FATAL_ERROR "${program}.txt holds a terminal's escape sequences or overstrikes")
      endif()
    else()
      find_program(man man)
      if(NOT man)
        message(FATAL_ERROR "no man to read the pages with (Debian's man-db)")
      endif()
      # In a UTF-8 locale, as a person who reads Japanese would.
      set(ENV{LC_ALL} C.UTF-8)
      set(ENV{MANWIDTH} 80)
      execute_process(COMMAND ${man} --warnings -l ${FOLDER}/${program}.1.gz
                      OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
      if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "man ${program} failed (${status}):\n${warnings}")
      endif()
    endif()
    set(others ${programs})
    list(REMOVE_ITEM others ${program})
    if(NOT text MATCHES "\nNAME\n +${program} - [a-z]")
      message(FATAL_ERROR "the page of ${program} does not name it with a summary:\n${text}")
    elseif(NOT text MATCHES "\nDIALOGUE\n +[A-Z]")
      message(FATAL_ERROR "the page of ${program} does not tell its dialogue:\n${text}")
    endif()
    string(REGEX REPLACE ".*\nSEE ALSO\n" "" seeAlso "${text}")
    foreach(other IN LISTS others)
      string(FIND "${seeAlso}" "${other}(1)" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "the page of ${program} does not refer to ${other}:\n${text}")
      endif()
    endforeach()
  endforeach()

elseif(CHECK STREQUAL "lintian")
  one_package(deb "*.deb")
  find_program(lintian lintian)
  if(NOT lintian)
    message(FATAL_ERROR "no lintian to check ${deb} with (Debian's lintian)")
  endif()
  # Every tag, however many times it is found, informational ones too; the
  # tags are judged below, so lintian's status tells only whether it ran.
  execute_process(COMMAND ${lintian} --display-info --tag-display-limit 0 --fail-on none ${deb}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  message("${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian failed (${status}):\n${err}")
  endif()
  string(REPLACE "," ";" allowed "${ALLOWED}")
  string(REGEX MATCHALL "(^|\n)[A-Z]: [^ ]+ [^ \n]+" tags "${out}")
  set(refused "")
  set(seen "")
  foreach(line IN LISTS tags)
    string(REGEX MATCH "([A-Z]): [^ ]+ ([^ \n]+)" ignored "${line}")
    set(tag ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "I" AND tag IN_LIST allowed)
      list(APPEND seen ${tag})
    else()
      list(APPEND refused "${CMAKE_MATCH_1}: ${tag}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES refused)
  if(refused)
    list(JOIN refused "\n  " refused)
    message(FATAL_ERROR "lintian finds in ${deb}:\n  ${refused}")
  endif()
  # A tag allowed but no longer found can go from the list.
  foreach(tag IN LISTS allowed)
    if(NOT tag IN_LIST seen)
      message("no longer found, and allowed for nothing: ${tag}")
    endif()
  endforeach()

elseif(CHECK STREQUAL "windows")
  file(GLOB programs ${FOLDER}/*.exe)
  if(NOT programs)
    message(FATAL_ERROR "no programs in ${FOLDER}")
  endif()
  foreach(program IN LISTS programs)
    run(headers ${OBJDUMP} -p ${program})
    if(NOT headers MATCHES "file format ${FORMAT}\n")
      message(FATAL_ERROR "${program} is not ${FORMAT}")
    elseif(NOT headers MATCHES "Subsystem[^\n]*\\(Windows CUI\\)")
      message(FATAL_ERROR "${program} is not a console program")
    elseif(headers MATCHES "DLL Name: *(libstdc|libgcc|libwinpthread)[^\n]*")
      message(FATAL_ERROR "${program} needs ${CMAKE_MATCH_0}")
    endif()
  endforeach()

else()
  message(FATAL_ERROR "no check named '${CHECK}'")
endif()
