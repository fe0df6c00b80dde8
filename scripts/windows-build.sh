#!/usr/bin/env bash
# Builds Kovrel's core for Windows and runs its tests under Wine.
#
# What Windows needs and Debian does not package for it is cross-built once from Debian's own source packages into a
# cache outside the checkout (KOVREL_WINDOWS_CACHE, default ~/.cache/kovrel) and reused while present: Qt 6.4.2
# (qt6-base, QtCore only), OpenSSL's libcrypto and libxml2 (static), and GoogleTest. Then the same CMake tree as the
# ordinary build is configured without the window layer (KOVREL_WIDGETS=OFF) into build-windows/: the core libraries
# with SQLite3 Multiple Ciphers, the host simulator, certimport and the core test programs become .exe files, and
# CTest runs the tests under Wine (a prefix of the build's own, Polish ANSI code page 1250). The tests that run the
# PDF generator need Node.js for Windows and are left out; so is everything with widgets.
#
# The ordinary build must be set up first (scripts/setup.sh: the SQLite3 Multiple Ciphers sources). KOVREL_JOBS
# limits the parallel jobs (default: every core). Arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KOVREL_JOBS:-$(nproc)}"
cache="${KOVREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kovrel}"
build="${KOVREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
toolchain="$root/cmake/mingw-w64.cmake"
triplet=x86_64-w64-mingw32
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
apt=(apt-get -o DPkg::Lock::Timeout=600)

qt_version=6.4.2
qt_prefix="$cache/qt-mingw-$qt_version"
openssl_prefix="$cache/openssl-mingw"
libxml2_prefix="$cache/libxml2-mingw"
gtest_prefix="$cache/googletest-mingw"
locales="$cache/locale"

say() { echo "windows-build: $*"; }
trap 'echo "windows-build: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
started=$SECONDS
elapsed() { echo "$((SECONDS - started)) s"; }

# --- Packages of the machine ---------------------------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix wine64 dpkg-dev xz-utils locales ninja-build cmake)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ! -f "$root/cmake/Sqlite3mc.cmake" ] || [ ! -d "$root/third_party/sqlite3mc/node_modules" ]; then
    echo "windows-build: the SQLite3 Multiple Ciphers sources are missing; run scripts/setup.sh first" >&2
    exit 2
fi

mkdir -p "$cache"
# One build of the cache at a time: another checkout's run on this machine waits for it, then finds it ready.
exec 9>"$cache/.lock"
flock 9

# What each cached part was made from: a part whose recipe changed is made again.
qt_recipe="qt6-base $qt_version: Core only, shared, Release"
openssl_recipe="openssl: libcrypto only, static, no-asm"
libxml2_recipe="libxml2: static, no iconv/zlib/lzma/http/ftp/modules/python, xmllint"
gtest_recipe="googletest: static, gmock"
ready() { [ -f "$1/.kovrel-recipe" ] && [ "$(cat "$1/.kovrel-recipe")" = "$2" ]; }
finish() { echo "$2" > "$1/.kovrel-recipe"; }

# --- Debian's source packages --------------------------------------------------------------------------------------
# apt reads a deb-src list of the machine's own mirrors from a folder of our own, with lists and caches of its own,
# for this one fetch; the machine's binary package lists are never replaced, and a plain update afterwards leaves
# them as fresh as the fetch's.
work="$cache/work"
fetch_sources() {
    local wanted=("$@")
    ((${#wanted[@]})) || return 0
    rm -rf "$work"
    mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    local file found=0
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" > "$work/apt/sources/$(basename "$file")"
        found=1
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list > "$work/apt/sources/kovrel-src.list"
        [ -s "$work/apt/sources/kovrel-src.list" ] && found=1
    fi
    if [ "$found" = 0 ]; then
        echo "windows-build: no apt sources to take the source packages from" >&2
        exit 2
    fi
    local own=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources"
        -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
    say "fetching Debian's sources: ${wanted[*]}"
    "${apt[@]}" "${own[@]}" update -qq
    # apt's download user must be able to write where the files land.
    if id _apt >/dev/null 2>&1; then chown _apt "$work/src"; fi
    (cd "$work/src" && "${apt[@]}" "${own[@]}" source -qq "${wanted[@]}" >/dev/null)
    "${apt[@]}" update -qq
}

wanted=()
ready "$qt_prefix" "$qt_recipe" || wanted+=(qt6-base)
ready "$openssl_prefix" "$openssl_recipe" || wanted+=(openssl)
ready "$libxml2_prefix" "$libxml2_recipe" || wanted+=(libxml2)
ready "$gtest_prefix" "$gtest_recipe" || wanted+=(googletest)
fetch_sources "${wanted[@]+"${wanted[@]}"}"
source_dir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release)

# --- Qt ------------------------------------------------------------------------------------------------------------
# QtCore alone: the core is QtCore only, and Gui with Widgets would take longer than every other step together.
if ! ready "$qt_prefix" "$qt_recipe"; then
    src="$(source_dir qt6-base)"
    case "$(basename "$src")" in
    "qt6-base-$qt_version"*) ;;
    *)
        echo "windows-build: Debian's qt6-base source is $(basename "$src"), not the $qt_version of the build" >&2
        exit 2
        ;;
    esac
    say "Qt $qt_version for Windows from $(basename "$src") ($(elapsed))"
    rm -rf "$qt_prefix" "$work/qt-build"
    cmake -S "$src" -B "$work/qt-build" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_system_zlib=OFF \
        >"$work/qt-configure.log" 2>&1 || { tail -40 "$work/qt-configure.log" >&2; exit 1; }
    cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 || { tail -40 "$work/qt-build.log" >&2; exit 1; }
    cmake --install "$work/qt-build" >/dev/null
    rm -rf "$work/qt-build"
    finish "$qt_prefix" "$qt_recipe"
