#!/usr/bin/env bash
# Compiles every source of src/, app/ and tools/certimport for Windows with MinGW-w64 and the flags of the ordinary
# build (its compile_commands.json), against the machine's Qt 6.4 headers, and fails on any error or warning of ours.
# Headers of libraries that the machine has configured for itself (OpenSSL, libxml2) come from their Windows builds
# (scripts/windows-deps.sh), which are made first when missing. Only objects are made (nothing is linked); a second
# run compiles only what changed. The ordinary build must have been configured (scripts/setup.sh). KOVREL_JOBS limits
# the parallel jobs (default: every core).
#   --after-build   leaves out the sources that the Windows build (scripts/windows-build.sh, just run) compiled for
#                   Windows with warnings as errors; the test command checks so, which compiles each source once
set -euo pipefail
# shellcheck source=scripts/windows-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
out="$build/windows-check"
compiler="$triplet-g++-posix"
built=""
if [ "${1:-}" = "--after-build" ]; then
    built="$windows_build/core/compile_commands.json"
    [ -f "$built" ] || built=""
fi

install_packages g++-mingw-w64-x86-64-posix ninja-build cmake
"$root/scripts/windows-deps.sh" openssl libxml2
if [ ! -f "$build/build.ninja" ]; then
    echo "windows-check: $build is not configured; run scripts/setup.sh first" >&2
    exit 2
fi
# A source added since the last build is in the compile commands once the build has looked at its folders again.
ninja -C "$build" build.ninja >/dev/null

mkdir -p "$out"
launcher=""
command -v ccache >/dev/null 2>&1 && launcher=ccache
# Searched before the flags' own folders, so that the Windows configuration of each library is the one found.
windows_headers="-isystem $openssl_prefix/include -isystem $libxml2_prefix/include/libxml2 -DLIBXML_STATIC"
count="$(cmake -DSOURCE_DIR="$root" -DBUILD_DIR="$build" -DOUT_DIR="$out" -DCOMPILER="$compiler" \
    -DLAUNCHER="$launcher" -DWINDOWS_HEADERS="$windows_headers" -DBUILT_COMMANDS="$built" \
    -P "$root/cmake/WindowsCheck.cmake" | sed 's/^-- //')"
echo "windows-check: $count"
if ! ninja -C "$out" -k 0 -j "$jobs" --quiet; then
    echo "windows-check: the sources above do not compile cleanly for Windows" >&2
    exit 1
fi
echo "windows-check: every source compiles for Windows"
