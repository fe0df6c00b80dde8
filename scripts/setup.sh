#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need on Debian 12 (run as root), then configures and
# builds into build/. Quick when everything is already there. KOVREL_JOBS limits the parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

packages=(build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-pdf-dev qt6-translations-l10n libgl-dev libssl-dev openssl
    libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev libxerces-c-dev
    nodejs npm sqlite3 libxml2-utils poppler-utils zbar-tools xvfb xauth x11-apps fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A machine may already have a newer Node.js outside Debian's packages; keep it.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
    tmp=(); for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || tmp+=("$p"); done
    missing=("${tmp[@]+"${tmp[@]}"}")
fi
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ci only when the lock changed since the last install.
npm_ci() {
    local dir="$1"
    [ -f "$dir/package-lock.json" ] || return 0
    local stamp="$dir/node_modules/.kovrel-lock.sha256"
    local sum; sum="$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)"
    if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$sum" ]; then
        echo "setup: npm ci in $dir"
        (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
        echo "$sum" > "$stamp"
    fi
}
npm_ci third_party/sqlite3mc
npm_ci wiz_pdf

build="${KOVREL_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
    # shellcheck disable=SC2086 # KOVREL_CMAKE_ARGS holds several arguments
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KOVREL_CMAKE_ARGS:-} >/dev/null
fi
# KOVREL_BUILD_TARGETS (several, separated by spaces) builds just those instead of everything.
# shellcheck disable=SC2086
cmake --build "$build" -j "${KOVREL_JOBS:-$(nproc)}" ${KOVREL_BUILD_TARGETS:+--target $KOVREL_BUILD_TARGETS}
