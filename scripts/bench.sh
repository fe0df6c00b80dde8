#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their figures. Not part of the test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" 2>/dev/null
done
for s in "$root"/bench/*_bench.sh; do
    [ -f "$s" ] || continue
    echo "== $(basename "$s")"
    bash "$s"
done
