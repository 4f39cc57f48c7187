#!/usr/bin/env bash
# Builds and runs every test in the default build, installs that build into a
# temporary prefix and builds and runs the example against it (pkg-config and
# find_package), runs every test in the AddressSanitizer +
# UndefinedBehaviorSanitizer build and in the ThreadSanitizer build, checks
# that no simulated host folder was left behind, then runs each fuzz target
# for a short bounded time under the sanitizers. Warnings are errors here (the
# presets read NETMIVO_WERROR from the environment).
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
scripts/test-install.sh build/default
cmake --workflow --preset asan
cmake --workflow --preset tsan
left=$(find "$run_tmp" -maxdepth 1 -name 'netmivo-host-*')
if [ -n "$left" ]; then
  echo "host folders left behind: $left" >&2
  exit 1
fi
scripts/run-fuzz.sh "${FUZZ_SECONDS:-20}"
