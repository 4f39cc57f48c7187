#!/usr/bin/env bash
# usage: scripts/check-deps.sh
# Makes sure the build tools and libraries are on this machine; installs the
# missing ones from Debian's packages (needs root or sudo). The Windows build
# needs the MinGW-w64 cross compiler and its smoke run Wine (Debian's command
# is `wine`, which runs 64-bit programs with wine64 installed); when those
# cannot be installed the Linux builds go on and test-all.sh says that the
# Windows run was skipped.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
[ $# -eq 0 ] || usageOrUnknown "$1"
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=0
# install_missing FATAL PACKAGE...: installs those not installed yet.
install_missing() {
  local fatal=$1
  shift
  local need=()
  for pkg in "$@"; do
    have_pkg "$pkg" || need+=("$pkg")
  done
  [ ${#need[@]} -gt 0 ] || return 0
  echo "installing: ${need[*]}"
  if [ $updated -eq 0 ]; then
    $SUDO apt-get update -qq || [ "$fatal" = no ]
    updated=1
  fi
  if ! DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"; then
    [ "$fatal" = yes ] && exit 1
    echo "could not install ${need[*]}: the Windows build or its Wine run will be skipped" >&2
  fi
}
install_missing yes cmake ninja-build g++ pkg-config libxml2-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev clang \
  libclang-rt-14-dev binutils
install_missing no g++-mingw-w64-x86-64-posix wine64 wine
# libxml2 for the Windows DLL, from Debian's source package: fetched once and
# built once into a cache folder outside the work tree (the windows preset
# builds it from there if it is not built yet).
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  install_missing no dpkg-dev
  if ! "$(dirname "$0")/libxml2-mingw.sh" --fetch >/dev/null; then
    echo "could not fetch or build libxml2 for MinGW-w64: the Windows build will be skipped" >&2
  fi
fi
