#!/usr/bin/env bash
# make-program-folder.sh BUILD_DIR TARGET: lays out a program folder as a deployment has it: Kovrel's executable,
# the host simulator as "holmo.exe", the PDF generator in "wiz_pdf/", the KSeF schemas in "schematy/", and the invoice
# folders the host creates.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; prog="$2"
mkdir -p "$prog/FA_VAT/przekazane" "$prog/FA_VAT/wyslane" "$prog/FA_VAT/upo" "$prog/wiz_pdf"
cp -f "$build/bin/kovrel" "$prog/kovrel"
# The official schemas the invoices are checked against, with the type libraries they import.
mkdir -p "$prog/schematy"
rm -rf "$prog/schematy/FA"
cp -r "$root/data/ksef/schemas/FA" "$prog/schematy/FA"
[ -x "$build/bin/hostsim" ] && cp -f "$build/bin/hostsim" "$prog/holmo.exe"
if [ -f "$root/wiz_pdf/generate-pdf-wrapper.mjs" ]; then
    # The generator's sources and its installed packages; a symlink keeps repeated set-ups cheap.
    for f in "$root"/wiz_pdf/*.mjs "$root"/wiz_pdf/package.json; do cp -f "$f" "$prog/wiz_pdf/"; done
    [ -d "$root/wiz_pdf/lib" ] && cp -rf "$root/wiz_pdf/lib" "$prog/wiz_pdf/"
    [ -e "$prog/wiz_pdf/node_modules" ] || ln -s "$root/wiz_pdf/node_modules" "$prog/wiz_pdf/node_modules"
fi
