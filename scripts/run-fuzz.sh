#!/usr/bin/env bash
# usage: scripts/run-fuzz.sh [<seconds per target, default 20>]
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a
# bounded time from its starting corpus. Any sanitizer report fails the run.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
seconds=20
if [ $# -gt 1 ]; then usageOrUnknown "$2"; fi
if [ $# -eq 1 ]; then
  [[ "$1" =~ ^[1-9][0-9]*$ ]] || usageOrUnknown "$1"
  seconds=$1
fi
cd "$(dirname "$0")/.."
[ -d fuzz ] || { echo "no fuzz targets"; exit 0; }
cmake --workflow --preset fuzz
build="$PWD/build/fuzz"
bin="$build/bin"
# Targets write their input files and the tools' output files (wznic.out,
# wzvt.out) into the current folder or TMPDIR: a scratch folder, not the
# checkout. A crashing input is kept in build/fuzz/.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shopt -s nullglob
for target in "$bin"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$scratch/$name"
  # A target may write its own starting inputs when asked.
  (cd "$scratch/$name" && TMPDIR="$scratch/$name" NETMIVO_FUZZ_WRITE_CORPUS="$corpus" "$target" -runs=0 "$corpus" >/dev/null 2>&1) || true
  echo "== $name for ${seconds}s"
  (cd "$scratch/$name" && TMPDIR="$scratch/$name" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix="$build/" "$corpus" 2>&1 | tail -n 3)
done
