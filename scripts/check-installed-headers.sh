#!/usr/bin/env bash
# Fails when an installed header includes one of ours that was not installed: an application would meet
# a missing file the moment it included the public one. Our headers are included by path from the source
# root in quotes (#include "Host/report/Report.h"), so every quoted include of an installed header must
# name a file of the installed tree, from its root or beside the header; headers a build generates
# (ui_*.h) count as missing too.
#   scripts/check-installed-headers.sh INCLUDE_DIR     (PREFIX/include/vandrel of an installed tree)
set -euo pipefail
include_dir="$1"
status=0
count=0
while IFS= read -r -d '' header; do
    count=$((count + 1))
    while IFS= read -r included; do
        if [ ! -f "$include_dir/$included" ] && [ ! -f "$(dirname "$header")/$included" ]; then
            echo "ERROR: ${header#"$include_dir"/} includes $included, which is not installed" >&2
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$header")
done < <(find "$include_dir" -name '*.h' -print0)
if [ "$count" = 0 ]; then
    echo "ERROR: no header is installed in $include_dir" >&2
    exit 1
fi
[ "$status" = 0 ] && echo "The $count installed headers include installed headers only"
exit "$status"
