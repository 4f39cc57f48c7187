#!/usr/bin/env bash
# Builds and runs every test in the default build, installs that build into a
# temporary prefix and builds and runs the example against it (pkg-config and
# find_package), runs every test in the AddressSanitizer +
# UndefinedBehaviorSanitizer build, then runs each fuzz target for a short
# bounded time under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
cmake --workflow --preset default
scripts/test-install.sh build/default
cmake --workflow --preset asan
scripts/run-fuzz.sh "${FUZZ_SECONDS:-20}"
