#!/usr/bin/env bash
# Checks that PDFs of the listing show the same thing: the same pages, the same `pdftotext -raw` text,
# and every word at the same place within a tolerance (0.01 pt unless given), the place being the word's
# left edge and its baseline. The baseline is read from pdftotext's box less the font's descent, since
# Helvetica (the hand-written floor) and Liberation Sans (embedded by the others) reach down differently.
#   bench/floor-check.sh [--tolerance PT] REFERENCE.pdf OTHER.pdf...
set -euo pipefail
tolerance=0.01
if [ "${1:-}" = "--tolerance" ]; then tolerance="$2"; shift 2; fi
[ $# -ge 2 ] || { echo "usage: $0 [--tolerance PT] REFERENCE.pdf OTHER.pdf..." >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "page left baseline word" for every word of the PDF.
words() {
    local ascent=0.9053 descent=0.2119 # Liberation Sans, in ems
    if pdffonts "$1" 2>/dev/null | grep -q '^Helvetica '; then ascent=0.718 descent=0.207; fi
    pdftotext -bbox "$1" - 2>/dev/null | awk -v a="$ascent" -v d="$descent" '
        /<page / { ++page }
        /<word / {
            match($0, /xMin="[^"]*"/); x = substr($0, RSTART + 6, RLENGTH - 7)
            match($0, /yMin="[^"]*"/); top = substr($0, RSTART + 6, RLENGTH - 7)
            match($0, /yMax="[^"]*"/); bottom = substr($0, RSTART + 6, RLENGTH - 7)
            word = $0; sub(/.*">/, "", word); sub(/<\/word>.*/, "", word)
            # The box is ascent + descent tall: the font size falls out of it.
            printf "%d %.4f %.4f %s\n", page, x, bottom - d * (bottom - top) / (a + d), word
        }'
}

reference="$1"
shift
pdftotext -raw "$reference" "$work/reference.txt" 2>/dev/null
words "$reference" >"$work/reference.words"
status=0
for other in "$@"; do
    pdftotext -raw "$other" "$work/other.txt" 2>/dev/null
    words "$other" >"$work/other.words"
    pages_a="$(pdfinfo "$reference" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
    pages_b="$(pdfinfo "$other" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
    verdict="same"
    if [ "$pages_a" != "$pages_b" ]; then verdict="pages differ ($pages_a, $pages_b)"
    elif ! cmp -s "$work/reference.txt" "$work/other.txt"; then verdict="text differs"
    elif [ "$(wc -l <"$work/reference.words")" != "$(wc -l <"$work/other.words")" ]; then verdict="word count differs"
    else
        verdict="$(paste -d ' ' "$work/reference.words" "$work/other.words" | awk -v t="$tolerance" '
            { n = NF / 2; dx = $2 - $(n + 2); dy = $3 - $(n + 3); if (dx < 0) dx = -dx; if (dy < 0) dy = -dy
              if (dx > worst) worst = dx; if (dy > worst) worst = dy
              if ($1 != $(n + 1) || $4 != $(n + 4)) wrong++ }
            END { if (wrong) print wrong " words differ"
                  else if (worst > t) printf "a word is %.4f pt away\n", worst
                  else printf "same (words within %.4f pt)\n", worst }')"
    fi
    printf '%s against %s: %s, %s pages\n' "$other" "$reference" "$verdict" "$pages_b"
    case "$verdict" in same*) ;; *) status=1 ;; esac
done
exit $status
