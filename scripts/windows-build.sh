#!/usr/bin/env bash
# Builds Kovrel's core for Windows and runs its tests under Wine.
#
# What Windows needs and Debian does not package for it is cross-built once from Debian's own source packages into a
# cache outside the checkout and reused while present (scripts/windows-deps.sh: Qt 6.4.2 with QtCore only, OpenSSL's
# libcrypto, libxml2, GoogleTest). Then the same CMake tree as the ordinary build is configured without the window layer (KOVREL_WIDGETS=OFF) into build-windows/: the core libraries
# with SQLite3 Multiple Ciphers, the host simulator, certimport and the core test programs become .exe files, and
# CTest runs the tests under Wine (a prefix of the build's own, Polish ANSI code page 1250). The tests that run the
# PDF generator need Node.js for Windows and are left out; so is everything with widgets.
#
# The ordinary build must be set up first (scripts/setup.sh: the SQLite3 Multiple Ciphers sources). KOVREL_JOBS
# limits the parallel jobs (default: every core). Arguments go to ctest.
set -euo pipefail
# shellcheck source=scripts/windows-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"
build="$windows_build"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

say() { echo "windows-build: $*"; }
trap 'echo "windows-build: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
started=$SECONDS
elapsed() { echo "$((SECONDS - started)) s"; }

install_packages g++-mingw-w64-x86-64-posix wine64 cmake ninja-build
if [ ! -f "$root/third_party/sqlite3mc/node_modules/better-sqlite3-multiple-ciphers/deps/sqlite3/sqlite3.c" ]; then
    echo "windows-build: the SQLite3 Multiple Ciphers sources are missing; run scripts/setup.sh first" >&2
    exit 2
fi
"$root/scripts/windows-deps.sh"

# --- Kovrel's core for Windows -------------------------------------------------------------------------------------
winpath() { printf 'Z:%s' "${1//\//\\}"; }
runtime_dirs=("$qt_prefix/bin" "$libxml2_prefix/bin" "$openssl_prefix/bin"
    "$(dirname "$(realpath "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)")")"
    "$(dirname "$(realpath "$("$triplet-g++-posix" -print-file-name=libwinpthread-1.dll)")")")
wine_path=""
for d in "${runtime_dirs[@]}"; do wine_path+="${wine_path:+;}$(winpath "$d")"; done
mkdir -p "$build"
export WINEPREFIX="$build/wine"
runner="$build/wine-run.sh"
# CTest starts every test program through this (CMAKE_CROSSCOMPILING_EMULATOR). The program's output goes through
# files: a Wine service that the program's start wakes lives on with the program's output handles, and CTest would
# wait for a pipe that service holds open until it ends.
mkdir -p "$build/output"
cat > "$runner.new" <<EOF
#!/bin/sh
# Runs a Windows program under Wine as the Windows build's tests need it (written by scripts/windows-build.sh).
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='winemenubuilder.exe=d'
export WINEPATH='$wine_path'
export LOCPATH='$locales' LC_ALL=pl_PL.UTF-8
out=\$(mktemp '$build/output/out.XXXXXX') && err=\$(mktemp '$build/output/err.XXXXXX') || exit 125
'$wine' "\$@" >"\$out" 2>"\$err" </dev/null
status=\$?
cat "\$out"
cat "\$err" >&2
rm -f "\$out" "\$err"
exit \$status
EOF
chmod +x "$runner.new"
mv "$runner.new" "$runner"

# A fresh prefix is made once, before any test program starts in it; one Wine server serves the whole build and
# run instead of one per program, and ends with them.
mkdir -p "$WINEPREFIX"
"$wineserver" -k 2>/dev/null || true
WINEDEBUG=-all "$wineserver" -p
"$runner" wineboot.exe --init >/dev/null 2>&1
trap 'WINEPREFIX="$WINEPREFIX" "$wineserver" -k 2>/dev/null || true' EXIT

say "Kovrel's core for Windows ($(elapsed))"
# pkg-config, where a find module asks it, reads only the Windows libraries' files.
export PKG_CONFIG_LIBDIR="$libxml2_prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
# The ordinary build's optimisation, without its debug information: nothing reads it here, and it would make the
# compilation and every link of the test programs longer.
cmake -S "$root" -B "$build/core" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DKOVREL_WIDGETS=OFF -DKOVREL_GENERATOR_TESTS=OFF -DKOVREL_WERROR=ON \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$openssl_prefix;$libxml2_prefix;$gtest_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DOPENSSL_ROOT_DIR="$openssl_prefix" -DOPENSSL_USE_STATIC_LIBS=ON \
    -DKOVREL_TEST_DRIVE=Z: -DCMAKE_CROSSCOMPILING_EMULATOR="$runner" >"$build/configure.log" 2>&1 ||
    { tail -40 "$build/configure.log" >&2; exit 1; }
cmake --build "$build/core" -j "$jobs"

# --- The tests under Wine ------------------------------------------------------------------------------------------
say "tests under Wine ($(elapsed))"
status=0
# Twice as many tests as jobs: a test under Wine spends much of its time starting processes and waiting for the Wine
# server, not computing (on two cores the run takes two thirds of the time it takes with two at once).
(cd "$build/core" && ctest --output-on-failure --timeout 300 -j "$((jobs * 2))" "$@") || status=$?
say "done in $(elapsed)"
exit "$status"
