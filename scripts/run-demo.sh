#!/usr/bin/env bash
# Set-up, build, fill the demo program folder, and start Kovrel there as the host would.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
prog="${KOVREL_DEMO_DIR:-$root/demo/program}"
"$root/scripts/make-program-folder.sh" "$build" "$prog"
cp -n "$root/demo/Kovrel.ini" "$prog/Kovrel.ini" 2>/dev/null || true
args=(pQr5310 0 1111111111 0 0)
if [ -z "${DISPLAY:-}" ]; then
    secs="${KOVREL_DEMO_SECONDS:-30}"
    echo "run-demo: no display; running Kovrel under Xvfb for ${secs} s (set DISPLAY to see the window)"
    timeout "$secs" xvfb-run -a "$prog/kovrel" "${args[@]}" || [ $? -eq 124 ]
else
    exec "$prog/kovrel" "${args[@]}"
fi
