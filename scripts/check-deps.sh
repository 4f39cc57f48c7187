#!/usr/bin/env bash
# Makes sure the build tools and libraries are on this machine; installs the
# missing ones from Debian's packages (needs root or sudo). The Windows build
# needs the MinGW-w64 cross compiler and its smoke run Wine (Debian's command
# is `wine`, which runs 64-bit programs with wine64 installed).
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in cmake ninja-build g++ pkg-config libxml2-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev binutils \
           g++-mingw-w64-x86-64-posix wine64 wine; do
  have_pkg "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
