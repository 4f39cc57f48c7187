#!/usr/bin/env bash
# The DLL's export table (read with the MinGW objdump) equals the names of the
# module-definition file, name for name, undecorated.
set -euo pipefail
objdump=$1 dll=$2 def=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$objdump" -p "$dll" |
  awk '/^\[Ordinal\/Name Pointer\] Table/ {f = 1; next} f && /^\t\[/ {print $NF; next} f {f = 0}' |
  sort > "$tmp/dll"
sed -e 's/;.*//' "$def" |
  awk '/^[[:space:]]*EXPORTS[[:space:]]*$/ {f = 1; next} f && NF {print $1}' |
  sort > "$tmp/def"
if ! diff -u "$tmp/def" "$tmp/dll"; then
  echo "export table of $(basename "$dll") differs from $(basename "$def") (- .def only, + DLL only)" >&2
  exit 1
fi
echo "$(wc -l < "$tmp/dll") exports, the same as the .def"
