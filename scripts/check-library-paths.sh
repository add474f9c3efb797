#!/usr/bin/env bash
# Fails when a program or library under FOLDER has an empty or relative entry in its library search path
# (RPATH or RUNPATH): the loader reads those from the current folder, where anyone may have put a library.
# Entries that are absolute or start with $ORIGIN are fine.
#   scripts/check-library-paths.sh FOLDER...
set -euo pipefail
status=0
checked=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    checked=$((checked + 1))
    paths="$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]$/\2/p')"
    [ -n "$paths" ] || continue
    IFS=':' read -r -a entries <<< "$paths:"
    # read drops one trailing empty field; the ':' added above keeps a real trailing empty entry
    for entry in "${entries[@]}"; do
        if [ -z "$entry" ] || { [[ "$entry" != /* ]] && [[ "$entry" != '$ORIGIN'* ]]; }; then
            echo "ERROR: $file searches '${entry}' for libraries (in '$paths')" >&2
            status=1
        fi
    done
done < <(find "$@" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
if [ "$checked" -eq 0 ]; then
    echo "ERROR: no program or library found under $*" >&2
    exit 1
fi
exit $status
