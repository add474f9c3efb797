#!/usr/bin/env bash
# Writes docs/template-reference.md from the code: `vandrel describe --all --markdown` with the component
# packages found beside the program. With --check it writes nothing and fails when the checked-in file
# differs from what the code generates (the tests run it so, so the reference never drifts).
#   scripts/template-reference.sh [--check] [PROGRAM]      PROGRAM: build/bin/vandrel by default
set -euo pipefail
cd "$(dirname "$0")/.."
check=no
if [ "${1:-}" = "--check" ]; then
    check=yes
    shift
fi
vandrel="${1:-build/bin/vandrel}"
reference=docs/template-reference.md
# Always the offscreen platform: a display of another resolution must not change the defaults written.
export QT_QPA_PLATFORM=offscreen
generated="$(mktemp)"
trap 'rm -f "$generated"' EXIT
"$vandrel" describe --all --markdown >"$generated"
if [ "$check" = yes ]; then
    if ! diff -u "$reference" "$generated"; then
        echo "ERROR: $reference differs from what the code generates; run scripts/template-reference.sh" >&2
        exit 1
    fi
    echo "$reference is up to date"
else
    chmod 644 "$generated"
    mv "$generated" "$reference"
    trap - EXIT
    echo "Wrote $reference"
fi
