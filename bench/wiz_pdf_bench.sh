#!/usr/bin/env bash
# Time of the PDF generator for one invoice (node start included), against a bare node start.
# Uses hyperfine when installed, otherwise a plain loop. Environment:
#   BENCH_RUNS        timed runs per command (default 20)
#   BENCH_INVOICE     invoice XML to render (default: FA(3) example 1)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ksef="$root/data/ksef"
invoice="${BENCH_INVOICE:-$ksef/examples/FA3/FA_3_Przyklad_01.xml}"
runs="${BENCH_RUNS:-20}"
wrapper="$root/wiz_pdf/generate-pdf-wrapper.mjs"
[ -f "$invoice" ] || { echo "wiz_pdf_bench: no invoice at $invoice" >&2; exit 1; }
[ -d "$root/wiz_pdf/node_modules" ] || { echo "wiz_pdf_bench: run npm ci in wiz_pdf first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$invoice" "$work/faktura.xml"
json='{"nrKSeF":"9999999999-20260215-0100001AF629-AF","qrCode":"https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA"}'
generate=(node "$wrapper" invoice "$work/faktura.xml" "$work/faktura.xml.pdf" "$json")
"${generate[@]}"   # fails loudly before any timing if the generator is broken

if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 2 --runs "$runs" --export-json "$work/h.json" -N "node -e ''" \
        "node '$wrapper' invoice '$work/faktura.xml' '$work/faktura.xml.pdf' '$json'" >/dev/null
    read -r bare gen < <(node -e '
        const r = require(process.argv[1]).results;
        console.log((r[0].mean * 1000).toFixed(1), (r[1].mean * 1000).toFixed(1));' "$work/h.json")
else
    mean_ms() {
        local total=0 i start end
        "$@" >/dev/null; "$@" >/dev/null   # warm-up: file cache
        for ((i = 0; i < runs; i++)); do
            start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
            total=$((total + end - start))
        done
        awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.1f", t / n / 1e6 }'
    }
    bare=$(mean_ms node -e '')
    gen=$(mean_ms "${generate[@]}")
fi
ratio=$(awk -v g="$gen" -v b="$bare" 'BEGIN { printf "%.1f", g / b }')
echo "wiz_pdf: one invoice $(basename "$invoice") incl. node start: mean ${gen} ms (${runs} runs)"
echo "wiz_pdf: bare node start (node -e ''): mean ${bare} ms"
echo "wiz_pdf: ratio generator / bare node: ${ratio}x"
