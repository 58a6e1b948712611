#!/bin/sh
# Compiles one source of a layer, then judges the headers the compiler opened
# (the dependency file it wrote) with CheckIncludes.cmake, before the build
# system reads that file or anything links the object. A refused object is
# removed, so the next build compiles and judges it again.
# Usage: CompileChecked.sh <cmake> <CheckIncludes.cmake> <layer settings> <compile command...>
# (a shell, not a CMake script, so that a failed compile ends with the
# compiler's own words and status)
cmake=$1 check=$2 settings=$3
shift 3
"$@" || exit
object= depfile= source= previous=
for arg; do
  case $previous in
    -o) object=$arg ;;
    -MF) depfile=$arg ;;
    -c) source=$arg ;;
  esac
  previous=$arg
done
# Without -c (only preprocessed), the source comes last.
[ -n "$source" ] || source=$previous
if [ -z "$depfile" ]; then
  echo "CompileChecked.sh: the compile of $object wrote no dependency file (-MF), so its includes cannot be judged" >&2
  rm -f "$object"
  exit 1
fi
if ! "$cmake" -DSETTINGS="$settings" -DDEPFILE="$depfile" -DSOURCE="$source" -DBASE="$PWD" -P "$check"; then
  rm -f "$object" "$depfile"
  exit 1
fi
# Only preprocessed (a header compiled alone): the text is not needed, only
# the dependency file, so it takes no room.
case " $* " in
  *" -E "*) : >"$object" ;;
esac
