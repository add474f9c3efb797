#!/usr/bin/env bash
# Times `vandrel print` of the listing against its two floors on generated databases: the best bare-Qt
# program (bench_pdf_floor qt) and a PDF writer by hand without Qt (bench_pdf_floor direct, the limit).
# The programs run alternately, several rounds; per size it prints median wall times, Vandrel's ratio
# to each floor, peak memory, file sizes and pages. Each size is printed twice: rows read as stored, and
# a sorted view (IndexFieldNames City;Customer;Id over rows stored in Id order). The PDFs of the last
# round are checked to show the same pages, text and places (bench/floor-check.sh).
#   bench/floor-compare.sh [ROUNDS] [SIZE...]      defaults: 3 rounds; 1000 10000 100000 1000000
#   VANDREL_ARGS="--pdf-writer qt" bench/floor-compare.sh ...   times Vandrel with other options
# Uses the Release build of scripts/run.sh (build/bin); the databases are kept in out/floor/ between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
bin="${VANDREL_BIN:-build/bin}"
read -r -a vandrel_args <<<"${VANDREL_ARGS:-}"
work=out/floor
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
[ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR="$(mktemp -d)"
sorted_order="City;Customer;Id"

# Prints "SECONDS KILOBYTES" for one run of the command.
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1
    cat "$work/time.txt"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
megabytes() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f", b / 1048576 }'; }

printf '%8s %6s | %8s %8s %9s | %6s %6s | %7s %7s %7s | %7s %7s | %5s\n' records view direct_s qt_s vandrel_s \
    vs_qt vs_dir dir_MB qt_MB van_MB qt_file van_file pages
status=0
for size in "${sizes[@]}"; do
    db="$work/listing-$size.db"
    for view in stored sorted; do
        order="" module="$work/listing-$size.rtm"
        if [ "$view" = sorted ]; then order="$sorted_order" module="$work/listing-$size-sorted.rtm"; fi
        [ -f "$db" ] && [ -f "$module" ] || "$bin/bench_pdf_floor" make "$size" "$db" "$module" $order
        direct=() qt=() vandrel=() direct_kb=0 qt_kb=0 vandrel_kb=0
        for ((round = 0; round < rounds; ++round)); do
            read -r seconds kb < <(measure "$bin/bench_pdf_floor" direct "$db" "$work/direct.pdf" $order)
            direct+=("$seconds"); [ "$kb" -gt "$direct_kb" ] && direct_kb=$kb
            read -r seconds kb < <(measure "$bin/bench_pdf_floor" qt "$db" "$work/qt.pdf" $order)
            qt+=("$seconds"); [ "$kb" -gt "$qt_kb" ] && qt_kb=$kb
            read -r seconds kb < <(measure "$bin/vandrel" print "$module" --db "$db" --out "$work/vandrel.pdf" \
                "${vandrel_args[@]}")
            vandrel+=("$seconds"); [ "$kb" -gt "$vandrel_kb" ] && vandrel_kb=$kb
        done
        direct_s="$(printf '%s\n' "${direct[@]}" | median)"
        qt_s="$(printf '%s\n' "${qt[@]}" | median)"
        vandrel_s="$(printf '%s\n' "${vandrel[@]}" | median)"
        pages="$(pdfinfo "$work/vandrel.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
        awk -v n="$size" -v view="$view" -v d="$direct_s" -v q="$qt_s" -v v="$vandrel_s" -v dk="$direct_kb" \
            -v qk="$qt_kb" -v vk="$vandrel_kb" -v qf="$(megabytes "$work/qt.pdf")" \
            -v vf="$(megabytes "$work/vandrel.pdf")" -v p="${pages:-?}" \
            'BEGIN { printf "%8d %6s | %8.2f %8.2f %9.2f | %6.2f %6.2f | %7.1f %7.1f %7.1f | %7s %7s | %5s\n",
                     n, view, d, q, v, v / q, v / d, dk / 1024, qk / 1024, vk / 1024, qf, vf, p }'
        bench/floor-check.sh "$work/vandrel.pdf" "$work/qt.pdf" "$work/direct.pdf" >"$work/check.txt" \
            || { sed 's/^/    /' "$work/check.txt"; status=1; }
    done
done
exit $status
