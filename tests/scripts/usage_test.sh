#!/usr/bin/env bash
# Every script of scripts/ answers --help with its usage (status 0) and an
# argument it does not take with the usage on standard error (status 2), and
# does nothing else: no output beyond the usage.
#   usage_test.sh <source folder>
set -uo pipefail
src=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The cases: script, then its arguments; "help" cases must succeed.
refused=(
  "check-deps.sh --no-such-option"
  "coverage.sh --summary extra"
  "run-example.sh --bogus"
  "run-example.sh set-vlan 1"
  "run-example.sh --demo team a b"
  "run-fuzz.sh twenty"
  "run-fuzz.sh 20 30"
  "test-all.sh --no-such-option"
  "test-install.sh --no-such-option"
  "test-install.sh build/default extra"
)

scripts=()
for path in "$src"/scripts/*.sh; do
  name=$(basename "$path")
  [ "$name" = usage.sh ] || scripts+=("$name")
done
[ ${#scripts[@]} -ge 6 ] || fail "scripts not found in $src/scripts"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in "${scripts[@]}"; do
  # The script's usage is its comment block; its first line names the script.
  out=$(cd "$work" && "$src/scripts/$name" --help 2>"$work/err")
  rc=$?
  [ $rc -eq 0 ] || fail "$name --help: status $rc"
  [[ "$out" == "usage: scripts/$name"* ]] || fail "$name --help: no usage first: ${out:0:200}"
  [ ! -s "$work/err" ] || fail "$name --help wrote to standard error: $(head -c 200 "$work/err")"
  printf '%s\n' "$out" >"$work/$name.usage"
  refused+=("$name --no-such-option" "$name -x")
done

for case in "${refused[@]}"; do
  read -r -a words <<<"$case"
  name=${words[0]}
  out=$(cd "$work" && "$src/scripts/$name" "${words[@]:1}" 2>"$work/err")
  rc=$?
  [ $rc -eq 2 ] || fail "$case: status $rc, not 2"
  [ -z "$out" ] || fail "$case: wrote to standard output: ${out:0:200}"
  grep -q "unknown argument" "$work/err" || fail "$case: does not name the argument: $(head -c 200 "$work/err")"
  # The usage follows the one line naming the argument, and nothing else.
  diff <(tail -n +2 "$work/err") "$work/$name.usage" >/dev/null || fail "$case: standard error is not the usage"
done
[ $failures -eq 0 ] && echo "every script answers --help and unknown arguments with its usage"
exit $((failures > 0))
