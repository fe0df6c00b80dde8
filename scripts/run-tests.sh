#!/usr/bin/env bash
# Set-up, build, and the whole test suite under CTest (ends with CTest's summary). Without arguments the core tests
# then run once more under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh --core, its own
# build in build-asan/; KOVREL_SKIP_SANITIZE=1 leaves that out), and then the Windows part: the core built for
# Windows with its tests run under Wine (scripts/windows-build.sh), and every other source compiled for Windows
# (scripts/windows-check.sh); KOVREL_SKIP_WINDOWS=1 leaves the Windows part out. Arguments go to the ordinary run
# only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
cd "$build"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --output-on-failure --timeout 600 -j "${KOVREL_JOBS:-$(nproc)}" "$@" || status=$?
if [ $# -eq 0 ] && [ "${KOVREL_SKIP_SANITIZE:-0}" != 1 ]; then
    echo "run-tests: the core tests under the sanitizers"
    "$root/scripts/sanitize.sh" --core || status=1
fi
if [ $# -eq 0 ] && [ "${KOVREL_SKIP_WINDOWS:-0}" != 1 ]; then
    echo "run-tests: Windows"
    "$root/scripts/windows-build.sh" || status=1
    "$root/scripts/windows-check.sh" --after-build || status=1
fi
exit "$status"