fi

# --- OpenSSL's libcrypto -------------------------------------------------------------------------------------------
# The simulator reads certificates with it and the test support makes them; nothing of ours needs libssl.
if ! ready "$openssl_prefix" "$openssl_recipe"; then
    src="$(source_dir openssl)"
    say "libcrypto for Windows from $(basename "$src") ($(elapsed))"
    rm -rf "$openssl_prefix"
    (
        cd "$src"
        ./Configure mingw64 no-shared no-tests no-asm --prefix="$openssl_prefix" CC="$triplet-gcc-posix" \
            AR="$triplet-ar" RANLIB="$triplet-ranlib" RC="$triplet-windres" >"$work/openssl-configure.log" 2>&1
        make -j "$jobs" build_generated libcrypto.a >"$work/openssl-build.log" 2>&1
    ) || { tail -40 "$work/openssl-build.log" "$work/openssl-configure.log" >&2 2>/dev/null; exit 1; }
    mkdir -p "$openssl_prefix/lib" "$openssl_prefix/include"
    cp -r "$src/include/openssl" "$openssl_prefix/include/"
    cp "$src/libcrypto.a" "$openssl_prefix/lib/"
    finish "$openssl_prefix" "$openssl_recipe"
fi

# --- libxml2 -------------------------------------------------------------------------------------------------------
# For XML Schema validation; its xmllint.exe gives the tests their schema verdicts under Wine.
if ! ready "$libxml2_prefix" "$libxml2_recipe"; then
    src="$(source_dir libxml2)"
    say "libxml2 for Windows from $(basename "$src") ($(elapsed))"
    rm -rf "$libxml2_prefix" "$work/libxml2-build"
    cmake -S "$src" -B "$work/libxml2-build" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$libxml2_prefix" \
        -DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
        -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
        -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_PROGRAMS=ON \
        >"$work/libxml2.log" 2>&1 || { tail -40 "$work/libxml2.log" >&2; exit 1; }
    cmake --build "$work/libxml2-build" -j "$jobs" --target install >>"$work/libxml2.log" 2>&1 ||
        { tail -40 "$work/libxml2.log" >&2; exit 1; }
    rm -rf "$libxml2_prefix/share"
    finish "$libxml2_prefix" "$libxml2_recipe"
fi

# --- GoogleTest ----------------------------------------------------------------------------------------------------
if ! ready "$gtest_prefix" "$gtest_recipe"; then
    src="$(source_dir googletest)"
    say "GoogleTest for Windows from $(basename "$src") ($(elapsed))"
    rm -rf "$gtest_prefix" "$work/gtest-build"
    cmake -S "$src" -B "$work/gtest-build" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$gtest_prefix" \
        -DBUILD_SHARED_LIBS=OFF >"$work/gtest.log" 2>&1 || { tail -40 "$work/gtest.log" >&2; exit 1; }
    cmake --build "$work/gtest-build" -j "$jobs" --target install >>"$work/gtest.log" 2>&1 ||
        { tail -40 "$work/gtest.log" >&2; exit 1; }
    finish "$gtest_prefix" "$gtest_recipe"
fi
rm -rf "$work"

# --- The Polish locale for Wine ------------------------------------------------------------------------------------
# Wine takes the system's ANSI code page from the locale it starts in (it rewrites the code page keys of the
# prefix's registry at every start): pl_PL.UTF-8 gives code page 1250, as on a Polish Windows, and keeps file names
# UTF-8. The locale is compiled into the cache, so the machine's own locales stay as they are.
if [ ! -f "$locales/pl_PL.UTF-8/LC_CTYPE" ]; then
    rm -rf "$locales"
    mkdir -p "$locales"
    localedef -i pl_PL -f UTF-8 "$locales/pl_PL.UTF-8"
fi
flock -u 9

# --- Kovrel's core for Windows -------------------------------------------------------------------------------------
winpath() { printf 'Z:%s' "${1//\//\\}"; }
runtime_dirs=("$qt_prefix/bin" "$libxml2_prefix/bin"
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
"$wineserver" -k 2>/dev/null || true
WINEDEBUG=-all "$wineserver" -p
"$runner" wineboot.exe --init >/dev/null 2>&1
trap 'WINEPREFIX="$WINEPREFIX" "$wineserver" -k 2>/dev/null || true' EXIT

say "Kovrel's core for Windows ($(elapsed))"
# pkg-config, where a find module asks it, reads only the Windows libraries' files.
export PKG_CONFIG_LIBDIR="$libxml2_prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
cmake -S "$root" -B "$build/core" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOVREL_WIDGETS=OFF -DKOVREL_GENERATOR_TESTS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$openssl_prefix;$libxml2_prefix;$gtest_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DOPENSSL_ROOT_DIR="$openssl_prefix" -DOPENSSL_USE_STATIC_LIBS=ON \
    -DKOVREL_TEST_DRIVE=Z: -DCMAKE_CROSSCOMPILING_EMULATOR="$runner" >"$build/configure.log" 2>&1 ||
    { tail -40 "$build/configure.log" >&2; exit 1; }
cmake --build "$build/core" -j "$jobs"

# --- The tests under Wine ------------------------------------------------------------------------------------------
say "tests under Wine ($(elapsed))"
status=0
(cd "$build/core" && ctest --output-on-failure --timeout 300 -j "$jobs" "$@") || status=$?
say "done in $(elapsed)"
exit "$status"
