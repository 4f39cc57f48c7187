#!/usr/bin/env bash
# usage: scripts/libxml2-mingw.sh [--fetch]
# Builds libxml2 as a static MinGW-w64 library from Debian's own source
# package, once, into a cache folder outside the work tree; the windows preset
# links it. Prints the install prefix on its last line.
# --fetch may use apt (adds a deb-src entry for the archive the machine's deb
# entries name, then `apt-get source libxml2`); without it only an already
# fetched source is built. Cache: $NETMIVO_DEPS_CACHE, else
# ${XDG_CACHE_HOME:-~/.cache}/netmivo.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
fetch=0
if [ $# -gt 1 ]; then usageOrUnknown "$2"; fi
if [ $# -eq 1 ]; then
  [ "$1" = --fetch ] || usageOrUnknown "$1"
  fetch=1
fi
cache=${NETMIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/netmivo}
src_dir=$cache/libxml2-src
prefix=$cache/libxml2-mingw
# A static library of just the parser, tree and output the team file needs:
# no network fetches (the file is read with XML_PARSE_NONET anyway) and no
# dynamic loading, so the DLL imports nothing more for them, and none of the
# HTML, XPath, schema, catalog or stream reader and writer parts the DLL
# never calls (they would stay linked through the parser's clean-up);
# compiled as the static library it is, so none of its functions is exported
# from the DLL.
options="-DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF
  -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF
  -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF -DCMAKE_C_FLAGS=-DLIBXML_STATIC
  -DLIBXML2_WITH_HTML=OFF -DLIBXML2_WITH_SCHEMAS=OFF -DLIBXML2_WITH_SCHEMATRON=OFF -DLIBXML2_WITH_CATALOG=OFF
  -DLIBXML2_WITH_XINCLUDE=OFF -DLIBXML2_WITH_XPTR=OFF -DLIBXML2_WITH_XPATH=OFF -DLIBXML2_WITH_C14N=OFF
  -DLIBXML2_WITH_DEBUG=OFF -DLIBXML2_WITH_LEGACY=OFF -DLIBXML2_WITH_PATTERN=OFF -DLIBXML2_WITH_READER=OFF
  -DLIBXML2_WITH_WRITER=OFF"
# The install is complete once the stamp (the options it was built with) is
# written; a broken earlier run, or one with other options, is built again.
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$options" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
src=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name 'libxml2-*' 2>/dev/null | head -n1 || true)
if [ -z "$src" ]; then
  if [ $fetch -eq 0 ]; then
    echo "libxml2 source not fetched yet: run scripts/check-deps.sh" >&2
    exit 1
  fi
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  command -v dpkg-source >/dev/null || $SUDO apt-get install -y -qq dpkg-dev
  if ! apt-get source --print-uris libxml2 >/dev/null 2>&1; then
    # A deb-src twin of every deb entry of the machine's own archive.
    list=/etc/apt/sources.list.d/netmivo-deb-src.sources
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$list" ] && continue
      sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/'
      echo
    done | $SUDO tee "$list" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee -a /etc/apt/sources.list.d/netmivo-deb-src.list >/dev/null || true
    fi
    $SUDO apt-get update -qq
  fi
  rm -rf "$src_dir.tmp"
  mkdir -p "$src_dir.tmp"
  (cd "$src_dir.tmp" && apt-get source -qq libxml2)
  rm -rf "$src_dir"
  mv "$src_dir.tmp" "$src_dir"
  src=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name 'libxml2-*' | head -n1)
fi
build=$cache/libxml2-build
rm -rf "$build" "$prefix"
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  $options >"$cache/libxml2-build.log" 2>&1 ||
  { cat "$cache/libxml2-build.log" >&2; exit 1; }
cmake --build "$build" -j"${NETMIVO_JOBS:-6}" >>"$cache/libxml2-build.log" 2>&1 &&
  cmake --install "$build" >>"$cache/libxml2-build.log" 2>&1 ||
  { tail -n 40 "$cache/libxml2-build.log" >&2; exit 1; }
rm -rf "$build" "$prefix/share/doc" "$prefix/share/man"
echo "$options" >"$prefix/.built"
echo "$prefix"
