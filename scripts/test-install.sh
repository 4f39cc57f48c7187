#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks it as a caller outside
# the tree would see it: the library exports the listed names only, carries a
# versioned SONAME and no build-folder path, and the example builds against
# the prefix with pkg-config and with find_package and lists the adapters of
# the default host, also after the prefix has been moved. No host folder may
# be left behind.
#   scripts/test-install.sh [build folder, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build/default}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/netmivo-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "test-install: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
lib=$(find "$prefix" -name 'libnetMIVOAPI_x64_mt.so.*.*' -type f | head -n 1)
[ -n "$lib" ] || fail "no versioned library under $prefix"
libdir=$(dirname "$lib")
version=$(sed -n 's/^project(netMIVOAPI VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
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
done < <(find "$prefix" -type f \( -name '*.so*' -o -name '*.dll' -o -name '*.exe' \))

# Exactly the names of the module-definition file are exported.
diff <(awk '/^EXPORTS/{on=1; next} on && NF {sub(/;.*/, ""); if ($1 != "") print $1}' src/netMIVOAPI.def | sort) \
     <(nm -D --defined-only --format=posix "$lib" | awk '$2 != "A" {sub(/@.*/, "", $1); print $1}' | sort) \
  || fail "exported names differ from src/netMIVOAPI.def"

export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
unset NETMIVO_SIM_HOST NETMIVO_SIM_KEEP_HOST
cc=${CC:-cc}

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
pcBuild "$prefix" "$work/example-pc"
runCaller "$work/example-pc"

# find_package: the example's own project on its own.
cmake -S examples -B "$work/example-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/example-cmake" >/dev/null
runCaller "$work/example-cmake/netmivo_example"

# The prefix can be moved: the library finds its companions and stand-ins.
mv "$prefix" "$work/moved"
pcBuild "$work/moved" "$work/example-moved"
runCaller "$work/example-moved"

left=$(find "$TMPDIR" -maxdepth 1 -name 'netmivo-host-*')
[ -z "$left" ] || fail "host folders left behind: $left"
echo "test-install: installed, built with pkg-config and find_package, ran from $prefix and after a move"
