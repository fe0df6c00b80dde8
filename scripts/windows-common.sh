# Shared by the Windows scripts (sourced, not run): where the cross-built libraries live, the tool names, and the
# installation of the machine's packages they need.
# shellcheck shell=bash

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KOVREL_JOBS:-$(nproc)}"
# Outside the checkout, so that every checkout and every clean clone on the machine reuses it.
cache="${KOVREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kovrel}"
toolchain="$root/cmake/mingw-w64.cmake"
triplet=x86_64-w64-mingw32
apt=(apt-get -o DPkg::Lock::Timeout=600)

qt_version=6.4.2
qt_prefix="$cache/qt-mingw-$qt_version"
openssl_prefix="$cache/openssl-mingw"
libxml2_prefix="$cache/libxml2-mingw"
gtest_prefix="$cache/googletest-mingw"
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
