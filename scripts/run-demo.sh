#!/usr/bin/env bash
# Set-up, build, fill the demo program folder, and start Kovrel there as the host would.
#   scripts/run-demo.sh            keeps the demo's state from an earlier run
#   scripts/run-demo.sh --reset    starts afresh
# Without a display Kovrel runs under Xvfb for KOVREL_DEMO_SECONDS (default 20) and a PNG of the screen is saved.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
reset=0
for a in "$@"; do
    case "$a" in
        --reset) reset=1 ;;
        *) echo "run-demo: unknown option $a (only --reset)" >&2; exit 2 ;;
    esac
done
"$root/scripts/setup.sh"
build="${KOVREL_BUILD_DIR:-$root/build}"
prog="${KOVREL_DEMO_DIR:-$root/demo/program}"
ksef="$root/data/ksef"
# The demo company: the host's configuration names it; its NIP key is the NIP and the internal identifier.
nip=5261040828
idwew=00001
nazwa="Biuro Rachunkowe Przykład Sp. z o.o."

[ "$reset" = 1 ] && rm -rf "$prog"
"$root/scripts/make-program-folder.sh" "$build" "$prog"

if [ ! -f "$prog/Kovrel.ini" ]; then
    # Sales invoices handed over by the host, made from the official examples with the company as seller, and a
    # simulated KSeF store of purchase invoices bought by the company from several sellers over the last 30 days.
    lista=""
    while read -r plik; do
        lista="$lista<fv>$plik</fv>"
    done < <("$prog/holmo.exe" --hand-over --nip "$nip" --name "$nazwa" --count 6 --module 18 --ledger 1 \
                 --ksef-dir "$ksef")
    "$prog/holmo.exe" --seed --nip "$nip" --buyer-name "$nazwa" --vary-sellers --count 50 \
        --ksef-dir "$ksef" >/dev/null
    {
        sed -e "s|<ksefNazwa>.*</ksefNazwa>|<ksefNazwa>$nazwa</ksefNazwa>|" \
            -e "s|<ksefIDwew>.*</ksefIDwew>|<ksefIDwew>$idwew</ksefIDwew>|" "$root/demo/Kovrel.ini"
        echo "<kseffv>$lista</kseffv>"
    } | iconv -f UTF-8 -t WINDOWS-1250 > "$prog/Kovrel.ini" # the host writes it in the ANSI code page
fi

# The company's authentication certificate for the test environment, so that every KSeF action works at once: a
# self-signed certificate and its encrypted private key are made here (never kept in the project) and saved through
# Kovrel's own certificate store, which also has the host read the certificate's serial number and dates. The key's
# password lives only in a file of the demo folder that only its owner can read.
klucze="$prog/certyfikat"
if [ ! -f "$klucze/demo.key" ]; then
    mkdir -p "$klucze"
    chmod 700 "$klucze"
    (umask 077 && openssl rand -hex 16 > "$klucze/haslo.txt")
    openssl req -utf8 -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -sha256 -days 730 \
        -subj "/CN=$nazwa/serialNumber=NIP-$nip" -passout "file:$klucze/haslo.txt" \
        -keyout "$klucze/demo.key" -out "$klucze/demo.crt" 2>/dev/null
fi
"$build/bin/certimport" --program "$prog" --nip "$nip-$idwew" --env 0 --module 18 --user 1 --purpose 0 \
    --name "Certyfikat demonstracyjny" --cert "$klucze/demo.crt" --key "$klucze/demo.key" \
    --password-file "$klucze/haslo.txt" --skip-if-present
# And its certificate of type Offline (key usage non-repudiation alone, an RSA key), the record for verification of
# the issuer, whose key signs the second QR code of "Wydruk offline".
if [ ! -f "$klucze/offline.key" ]; then
    (umask 077 && openssl rand -hex 16 > "$klucze/haslo-offline.txt")
    openssl req -utf8 -x509 -newkey rsa:2048 -sha256 -days 730 \
        -subj "/CN=$nazwa/serialNumber=NIP-$nip" -addext "keyUsage=critical,nonRepudiation" \
        -passout "file:$klucze/haslo-offline.txt" -keyout "$klucze/offline.key" -out "$klucze/offline.crt" 2>/dev/null
fi
"$build/bin/certimport" --program "$prog" --nip "$nip-$idwew" --env 0 --module 18 --user 1 --purpose 1 \
    --name "Certyfikat Offline demonstracyjny" --cert "$klucze/offline.crt" --key "$klucze/offline.key" \
    --password-file "$klucze/haslo-offline.txt" --skip-if-present

# As the host starts Kovrel: launch code, environment (0 test), NIP, authentication (0 certificate), view (0 all).
args=(pQr5310 0 "$nip" 0 0)
if [ -z "${DISPLAY:-}" ]; then
    secs="${KOVREL_DEMO_SECONDS:-20}"
    shot="$prog/ekran.png"
    echo "run-demo: no display; running Kovrel under Xvfb for ${secs} s (set DISPLAY to see the window)"
    rm -f "$shot"
    xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
        # Started in this shell (not in a subshell of "cd && ..."), so that the kill below reaches Kovrel itself
        # and it ends before the X server does.
        cd "$1" || exit 1
        ./kovrel "${@:5}" & pid=$!
        sleep 6
        "$2" "$3" || true
        sleep $(( $4 > 6 ? $4 - 6 : 0 ))
        kill $pid 2>/dev/null; wait $pid 2>/dev/null; true' \
        _ "$prog" "$build/bin/screenshot" "$shot" "$secs" "${args[@]}"
    [ -f "$shot" ] && echo "run-demo: screenshot of the window in $shot"
    echo "run-demo: the demo program folder is $prog (sent invoices in FA_VAT/wyslane, UPO in FA_VAT/upo," \
        "taken-over purchase invoices in FA_VAT/odebrane)"
else
    cd "$prog"
    exec ./kovrel "${args[@]}"
fi
