#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their figures, and ends with a table of every goal against its measured
# figure: the median of a few runs and, where the goal is relative, the ratio to its floor measured in the same run
# (the sqlite3 tool reading the same rows, a one-page pdfmake document). The data sets are made by the benchmarks in
# temporary folders. Not part of the test suite. Environment: KOVREL_BUILD_DIR (default ./build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
command -v sqlite3 >/dev/null || { echo "bench: the sqlite3 command-line tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(date '+%Y-%m-%d %H:%M')"
echo "load average at start: $(load)"

# Figure lines go to the table; everything else is shown as it comes.
show() { tee -a "$figures" | awk '!/^FIGURE\|/ { print; fflush() }'; }
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" 2>/dev/null | show
done
for s in "$root"/bench/*_bench.sh; do
    [ -f "$s" ] || continue
    echo "== $(basename "$s")"
    bash "$s" | show
done

echo
echo "load average at end: $(load)"
grep '^FIGURE|' "$figures" | awk -F'|' '
    BEGIN { printf "%-58s %12s   %-34s %7s   %-10s %s\n", "figure", "measured", "floor, same run", "ratio", "goal", "" }
    {
        floor = $5 == "" ? "-" : sprintf("%s %s %s", $5, $6, $4)
        ratio = $7 == "" ? "-" : $7 "x"
        printf "%-58s %9s %-2s   %-34s %7s   %-10s %s\n", $2, $3, $4, floor, ratio, $8, $9
    }'
