#!/usr/bin/env bash
# Builds and runs every test in the default build, runs them once more with
# the simulated host's caches off (NETMIVO_SIM_NO_CACHE=1: a kept answer that
# differs from the store's fails a test), installs that build into a
# temporary prefix and builds and runs the example against it (pkg-config and
# find_package), runs every test in the AddressSanitizer +
# UndefinedBehaviorSanitizer build and in the ThreadSanitizer build, checks
# that no simulated host folder was left behind, builds the Windows DLL with
# MinGW-w64 and runs its checks and smoke run under Wine, then runs each fuzz
# target for a short bounded time under the sanitizers. Warnings are errors
# here (the presets read NETMIVO_WERROR from the environment).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
export NETMIVO_WERROR=ON
# The tests' temporary folders go into one folder of this run, so what they
# leave behind can be seen.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/netmivo-test-all-XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT
export TMPDIR=$run_tmp
cmake --workflow --preset default
NETMIVO_SIM_NO_CACHE=1 ctest --preset default
scripts/test-install.sh build/default
cmake --workflow --preset asan
cmake --workflow --preset tsan
left=$(find "$run_tmp" -maxdepth 1 -name 'netmivo-host-*')
if [ -n "$left" ]; then
  echo "host folders left behind: $left" >&2
  exit 1
fi
# The Windows build: the export table against the .def, and the smoke run
# under Wine. Without the cross compiler or Wine it says so and why.
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "Windows build and Wine run SKIPPED: the MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix) is not installed" >&2
elif ! command -v wine >/dev/null; then
  cmake --preset windows && cmake --build --preset windows
  echo "Wine run SKIPPED: wine is not installed (Debian's wine64 and wine); the Windows DLL was built but not run" >&2
  ctest --preset windows -R windows_exports
else
  cmake --workflow --preset windows
fi
scripts/run-fuzz.sh "${FUZZ_SECONDS:-20}"
