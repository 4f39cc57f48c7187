#!/usr/bin/env bash
# Builds the library with what it needs at run time and the example caller
# (nothing else), then runs the example on the embedded default host, or on
# the host folder named by NETMIVO_SIM_HOST. With --demo first, it runs the
# example in demo mode on a fresh copy of examples/agent.properties (in
# build/default/demo, where the demo build of the example lives). Other
# arguments go to the example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-deps.sh
cmake --preset default >/dev/null
if [[ "${1:-}" == "--demo" ]]; then
  shift
  cmake --build --preset default --target netmivo_example_demo
  cp examples/agent.properties build/default/demo/agent.properties
  cd build/default/demo
  exec ./netmivo_example "$@"
fi
cmake --build --preset default --target netmivo_example
exec build/default/bin/netmivo_example "$@"
