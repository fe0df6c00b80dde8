#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the tests there.
#   scripts/sanitize.sh [CTEST ARGUMENTS...]     e.g. -R '^(app|data|hostlink)_' for the core tests only
# Any sanitizer report ends the test that made it with a failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVREL_SANITIZE_BUILD_DIR:-$root/build-asan}"
KOVREL_BUILD_DIR="$build" KOVREL_CMAKE_ARGS="-DKOVREL_SANITIZE=ON" "$root/scripts/setup.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# Qt's plugins and font caches live until the process ends and are not leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --output-on-failure --timeout 900 -j 2 "$@"
