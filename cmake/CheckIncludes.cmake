# Fails when a source of a layer includes a file by a relative path
# ("../app/Globals.h"): such an include would reach past the layer's include
# root, so the direction of the layers would no longer be checked.
# Called with -DFOLDER=<the layer's folder> -DSTAMP=<file written when all is well>.
file(GLOB SOURCES "${FOLDER}/*.cpp" "${FOLDER}/*.h")
set(bad "")
foreach(source ${SOURCES})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][ \t]*\\.\\.?/")
  foreach(line ${lines})
    string(APPEND bad "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Relative includes get past the layers' include roots; include from the layer's root instead:${bad}")
endif()
file(WRITE "${STAMP}" "")
