#!/usr/bin/env bash
# Set-up, build, fill the demo program folder, and start Kovrel there as the host would.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
prog="${KOVREL_DEMO_DIR:-$root/demo/program}"
ksef="$root/data/ksef"
nip=9999999999
"$root/scripts/make-program-folder.sh" "$build" "$prog"

if [ ! -f "$prog/Kovrel.ini" ]; then
    # A few sales invoices handed over by the host (official examples under the host's file names) and a
    # simulated KSeF store of purchase invoices for the company.
    lista=""
    if [ -d "$ksef/examples/FA3" ]; then
        i=0
        for n in 01 04 08 20; do
            i=$((i + 1))
            name="FksefFA18000010010000000${i}.xml"
            cp "$ksef/examples/FA3/FA_3_Przyklad_$n.xml" "$prog/FA_VAT/przekazane/$name"
            lista="$lista<fv>$name</fv>"
        done
        KOVREL_KSEF_DIR="$ksef" "$prog/holmo.exe" --seed --nip "$nip" --count 40 >/dev/null
    fi
    { cat "$root/demo/Kovrel.ini"; echo "<kseffv>$lista</kseffv>"; } > "$prog/Kovrel.ini"
fi

args=(pQr5310 0 "$nip" 0 0)
if [ -z "${DISPLAY:-}" ]; then
    secs="${KOVREL_DEMO_SECONDS:-30}"
    echo "run-demo: no display; running Kovrel under Xvfb for ${secs} s (set DISPLAY to see the window)"
    shot="$prog/ekran.png"
    xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
        '$prog/kovrel' ${args[*]} & pid=\$!
        sleep 5; command -v xwd >/dev/null && xwd -root -silent > '$prog/ekran.xwd' 2>/dev/null || true
        sleep $((secs > 5 ? secs - 5 : 0)); kill \$pid 2>/dev/null; wait \$pid 2>/dev/null; true"
    [ -f "$prog/ekran.xwd" ] && echo "run-demo: screenshot of the window in $prog/ekran.xwd"
    echo "run-demo: done"
else
    exec "$prog/kovrel" "${args[@]}"
fi
