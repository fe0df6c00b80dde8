# Shared by the Windows scripts (sourced, not run): where the cross-built libraries live, the tool names, and the
# installation of the machine's packages they need.
# shellcheck shell=bash

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KOVREL_JOBS:-$(nproc)}"
# Outside the checkout, so that every checkout and every clean clone on the machine reuses it.
cache="${KOVREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kovrel}"
toolchain="$root/cmake/mingw-w64.cmake"
# The Windows build of the core (scripts/windows-build.sh).
windows_build="${KOVREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
triplet=x86_64-w64-mingw32
apt=(apt-get -o DPkg::Lock::Timeout=600)

# What each cached part is made of (scripts/windows-deps.sh). A part's folder carries a tag of its recipe, so that
# checkouts of different versions on one machine each find their own instead of making one another's again.
qt_version=6.4.2
qt_recipe="qt6-base $qt_version: Core only, shared, Debug without optimisation or debug information"
openssl_recipe="openssl: libcrypto, static, no-asm; the openssl program"
libxml2_recipe="libxml2: static, no iconv/zlib/lzma/http/ftp/modules/python, xmllint, absolute pkg-config prefix"
gtest_recipe="googletest: static, gmock"
recipe_tag() { printf '%s' "$1" | sha256sum | cut -c1-8; }
qt_prefix="$cache/qt-mingw-$qt_version-$(recipe_tag "$qt_recipe")"
openssl_prefix="$cache/openssl-mingw-$(recipe_tag "$openssl_recipe")"
libxml2_prefix="$cache/libxml2-mingw-$(recipe_tag "$libxml2_recipe")"
gtest_prefix="$cache/googletest-mingw-$(recipe_tag "$gtest_recipe")"
locales="$cache/locale"

# Installs those of the Debian packages given that are missing.
install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "windows: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
