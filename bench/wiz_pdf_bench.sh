#!/usr/bin/env bash
# Time of one invoice PDF from the generator's command line, node's start included, against a one-page pdfmake
# document made by a plain node program (pdfmake_one_page.mjs: same pdfmake, same fonts), measured in the same run
# with the two runs interleaved, so that the machine's load weighs on both alike. Prints medians and the ratio:
# what a single run costs beyond pdfmake's own start. Kovrel makes its PDFs through one generator kept for the
# session (pdf_preview_bench has the goals); a single run is what it falls back to. Environment:
#   BENCH_RUNS        runs per command (default 31: the host's slow phases make fewer runs' medians wander)
#   BENCH_INVOICE     invoice XML to render (default: FA(3) example 1, with a KSeF number and a link)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
invoice="${BENCH_INVOICE:-$root/data/ksef/examples/FA3/FA_3_Przyklad_01.xml}"
runs="${BENCH_RUNS:-31}"
wrapper="$root/wiz_pdf/generate-pdf-wrapper.mjs"
[ -f "$invoice" ] || { echo "wiz_pdf_bench: no invoice at $invoice" >&2; exit 1; }
[ -d "$root/wiz_pdf/node_modules" ] || { echo "wiz_pdf_bench: run npm ci in wiz_pdf first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$invoice" "$work/faktura.xml"
json='{"nrKSeF":"9999999999-20260215-0100001AF629-AF","qrCode":"https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA"}'
generate=(node "$wrapper" invoice "$work/faktura.xml" "$work/faktura.xml.pdf" "$json")
one_page=(node "$root/bench/pdfmake_one_page.mjs" "$root/wiz_pdf" "$work/jedna.pdf")
bare=(node -e '')
# Both fail loudly before any timing if something is broken.
"${generate[@]}"
"${one_page[@]}"

ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
# On a shared virtual machine the times of one command often fall into a quick and a slow group (the host's
# other guests), and the median then jumps between them. The mean of the quickest quarter shows the quick
# group alone; it is printed beside the medians so that such a run can be recognised.
quick_quarter() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { n = int((NR + 3) / 4); for (i = 1; i <= n; i++) s += v[i]; printf "%.1f", s / n / 1000 }'; }

gen=() one=() node_only=()
for ((i = 0; i < runs; i++)); do
    gen+=("$(ms "${generate[@]}")")
    one+=("$(ms "${one_page[@]}")")
    node_only+=("$(ms "${bare[@]}")")
done
g=$(median "${gen[@]}")
o=$(median "${one[@]}")
b=$(median "${node_only[@]}")
gq=$(quick_quarter "${gen[@]}")
oq=$(quick_quarter "${one[@]}")
echo "wiz_pdf: one invoice $(basename "$invoice") incl. node start: median ${g} ms (${runs} runs)"
echo "wiz_pdf: one-page pdfmake document incl. node start: median ${o} ms"
echo "wiz_pdf: bare node start (node -e ''): median ${b} ms"
awk -v g="$gq" -v o="$oq" 'BEGIN {
    printf "wiz_pdf: quickest quarter of the runs: invoice %.1f ms, one-page document %.1f ms, ratio %.2f\n", g, o, g / o
}'
awk -v g="$g" -v o="$o" 'BEGIN { printf "wiz_pdf: ratio invoice / one-page document: %.2f\n", g / o }'
