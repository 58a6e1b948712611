# Fails when a source of a layer includes a file the layer's include root does
# not stand for:
# - a path with "..", or one that starts with "./" or "/" ("quotes/../app/Globals.h"):
#   it reaches past the root, so the direction of the layers would no longer be checked;
# - a header of a Qt module the layer does not link (<QtGui/QColor> in core/):
#   every module is reachable through Qt's shared include folder;
# - a header of libcups outside the layer that links it.
# Called with
#   -DFOLDER=<the layer's folder> -DSTAMP=<file written when all is well>
#   -DQT_HEADERS=<Qt's include folder, holding QtCore/...>
#   -DQT_MODULES=<the modules the layer may include, comma-separated: QtCore,QtGui>
#   -DCUPS=<ON when the layer links libcups>
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" QT_MODULES "${QT_MODULES}")
file(GLOB SOURCES "${FOLDER}/*.cpp" "${FOLDER}/*.h")
get_filename_component(layer "${FOLDER}" NAME)
set(bad "")
foreach(source ${SOURCES})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<][ \t]*([^\">]*)[\">].*$" "\\1" header "${line}")
    string(STRIP "${header}" header)
    set(why "")
    if(header MATCHES "\\.\\." OR header MATCHES "^\\.?/")
      set(why "a relative or absolute path gets past the layer's include root; include from the root instead")
    elseif(header MATCHES "^(Qt[A-Za-z0-9]*)/" AND IS_DIRECTORY "${QT_HEADERS}/${CMAKE_MATCH_1}")
      if(NOT CMAKE_MATCH_1 IN_LIST QT_MODULES)
        set(why "${layer}/ does not link ${CMAKE_MATCH_1}")
      endif()
    elseif(NOT header MATCHES "/")
      # A header named alone (<QColor>) is Qt's when a module's folder holds it.
      file(GLOB owners LIST_DIRECTORIES false RELATIVE "${QT_HEADERS}" "${QT_HEADERS}/Qt*/${header}")
      if(owners)
        set(linked FALSE)
        foreach(owner ${owners})
          string(REGEX REPLACE "/.*" "" module "${owner}")
          if(module IN_LIST QT_MODULES)
            set(linked TRUE)
          endif()
        endforeach()
        if(NOT linked)
          string(REPLACE ";" ", " owners "${owners}")
          set(why "a header of ${owners}, which ${layer}/ does not link")
        endif()
      endif()
    elseif(header MATCHES "^cups/" AND NOT CUPS)
      set(why "${layer}/ does not link libcups")
    endif()
    if(why)
      string(APPEND bad "\n  ${source}: ${line}\n    (${why})")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" ", " modules "${QT_MODULES}")
  message(FATAL_ERROR "These includes break the layers (${layer}/ may include its declared folders and ${modules}):${bad}")
endif()
file(WRITE "${STAMP}" "")
