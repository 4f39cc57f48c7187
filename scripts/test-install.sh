#!/usr/bin/env bash
# usage: scripts/test-install.sh [<build folder, default build/default>]
# Installs a build into a temporary prefix, once as it is and once with
# `cmake --install --strip`, and checks each as a caller outside the tree
# would see it: the library exports the listed names only, carries a
# versioned SONAME and no build-folder path; its private companions sit in
# lib/netmivo (system32 beside them), not in the public library folder; the
# example builds against the prefix with pkg-config and with find_package and
# lists the adapters of the default host, also after the prefix has been
# moved; sim_host_dump answers --help. No host folder may be left behind.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
[ $# -le 1 ] || usageOrUnknown "$2"
if [ $# -eq 1 ] && [[ "$1" == -* ]]; then usageOrUnknown "$1"; fi
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build/default}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/netmivo-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "test-install: $*" >&2; exit 1; }
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
unset NETMIVO_SIM_HOST NETMIVO_SIM_KEEP_HOST
cc=${CC:-cc}
version=$(sed -n 's/^project(netMIVOAPI VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Runs a built caller and checks that it listed the default host's adapters.
runCaller() {
  local out
  out=$("$@") || fail "$1 failed: $out"
  grep -q "^adapter 0 " <<<"$out" || fail "$1 listed no adapter: $out"
}

# pkg-config: the caller names the run-time folder itself.
pcBuild() {
  local pfx=$1 exe=$2 flags
  flags=$(PKG_CONFIG_PATH="$(dirname "$(find "$pfx" -name netMIVOAPI.pc | head -n 1)")" \
          pkg-config --cflags --libs netMIVOAPI)
  # shellcheck disable=SC2086
  "$cc" -std=c11 -Wall -Werror -o "$exe" examples/example.c $flags \
    -Wl,-rpath,"$(dirname "$(find "$pfx" -name 'libnetMIVOAPI_x64_mt.so' | head -n 1)")"
}

# checkPrefix NAME [install options]: installs into $work/NAME and checks it.
checkPrefix() {
  local name=$1
  shift
  local prefix=$work/$name
  cmake --install "$build" --prefix "$prefix" "$@" >/dev/null
  checkLayout "$prefix"
  pcBuild "$prefix" "$work/$name-example-pc"
  runCaller "$work/$name-example-pc"

  # find_package: the example's own project on its own.
  cmake -S examples -B "$work/$name-example-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$work/$name-example-cmake" >/dev/null
  runCaller "$work/$name-example-cmake/netmivo_example"

  # The prefix can be moved: the library finds its companions and stand-ins.
  mv "$prefix" "$work/$name-moved"
  pcBuild "$work/$name-moved" "$work/$name-example-moved"
  runCaller "$work/$name-example-moved"
  "$work/$name-moved/bin/sim_host_dump" --help | grep -q "^usage: sim_host_dump" ||
    fail "sim_host_dump --help gives no usage"
}

checkLayout() {
  local prefix=$1
  lib=$(find "$prefix" -name 'libnetMIVOAPI_x64_mt.so.*.*' -type f | head -n 1)
  [ -n "$lib" ] || fail "no versioned library under $prefix"
  libdir=$(dirname "$lib")
  [ "$(basename "$lib")" = "libnetMIVOAPI_x64_mt.so.$version" ] || fail "library file $(basename "$lib"), version $version"
  [ -L "$libdir/libnetMIVOAPI_x64_mt.so" ] || fail "no link-time name libnetMIVOAPI_x64_mt.so"

  # SONAME carries the major version; no installed binary names the build.
  readelf -d "$lib" | grep -q "(SONAME).*\[libnetMIVOAPI_x64_mt.so.${version%%.*}\]" || fail "no versioned SONAME"
  while IFS= read -r elf; do
    if readelf -d "$elf" 2>/dev/null | grep -E '\((RPATH|RUNPATH)\)' | grep -q -e "$build" -e "$root"; then
      fail "$elf carries a build path: $(readelf -d "$elf" | grep -E 'R(UN)?PATH')"
    fi
    if ldd "$elf" 2>/dev/null | grep -q "not found"; then
      fail "$elf misses a library: $(ldd "$elf" | grep 'not found')"
    fi
  done < <(find "$prefix" -type f \( -name '*.so*' -o -name '*.dll' -o -name '*.exe' -o -path "$prefix/bin/*" \))

  # Exactly the names of the module-definition file are exported.
  diff <(awk '/^EXPORTS/{on=1; next} on && NF {sub(/;.*/, ""); if ($1 != "") print $1}' src/netMIVOAPI.def | sort) \
       <(nm -D --defined-only --format=posix "$lib" | awk '$2 != "A" {sub(/@.*/, "", $1); print $1}' | sort) \
    || fail "exported names differ from src/netMIVOAPI.def"


  # The private companions in a folder of their own, none in the public one.
  local private=$libdir/netmivo
  for f in libwzplatform.so libWZtools.so libwz_r4v_npar.so system32/wzmivo.dll system32/wer.dll \
           system32/wznic.exe system32/wzvt.exe; do
    [ -f "$private/$f" ] || fail "no $f in $private"
  done
  for f in libwzplatform.so libWZtools.so libwz_r4v_npar.so system32; do
    [ ! -e "$libdir/$f" ] || fail "$f in the public folder $libdir"
  done
  [ -x "$prefix/bin/sim_host_dump" ] || fail "no bin/sim_host_dump"
}

checkPrefix prefix
checkPrefix stripped --strip
# A stripped install keeps no symbol table in any binary.
while IFS= read -r elf; do
  if readelf -S "$elf" | grep -q '\.symtab'; then fail "$elf was not stripped"; fi
done < <(find "$work/stripped-moved" -type f \( -name '*.so*' -o -name '*.dll' -o -name '*.exe' -o -name sim_host_dump \))

left=$(find "$TMPDIR" -maxdepth 1 -name 'netmivo-host-*')
[ -z "$left" ] || fail "host folders left behind: $left"
echo "test-install: installed as built and stripped, built with pkg-config and find_package, ran from each prefix and after a move"
