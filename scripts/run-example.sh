#!/usr/bin/env bash
# Builds the library and runs the example caller on the embedded default host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
unset NETMIVO_SIM_HOST
exec build/default/bin/netmivo_example "$@"
