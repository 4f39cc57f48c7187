#!/bin/sh
# Link launcher of the Windows DLL: runs the link, then moves the debug
# information into OUTPUT.debug and leaves the DLL stripped, with a
# .gnu_debuglink naming that file.
#   split-debug-link.sh OBJCOPY LINK-COMMAND...
set -e
objcopy=$1
shift
"$@"
out=
while [ $# -gt 0 ]; do
  if [ "$1" = -o ]; then out=$2; fi
  shift
done
[ -n "$out" ] || exit 0
case $out in *.dll) ;; *) exit 0 ;; esac
dir=$(dirname "$out") name=$(basename "$out")
# Run beside the DLL: the link names the debug file without its folder.
cd "$dir"
"$objcopy" --only-keep-debug "$name" "$name.debug"
"$objcopy" --strip-debug --strip-unneeded --add-gnu-debuglink="$name.debug" "$name"
