#!/usr/bin/env bash
# usage: scripts/run-example.sh [--demo] [set-vlan <adapter> <port> <vlan id> | team <member> <member> <vlan id>]
# Builds the library with what it needs at run time and the example caller
# (nothing else), then runs the example on the embedded default host, or on
# the host folder named by NETMIVO_SIM_HOST. With --demo first, it runs the
# example in demo mode on a fresh copy of examples/agent.properties (in
# build/default/demo, where the demo build of the example lives). The other
# arguments go to the example. Standard output carries the example's lines
# only; the build's go to standard error.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
demo=0
if [[ "${1:-}" == "--demo" ]]; then
  demo=1
  shift
fi
case "${1:-}" in
  "") [ $# -eq 0 ] || usageOrUnknown "$1" ;;
  set-vlan | team) [ $# -eq 4 ] || usageOrUnknown "${5:-$1}" ;;
  *) usageOrUnknown "$1" ;;
esac
cd "$(dirname "$0")/.."
{
  scripts/check-deps.sh
  cmake --preset default >/dev/null
  if [ $demo -eq 1 ]; then
    cmake --build --preset default --target netmivo_example_demo
  else
    cmake --build --preset default --target netmivo_example
  fi
} >&2
if [ $demo -eq 1 ]; then
  cp examples/agent.properties build/default/demo/agent.properties
  cd build/default/demo
  exec ./netmivo_example "$@"
fi
exec build/default/bin/netmivo_example "$@"
