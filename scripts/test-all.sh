#!/usr/bin/env bash
# usage: scripts/test-all.sh
# Builds and runs every test in the default build, runs them once more with
# the simulated host's caches off (NETMIVO_SIM_NO_CACHE=1: a kept answer that
# differs from the store's fails a test), installs that build into a
# temporary prefix (as it is and stripped) and builds and runs the example
# against it (pkg-config and find_package), runs every test in the
# AddressSanitizer + UndefinedBehaviorSanitizer build and in the
# ThreadSanitizer build, checks that no simulated host folder was left behind,
# builds the Windows DLL with MinGW-w64 and runs its checks and smoke run under
# Wine, then runs each fuzz target for a short bounded time under the
# sanitizers. Warnings are errors here (the presets read NETMIVO_WERROR from
# the environment). A test run prints one line per failing test and its
# summary; the whole output of a run is in the build's
# Testing/Temporary/LastTest.log. FUZZ_SECONDS sets the time per fuzz target
# (default 20).
set -euo pipefail
. "$(dirname "$0")/usage.sh"
[ $# -eq 0 ] || usageOrUnknown "$1"
cd "$(dirname "$0")/.."
scripts/check-deps.sh
export NETMIVO_WERROR=ON
# The tests' temporary folders go into one folder of this run, so what they
# leave behind can be seen.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/netmivo-test-all-XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT
export TMPDIR=$run_tmp

# runTests PRESET [ctest arguments]: the preset's tests, one line per test
# that did not pass, then the summary.
runTests() {
  local preset=$1
  shift
  echo "== tests of $preset"
  # Names may hold blanks and dots: the name ends at the last run of dots.
  if ! ctest --preset "$preset" "$@" 2>&1 | sed -n -E \
      -e '/Test +#[0-9]+: .* Passed +[0-9.]+ sec$/d' \
      -e 's/^.*Test +#[0-9]+: (.*[^. ]) *\.{3,} *\**Skipped.*$/SKIPPED \1/p' -e t \
      -e 's/^.*Test +#[0-9]+: (.*[^. ]) *\.{3,} *\**(.*[^ ]) *$/FAILED \1 (\2)/p' \
      -e '/tests passed, .* tests failed out of/p' -e '/^Total Test time/p'; then
    echo "test run of $preset failed; its whole output: build/$preset/Testing/Temporary/LastTest.log" >&2
    return 1
  fi
}
# buildAndTest PRESET: configure, build, run the tests.
buildAndTest() {
  cmake --preset "$1"
  cmake --build --preset "$1"
  runTests "$1"
}

buildAndTest default
echo "== without the simulated host's caches"
NETMIVO_SIM_NO_CACHE=1 runTests default
scripts/test-install.sh build/default
buildAndTest asan
buildAndTest tsan
left=$(find "$run_tmp" -maxdepth 1 -name 'netmivo-host-*')
if [ -n "$left" ]; then
  echo "host folders left behind: $left" >&2
  exit 1
fi
# The Windows build: the export table against the .def, and the smoke run
# under Wine. Without the cross compiler or Wine it says so and why.
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "Windows build and Wine run SKIPPED: the MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix) is not installed" >&2
elif ! scripts/libxml2-mingw.sh >/dev/null; then
  echo "Windows build and Wine run SKIPPED: no libxml2 for MinGW-w64 (its source could not be fetched)" >&2
elif ! command -v wine >/dev/null; then
  cmake --preset windows && cmake --build --preset windows
  echo "Wine run SKIPPED: wine is not installed (Debian's wine64 and wine); the Windows DLL was built but not run" >&2
  runTests windows -R windows_exports
else
  buildAndTest windows
fi
scripts/run-fuzz.sh "${FUZZ_SECONDS:-20}"
