#!/usr/bin/env bash
# usage: scripts/coverage.sh [--summary]
# Builds the coverage preset, runs every test in it and prints the line
# coverage of the project's own code per folder (tests, benchmarks and fuzz
# targets left out). A line counts as run when any test process ran it.
#   scripts/coverage.sh            build, test, summarise
#   scripts/coverage.sh --summary  summarise the last run only
set -euo pipefail
. "$(dirname "$0")/usage.sh"
summaryOnly=0
for arg in "$@"; do
  case "$arg" in
    --summary) summaryOnly=1 ;;
    *) usageOrUnknown "$arg" ;;
  esac
done
cd "$(dirname "$0")/.."
if [ $summaryOnly -eq 0 ]; then
  scripts/check-deps.sh
  cmake --preset coverage >/dev/null
  cmake --build --preset coverage
  find build/coverage -name '*.gcda' -delete
  ctest --preset coverage || echo "coverage: some tests failed; the figures cover the run as it went"
fi
root=$PWD
# gcov writes one JSON document per line, one per object's counters.
(cd build/coverage && find . -name '*.gcda' -print0 | xargs -0 -r -n 64 gcov --json-format --stdout 2>/dev/null) |
  python3 -c '
import json, os, sys
root = sys.argv[1]
lines = {}  # file -> {line: ran}
for doc in sys.stdin:
    doc = doc.strip()
    if not doc:
        continue
    data = json.loads(doc)
    cwd = data.get("current_working_directory", root)
    for f in data.get("files", []):
        path = os.path.normpath(os.path.join(cwd, f["file"]))
        if not path.startswith(root + "/"):
            continue
        rel = path[len(root) + 1:]
        if rel.split("/")[0] in ("tests", "bench", "fuzz", "build"):
            continue
        seen = lines.setdefault(rel, {})
        for l in f.get("lines", []):
            seen[l["line_number"]] = seen.get(l["line_number"], False) or l["count"] > 0
folders = {}
for rel, seen in lines.items():
    folder = os.path.dirname(rel) or "."
    total, ran = folders.get(folder, (0, 0))
    folders[folder] = (total + len(seen), ran + sum(seen.values()))
print("%-32s %8s %8s %7s" % ("folder", "lines", "run", "cover"))
all_total = all_ran = 0
for folder in sorted(folders):
    total, ran = folders[folder]
    all_total += total
    all_ran += ran
    print("%-32s %8d %8d %6.1f%%" % (folder, total, ran, 100.0 * ran / total if total else 0))
print("%-32s %8d %8d %6.1f%%" % ("all", all_total, all_ran, 100.0 * all_ran / all_total if all_total else 0))
' "$root"
