#!/usr/bin/env bash
# What Kovrel's Windows build needs and Debian does not package for Windows, cross-built with MinGW-w64 from Debian's
# own source packages into the cache (scripts/windows-common.sh: KOVREL_WINDOWS_CACHE, default ~/.cache/kovrel) and
# reused while present:
#   qt          Qt 6.4.2 from qt6-base, QtCore only (shared), with the machine's Qt tools as host tools
#   openssl     OpenSSL's libcrypto (static; nothing of ours needs libssl) and the openssl program
#   libxml2     libxml2 (static) and its xmllint.exe
#   googletest  GoogleTest and GoogleMock (static)
#   locale      the pl_PL.UTF-8 locale for Wine (see below)
#   scripts/windows-deps.sh [PART...]   (no part: every part)
# Each part lies in a folder named after its recipe (scripts/windows-common.sh): a changed recipe makes the part anew
# beside the old one. KOVREL_JOBS limits the parallel jobs.
set -euo pipefail
# shellcheck source=scripts/windows-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"
trap 'echo "windows-deps: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
say() { echo "windows-deps: $*"; }

parts=("$@")
((${#parts[@]})) || parts=(qt openssl libxml2 googletest locale)
wants() {
    local p
    for p in "${parts[@]}"; do [ "$p" = "$1" ] && return 0; done
    return 1
}

ready() { [ -f "$1/.kovrel-recipe" ] && [ "$(cat "$1/.kovrel-recipe")" = "$2" ]; }
finish() { echo "$2" > "$1/.kovrel-recipe"; }

# Nothing to do when every part asked for is there.
todo=0
if wants qt && ! ready "$qt_prefix" "$qt_recipe"; then todo=1; fi
if wants openssl && ! ready "$openssl_prefix" "$openssl_recipe"; then todo=1; fi
if wants libxml2 && ! ready "$libxml2_prefix" "$libxml2_recipe"; then todo=1; fi
if wants googletest && ! ready "$gtest_prefix" "$gtest_recipe"; then todo=1; fi
if wants locale && [ ! -f "$locales/pl_PL.UTF-8/LC_CTYPE" ]; then todo=1; fi
[ "$todo" = 1 ] || exit 0

install_packages g++-mingw-w64-x86-64-posix dpkg-dev xz-utils make perl locales cmake ninja-build
mkdir -p "$cache"
# One build of the cache at a time: another checkout's run on this machine waits for it, then finds it ready.
exec 9>"$cache/.lock"
flock 9

# --- Debian's source packages --------------------------------------------------------------------------------------
# apt reads a deb-src list of the machine's own mirrors from a folder of our own, with lists and caches of its own,
# for this one fetch, so the machine's binary package lists are never replaced; a plain update afterwards leaves
# them as fresh as the fetch's. Every source still missing comes in the one fetch, and stays in the cache until its
# part is built (the compile check needs only some parts; the build, just after it, the rest).
sources="$cache/sources"
fetch_sources() {
    local wanted=() name
    for name in "$@"; do
        [ -n "$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name "$name-*" 2>/dev/null | head -n 1)" ] ||
            wanted+=("$name")
    done
    ((${#wanted[@]})) || return 0
    local apt_dir="$cache/apt"
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sources"
    local file found=0
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" > "$apt_dir/sources/$(basename "$file")"
        found=1
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources/kovrel-src.list"
        [ -s "$apt_dir/sources/kovrel-src.list" ] && found=1
    fi
    if [ "$found" = 0 ]; then
        echo "windows-deps: no apt sources to take the source packages from" >&2
        exit 2
    fi
    local own=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
    say "fetching Debian's sources: ${wanted[*]}"
    "${apt[@]}" "${own[@]}" update -qq
    local download="$sources/download"
    rm -rf "$download"
    mkdir -p "$download"
    # apt's download user must be able to write where the files land.
    if id _apt >/dev/null 2>&1; then chown _apt "$download"; fi
    (cd "$download" && "${apt[@]}" "${own[@]}" source -qq "${wanted[@]}" >/dev/null)
    find "$download" -mindepth 1 -maxdepth 1 -type d -exec mv {} "$sources/" \;
    rm -rf "$download" "$apt_dir"
    "${apt[@]}" update -qq
}
source_dir() { find "$sources" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

missing_sources=()
ready "$qt_prefix" "$qt_recipe" || missing_sources+=(qt6-base)
ready "$openssl_prefix" "$openssl_recipe" || missing_sources+=(openssl)
ready "$libxml2_prefix" "$libxml2_recipe" || missing_sources+=(libxml2)
ready "$gtest_prefix" "$gtest_recipe" || missing_sources+=(googletest)
if ((${#missing_sources[@]})); then
    fetch_sources "${missing_sources[@]}"
fi
work="$cache/work"
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release)
started=$SECONDS
elapsed() { echo "$((SECONDS - started)) s"; }
log_tail() { tail -40 "$1" >&2; }

# --- Qt ------------------------------------------------------------------------------------------------------------
# QtCore alone: the core is QtCore only, and Gui with Widgets would take longer than every other step together. Built
# without optimisation and without debug information (CMake's Debug type with its flags emptied): a fifth quicker to
# build than the Release type, the tests need no speed of it, and Qt's own assertions then check how we use it.
if wants qt && ! ready "$qt_prefix" "$qt_recipe"; then
    src="$(source_dir qt6-base)"
    case "$(basename "$src")" in
    "qt6-base-$qt_version"*) ;;
    *)
        echo "windows-deps: Debian's qt6-base source is '$(basename "$src")', not the $qt_version of the build" >&2
        exit 2
        ;;
    esac
    say "Qt $qt_version for Windows from $(basename "$src")"
    rm -rf "$qt_prefix" "$work"
    mkdir -p "$work"
    cmake -S "$src" -B "$work/qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_FLAGS_DEBUG= -DCMAKE_CXX_FLAGS_DEBUG= -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_system_zlib=OFF \
        >"$work/qt.log" 2>&1 || { log_tail "$work/qt.log"; exit 1; }
    cmake --build "$work/qt" -j "$jobs" >>"$work/qt.log" 2>&1 || { log_tail "$work/qt.log"; exit 1; }
    cmake --install "$work/qt" >/dev/null
    rm -rf "$work" "$src"
    finish "$qt_prefix" "$qt_recipe"
    say "Qt done ($(elapsed))"
fi

# --- OpenSSL's libcrypto and the openssl program -------------------------------------------------------------------
# The simulator reads certificates with it, the core signs with it, the test support makes certificates; the openssl
# program checks the signatures in the tests, independently of the code that made them.
if wants openssl && ! ready "$openssl_prefix" "$openssl_recipe"; then
    src="$(source_dir openssl)"
    say "libcrypto for Windows from $(basename "$src")"
    rm -rf "$openssl_prefix"
    mkdir -p "$cache/logs"
    log="$cache/logs/openssl.log"
    (
        cd "$src"
        ./Configure mingw64 no-shared no-tests no-asm --prefix="$openssl_prefix" CC="$triplet-gcc-posix" \
            AR="$triplet-ar" RANLIB="$triplet-ranlib" RC="$triplet-windres"
        make -j "$jobs" build_generated libcrypto.a libssl.a apps/openssl.exe
    ) >"$log" 2>&1 || { log_tail "$log"; exit 1; }
    mkdir -p "$openssl_prefix/lib" "$openssl_prefix/include" "$openssl_prefix/bin"
    cp -r "$src/include/openssl" "$openssl_prefix/include/"
    cp "$src/libcrypto.a" "$openssl_prefix/lib/"
    cp "$src/apps/openssl.exe" "$openssl_prefix/bin/"
    rm -rf "$src"
    finish "$openssl_prefix" "$openssl_recipe"
    say "libcrypto done ($(elapsed))"
fi

# --- libxml2 -------------------------------------------------------------------------------------------------------
# XML Schema validation of the invoice checks; its xmllint.exe gives the tests their schema verdicts under Wine.
if wants libxml2 && ! ready "$libxml2_prefix" "$libxml2_recipe"; then
    src="$(source_dir libxml2)"
    say "libxml2 for Windows from $(basename "$src")"
    rm -rf "$libxml2_prefix" "$work"
    mkdir -p "$work"
    cmake -S "$src" -B "$work/libxml2" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$libxml2_prefix" \
        -DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
        -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
        -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_PROGRAMS=ON >"$work/libxml2.log" 2>&1 ||
        { log_tail "$work/libxml2.log"; exit 1; }
    cmake --build "$work/libxml2" -j "$jobs" --target install >>"$work/libxml2.log" 2>&1 ||
        { log_tail "$work/libxml2.log"; exit 1; }
    rm -rf "$libxml2_prefix/share" "$work" "$src"
    # CMake's FindLibXml2 takes pkg-config's flags (LIBXML_STATIC among them) only for the library folder it found
    # itself, written out: the file's own prefix is relative to where it lies.
    sed -i "s|^prefix=.*|prefix=$libxml2_prefix|" "$libxml2_prefix/lib/pkgconfig/libxml-2.0.pc"
    finish "$libxml2_prefix" "$libxml2_recipe"
    say "libxml2 done ($(elapsed))"
fi

# --- GoogleTest ----------------------------------------------------------------------------------------------------
if wants googletest && ! ready "$gtest_prefix" "$gtest_recipe"; then
    src="$(source_dir googletest)"
    say "GoogleTest for Windows from $(basename "$src")"
    rm -rf "$gtest_prefix" "$work"
    mkdir -p "$work"
    cmake -S "$src" -B "$work/gtest" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_SHARED_LIBS=OFF \
        >"$work/gtest.log" 2>&1 || { log_tail "$work/gtest.log"; exit 1; }
    cmake --build "$work/gtest" -j "$jobs" --target install >>"$work/gtest.log" 2>&1 ||
        { log_tail "$work/gtest.log"; exit 1; }
    rm -rf "$work" "$src"
    finish "$gtest_prefix" "$gtest_recipe"
    say "GoogleTest done ($(elapsed))"
fi

# --- The Polish locale for Wine ------------------------------------------------------------------------------------
# Wine takes the system's ANSI code page from the locale it starts in (it rewrites the code page keys of the
# prefix's registry at every start): pl_PL.UTF-8 gives code page 1250, as on a Polish Windows, and keeps file names
# UTF-8. The locale is compiled into the cache, so the machine's own locales stay as they are.
if wants locale && [ ! -f "$locales/pl_PL.UTF-8/LC_CTYPE" ]; then
    rm -rf "$locales"
    mkdir -p "$locales"
    localedef -i pl_PL -f UTF-8 "$locales/pl_PL.UTF-8"
fi
