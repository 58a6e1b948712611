# Judges the headers one compile of a layer's source really opened, as listed
# by the dependency file the compiler wrote, whatever the include looked like
# (a macro, a comment before the "<", a path through another folder that leads
# to the same file). Each header, with its links resolved, must be:
# - in src/, in a folder the layer may see (its own and those it declares);
# - in Qt's include folder, in the folder of a module the layer links (or one
#   that module builds on): every module is reachable through that shared folder;
# - a header of libcups only in the layer that links it;
# - in the build folder, only in what the build generates for the layer (moc's
#   output, the headers' stubs): a header written by hand there is refused;
# anything else outside the source tree (the standard library, the system) is fine.
# Called by CompileChecked.sh after each compile with
#   -DDEPFILE=<the dependency file>  -DSOURCE=<the source compiled>
#   -DBASE=<the folder the compile ran in, where relative paths start>
#   -DSETTINGS=<the layer's settings, written by velmora_layer()>, which sets
#     LAYER, SOURCE_DIR, BINARY_DIR, GENERATED (the folders the build writes
#     for the layer), FOLDERS (the src/ folders the layer may see),
#     QT_HEADERS, QT_MODULES (QtCore;QtGui...), CUPS_HEADERS (libcups's folder), CUPS (ON/OFF).
cmake_minimum_required(VERSION 3.25)
include("${SETTINGS}")

file(READ "${DEPFILE}" deps)
# "object: source header...", its lines continued by a backslash.
string(FIND "${deps}" ": " at)
math(EXPR at "${at} + 2")
string(SUBSTRING "${deps}" ${at} -1 deps)
string(REPLACE "\\\n" " " deps "${deps}")
string(REPLACE "\\ " "\r" deps "${deps}") # an escaped blank inside a path
string(REGEX MATCHALL "[^ \t\n]+" deps "${deps}")
list(FILTER deps EXCLUDE REGEX ":$") # the empty rules some compilers add for each header
list(TRANSFORM deps REPLACE "\r" " ")

foreach(dir SOURCE_DIR BINARY_DIR QT_HEADERS CUPS_HEADERS)
  file(REAL_PATH "${${dir}}" ${dir})
endforeach()
set(generated_dirs "")
foreach(dir ${GENERATED})
  file(REAL_PATH "${dir}" dir)
  list(APPEND generated_dirs "${dir}")
endforeach()

# Sets <folder> to the first folder of <path> below <dir>, or to "" when
# <path> does not lie below it.
function(below dir path folder)
  set(found "")
  string(LENGTH "${dir}/" length)
  string(SUBSTRING "${path}" 0 ${length} start)
  if(start STREQUAL "${dir}/")
    string(SUBSTRING "${path}" ${length} -1 rest)
    string(REGEX REPLACE "/.*" "" found "${rest}")
  endif()
  set(${folder} "${found}" PARENT_SCOPE)
endfunction()

# Sets <real> to the file <path> stands for. A ".." is taken after the links
# before it are followed, as the compiler took it ("core/../app/x.h", with
# core/ a link into src/, is src/app/x.h); file(REAL_PATH) alone would drop
# "core/.." first.
function(resolve path real)
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${BASE}/${path}")
  endif()
  while(TRUE)
    string(FIND "${path}" "/../" at)
    if(at LESS 0)
      break()
    endif()
    string(SUBSTRING "${path}" 0 ${at} before)
    math(EXPR at "${at} + 3")
    string(SUBSTRING "${path}" ${at} -1 after)
    file(REAL_PATH "${before}/" before)
    get_filename_component(before "${before}" DIRECTORY)
    set(path "${before}${after}")
  endwhile()
  file(REAL_PATH "${path}" path)
  set(${real} "${path}" PARENT_SCOPE)
endfunction()

# Not the first file of the list: clang's sanitizers put their ignore list first.
resolve("${SOURCE}" source)
below("${BINARY_DIR}/layers" "${source}" stubs)
if(stubs MATCHES "\\.headers$")
  # A header taken alone (layers/core.headers/Text.h.cpp): name the header.
  get_filename_component(header "${source}" NAME_WLE)
  set(source "src/${LAYER}/${header}")
else()
  file(RELATIVE_PATH source "${SOURCE_DIR}" "${source}")
endif()

set(bad "")
set(seen "")
foreach(header ${deps})
  resolve("${header}" path)
  set(why "")
  set(what "")
  below("${SOURCE_DIR}/src" "${path}" folder)
  if(folder)
    set(what "src/${folder}")
    if(NOT folder IN_LIST FOLDERS)
      set(why "src/${folder}/ is not among the folders ${LAYER}/ may see")
    endif()
  else()
    set(generated "")
    foreach(dir ${generated_dirs})
      below("${dir}" "${path}" inside)
      if(inside)
        set(generated "${inside}")
      endif()
    endforeach()
    below("${BINARY_DIR}" "${path}" built)
    below("${SOURCE_DIR}" "${path}" elsewhere)
    below("${QT_HEADERS}" "${path}" module)
    below("${CUPS_HEADERS}" "${path}" cups)
    if(generated)
      # What the build generates for the layer (moc's output, the headers' stubs).
    elseif(built)
      set(what "build")
      set(why "it lies in the build folder but not among what the build writes for ${LAYER}/ (moc's output, the headers' stubs)")
    elseif(elsewhere)
      set(what "source")
      set(why "it lies outside the layers' folders of src/")
    elseif(module AND NOT module IN_LIST QT_MODULES)
      set(what "${module}")
      set(why "a header of ${module}, which ${LAYER}/ does not link")
    elseif(cups AND NOT CUPS)
      set(what "cups")
      set(why "a header of libcups, which ${LAYER}/ does not link")
    endif()
  endif()
  # One line for each folder or module reached: a header pulls in many of its own.
  if(why AND NOT what IN_LIST seen)
    list(APPEND seen "${what}")
    if(NOT path STREQUAL header)
      string(APPEND header " (${path})")
    endif()
    string(APPEND bad "\n  ${source} includes ${header}:\n    ${why}")
  endif()
endforeach()

if(bad)
  list(TRANSFORM FOLDERS APPEND "/")
  set(may ${FOLDERS} ${QT_MODULES})
  if(CUPS)
    list(APPEND may libcups)
  endif()
  string(REPLACE ";" ", " may "${may}")
  message(FATAL_ERROR "These includes break the layers (${LAYER}/ may include ${may}):${bad}")
endif()
