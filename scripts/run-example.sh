#!/usr/bin/env bash
# Builds the library and runs the example caller on the embedded default host;
# with --demo, in demo mode on a fresh copy of examples/agent.properties.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
unset NETMIVO_SIM_HOST
if [[ "${1:-}" == "--demo" ]]; then
  shift
  cp examples/agent.properties build/default/demo/agent.properties
  cd build/default/demo
  exec ./netmivo_example "$@"
fi
exec build/default/bin/netmivo_example "$@"
