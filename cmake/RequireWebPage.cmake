# Run by cpack before it makes a package (CPACK_PRE_BUILD_SCRIPTS): every
# package carries the web page as one file, so none is made without it.
if(NOT EXISTS "${CPACK_ENEMY_WEB_PAGE}")
  message(FATAL_ERROR "The packages carry the web page, ${CPACK_ENEMY_WEB_PAGE}, which is not "
                      "there: make it first with scripts/web.sh --build-only (the web preset).")
endif()
