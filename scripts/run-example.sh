#!/usr/bin/env bash
# Builds the library with what it needs at run time and the example caller
# (nothing else), then runs the example on the embedded default host, or on
# the host folder named by NETMIVO_SIM_HOST. Arguments go to the example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target netmivo_example
exec build/default/bin/netmivo_example "$@"
