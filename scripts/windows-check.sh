#!/usr/bin/env bash
# Compiles every source of src/, app/ and tools/certimport for Windows with MinGW-w64 and the flags of the ordinary
# build (its compile_commands.json), against the machine's Qt 6.4 headers, and fails on any error or warning of ours.
# Only objects are made (nothing is linked); a second run compiles only what changed. The ordinary build must have
# been configured (scripts/setup.sh). KOVREL_JOBS limits the parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVREL_BUILD_DIR:-$root/build}"
out="$build/windows-check"
compiler=x86_64-w64-mingw32-g++-posix

if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "windows-check: installing MinGW-w64"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix >/dev/null
fi
if [ ! -f "$build/build.ninja" ]; then
    echo "windows-check: $build is not configured; run scripts/setup.sh first" >&2
    exit 2
fi
# A source added since the last build is in the compile commands once the build has looked at its folders again.
ninja -C "$build" build.ninja >/dev/null

mkdir -p "$out"
# OpenSSL's headers for the sources that use its C API (the signatures of offline invoices): the machine's, gathered
# into one folder of their own, since the multiarch layout splits them and the cross compiler must not see the rest of
# the system's include folder. Only objects are made, so their Linux configuration header is good enough here.
ssl="$out/openssl-include/openssl"
rm -rf "$ssl"
mkdir -p "$ssl"
for header in /usr/include/openssl/*.h /usr/include/*/openssl/*.h; do
    [ -f "$header" ] && ln -sf "$header" "$ssl/"
done
launcher=""
command -v ccache >/dev/null 2>&1 && launcher=ccache
count="$(cmake -DSOURCE_DIR="$root" -DBUILD_DIR="$build" -DOUT_DIR="$out" -DCOMPILER="$compiler" \
    -DLAUNCHER="$launcher" -DEXTRA_INCLUDE="$out/openssl-include" -P "$root/cmake/WindowsCheck.cmake" |
    sed 's/^-- //')"
echo "windows-check: $count sources for Windows"
if ! ninja -C "$out" -k 0 -j "${KOVREL_JOBS:-$(nproc)}" --quiet; then
    echo "windows-check: the sources above do not compile cleanly for Windows" >&2
    exit 1
fi
echo "windows-check: every source compiles for Windows"
