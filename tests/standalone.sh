#!/usr/bin/env bash
# The project needs nothing beside its own folder: the official KSeF files are its own unchanged copy, and no file
# names a path that climbs out of the checkout.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/data/ksef"
sha256sum --quiet --strict -c SHA256SUMS.txt
listed=$(sed 's/^[0-9a-f]*  //' SHA256SUMS.txt | sort)
present=$(find schemas examples docs -type f | sort)
if [ "$listed" != "$present" ]; then
    echo "data/ksef: files not pinned in SHA256SUMS.txt:" >&2
    comm -13 <(echo "$listed") <(echo "$present") >&2
    exit 1
fi
cd "$root"
# A relative path from the project root into a sibling folder, or an absolute path into the machine's work area.
pattern='(\.\./){1,}(\.\./)*(sha''red|work)/|/wo''rk/sha''red'
if grep -rIlE --exclude-dir=.git --exclude-dir=node_modules --exclude-dir='build*' --exclude-dir=demo \
        "$pattern" . >&2; then
    echo "these files refer to a folder outside the project" >&2
    exit 1
fi
echo "standalone: ok"
