# Release packages, made by cpack through the package presets:
#   cpack --preset default       a .tar.gz and a .deb of the six programs
#   cpack --preset windows-x86   a .zip of the six .exe files
# The packages land in packages/ of the build folder; the name, version and
# summary come from project(), the maintainer from ENEMY_PACKAGE_MAINTAINER.
include_guard(GLOBAL)

set(CPACK_PACKAGE_NAME enemy-series)
set(CPACK_PACKAGE_VENDOR "The Enemy series developers")
set(CPACK_PACKAGE_CONTACT "${ENEMY_PACKAGE_MAINTAINER}")
# Lines of the .deb's long description, under the summary.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Each program asks for an enemy's hit points, attack power and speed at"
       "Japanese prompts in code page 932 and shows them back. From enemy_one to"
       "enemy_registry each adds one idea of C++ classes: a humanoid, a pair, fixed"
       "arrays, a polymorphic class family and class-wide counts.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
# The web page as one file (ENEMY_WEB_PAGE), which the web preset's build
# makes: it runs the programs in a browser with no server and no network,
# so a teacher can hand it out on its own. Each package carries it beside
# the README; without it cpack stops, naming the command that makes it.
set(CPACK_ENEMY_WEB_PAGE ${ENEMY_WEB_PAGE})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RequireWebPage.cmake)

if(WIN32)
  # Unpacked, the zip is one folder with the programs beside their README,
  # each started with a double click. A component of its own keeps that flat
  # layout out of `cmake --install`, which still puts the programs in bin/.
  set(CPACK_GENERATOR ZIP)
  set(component windows_zip)
  install(TARGETS ${ENEMY_PROGRAMS} RUNTIME DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${ENEMY_WEB_PAGE} DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL OPTIONAL)
  # The manual pages as text (man/), in a folder of their own: beside the
  # programs, with the extensions hidden, each would look like a second
  # program of the same name.
  install(FILES ${ENEMY_MANUAL} DESTINATION manual COMPONENT ${component} EXCLUDE_FROM_ALL)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${component};/")
else()
  # The programs go to bin/ (add_enemy_program) and their manual pages to
  # share/man/man1 (man/). Debian's places for the licence and the history
  # are share/doc/<package>/copyright, in its machine-readable form, and
  # changelog.gz, in the form of its changelogs, compressed as its own tools
  # do (gzip -9n: no name or time stamp, so the same sources give the same
  # bytes). Both are written from cmake/debian/, the licence's text from
  # LICENSE and the maintainer from ENEMY_PACKAGE_MAINTAINER.
  set(CPACK_GENERATOR TGZ DEB)
  set(doc share/doc/${CPACK_PACKAGE_NAME})
  set(debian ${PROJECT_BINARY_DIR}/debian)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.+)$")
    message(FATAL_ERROR "LICENSE names no \"Copyright (c) <year> <holder>\" before its text")
  endif()
  set(copyright_holder "${CMAKE_MATCH_1}")
  # The text as a field's continuation lines: each indented by a space, an
  # empty one written " .".
  string(STRIP "${CMAKE_MATCH_2}" license_text)
  string(REPLACE "\n\n" "\n.\n" license_text "\n${license_text}")
  string(REPLACE "\n" "\n " license_text "${license_text}")
  string(SUBSTRING "${license_text}" 1 -1 license_text)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${debian}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${debian}/changelog @ONLY)
  add_custom_command(OUTPUT ${debian}/changelog.gz COMMAND gzip -9nkf ${debian}/changelog
                     DEPENDS ${debian}/changelog COMMENT "Compressing the changelog")
  add_custom_target(enemy_changelog ALL DEPENDS ${debian}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${debian}/copyright ${debian}/changelog.gz
          DESTINATION ${doc})
  # The web page, where the web build has made it, registered with
  # doc-base, Debian's index of the documentation a system holds.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/doc-base.in ${debian}/doc-base @ONLY)
  install(CODE "if(EXISTS \"${ENEMY_WEB_PAGE}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${doc}\" TYPE FILE
       FILES \"${ENEMY_WEB_PAGE}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc-base\" TYPE FILE
       RENAME ${CPACK_PACKAGE_NAME} FILES \"${debian}/doc-base\")
endif()")
  # A stripped install (cpack's, or cmake --install --strip) also drops the
  # compilers' version notes in .comment, as Debian's own strip step does;
  # strip alone keeps them.
  if(CMAKE_OBJCOPY)
    foreach(program IN LISTS ENEMY_PROGRAMS)
      install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
    endforeach()
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  # Depends: worked out from the programs by dpkg-shlibdeps (package dpkg-dev).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
