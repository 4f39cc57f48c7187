#!/usr/bin/env bash
# Makes sure the build tools and libraries are on this machine; installs the
# missing ones from Debian's packages (needs root or sudo).
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in cmake ninja-build g++ pkg-config libxml2-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev binutils; do
  have_pkg "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
