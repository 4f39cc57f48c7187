#!/usr/bin/env bash
# Builds and runs every test in the default build, in the AddressSanitizer +
# UndefinedBehaviorSanitizer build and in the ThreadSanitizer build, then runs
# each fuzz target for a short bounded time under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
cmake --workflow --preset default
cmake --workflow --preset asan
cmake --workflow --preset tsan
scripts/run-fuzz.sh "${FUZZ_SECONDS:-20}"
