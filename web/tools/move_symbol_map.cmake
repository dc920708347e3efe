# Moves a program's symbol map out of the site: cmake -D FROM=<map> -D TO=<path> -P.
# emcc writes the map beside the module at each link; where the module was
# not linked again, the map moved the last time stands.
if(EXISTS "${FROM}")
  file(RENAME "${FROM}" "${TO}")
elseif(EXISTS "${TO}")
  file(TOUCH_NOCREATE "${TO}")
else()
  message(FATAL_ERROR "No symbol map at ${FROM}: link the program again")
endif()
