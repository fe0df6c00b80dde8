#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (into build-fuzz/) and runs each for a bounded time.
#   scripts/fuzz.sh [-t SECONDS] [ENTRY...]     default: 60 s for each of the entries below
# Inputs that crash, hang or trip a sanitizer land in build-fuzz/fuzz-artifacts/<entry>/; a fixed one is kept
# under fuzz/corpus/<entry>/, which the ordinary test run replays. The exit status is 1 when any program failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${KOVREL_FUZZ_SECONDS:-60}"
if [ "${1:-}" = "-t" ]; then seconds="$2"; shift 2; fi
all=(tagged_text file_decoding configuration intake dates xml_preview hostsim_invoice invoice_facts invoice_check)
entries=("$@")
((${#entries[@]})) || entries=("${all[@]}")

missing=()
for p in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "fuzz: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build="${KOVREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKOVREL_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j 2 --target fuzz_all

export QT_QPA_PLATFORM=offscreen
# Qt and the font libraries keep caches for the whole process; only what a single input leaks would count.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
summary=()
for e in "${entries[@]}"; do
    program="$build/fuzz/fuzz_$e"
    [ -x "$program" ] || { echo "fuzz: no program for $e" >&2; exit 2; }
    work="$build/fuzz-corpus/$e"
    artifacts="$build/fuzz-artifacts/$e"
    mkdir -p "$work" "$artifacts"
    seeds=("$root/fuzz/corpus/$e")
    case "$e" in
        xml_preview | hostsim_invoice | invoice_facts | invoice_check) seeds+=("$root/data/ksef/examples/FA3" "$root/data/ksef/examples/FA2") ;;
    esac
    log="$build/fuzz-$e.log"
    echo "fuzz: $e for ${seconds}s"
    status=0
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
    done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)"
    runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)"
    summary+=("$(printf '%-16s %s execs  %s' "$e" "${runs:-?}" "${done_line#*DONE}")")
    if [ "$status" -ne 0 ]; then
        failed+=("$e")
        echo "fuzz: $e FAILED (exit $status), see $log and $artifacts/" >&2
        grep -E 'ERROR|broken:|runtime error|SUMMARY' "$log" | head -5 >&2 || true
    fi
done

printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
