#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the tests there.
#   scripts/sanitize.sh [--core] [CTEST ARGUMENTS...]
#     --core   builds only the libraries without widgets, their tests and the programs those run (target
#              core_tests), and runs the tests labelled "core" (short enough for every test run)
#   e.g. scripts/sanitize.sh -R '^(e2e_|ui_tst_MainWindow)' for the end-to-end tests and the window over the simulator
# Any sanitizer report ends the test that made it with a failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVREL_SANITIZE_BUILD_DIR:-$root/build-asan}"
core=()
targets=""
if [ "${1:-}" = "--core" ]; then
    shift
    core=(-L core)
    targets=core_tests
fi
KOVREL_BUILD_DIR="$build" KOVREL_CMAKE_ARGS="-DKOVREL_SANITIZE=ON" KOVREL_BUILD_TARGETS="$targets" \
    "$root/scripts/setup.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# Reports go to files, one per process: a test sees the simulator's or Kovrel's report only as an exit code, so
# they are shown here, and any report fails the run even where the test took the crash for a simulated one.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Qt's plugins and font caches live until the process ends and are not leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}:log_path=$reports/asan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:log_path=$reports/ubsan"
status=0
ctest --output-on-failure --timeout 900 -j 2 "${core[@]}" "$@" || status=$?
shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]})); then
    for f in "${found[@]}"; do
        echo "sanitize: report $f" >&2
        cat "$f" >&2
    done
    echo "sanitize: ${#found[@]} sanitizer report(s)" >&2
    exit 1
fi
exit "$status"
