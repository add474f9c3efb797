#!/usr/bin/env bash
# Times `vandrel print` against the floor (bench_pdf_floor print: the same listing drawn by a bare
# QPdfWriter program) on generated databases, the two run alternately, several rounds, and prints per
# size the median wall times, the ratio to the floor, records a second and peak memory.
#   bench/floor-compare.sh [ROUNDS] [SIZE...]      defaults: 3 rounds; 1000 10000 100000 1000000
# Uses the Release build of scripts/run.sh (build/bin); the databases are kept in out/floor/ between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
bin=build/bin
work=out/floor
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
[ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR="$(mktemp -d)"

# Prints "SECONDS KILOBYTES" for one run of the command.
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1
    cat "$work/time.txt"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%9s %9s %9s %7s %12s %10s %10s %6s\n' records floor_s vandrel_s ratio records/s floor_MB vandrel_MB pages
for size in "${sizes[@]}"; do
    db="$work/listing-$size.db"
    module="$work/listing-$size.rtm"
    [ -f "$db" ] && [ -f "$module" ] || "$bin/bench_pdf_floor" make "$size" "$db" "$module"
    floor_times=() vandrel_times=() floor_kb=0 vandrel_kb=0
    for ((round = 0; round < rounds; ++round)); do
        read -r seconds kb < <(measure "$bin/bench_pdf_floor" print "$db" "$work/floor.pdf")
        floor_times+=("$seconds"); [ "$kb" -gt "$floor_kb" ] && floor_kb=$kb
        read -r seconds kb < <(measure "$bin/vandrel" print "$module" --db "$db" --out "$work/vandrel.pdf")
        vandrel_times+=("$seconds"); [ "$kb" -gt "$vandrel_kb" ] && vandrel_kb=$kb
    done
    floor_s="$(printf '%s\n' "${floor_times[@]}" | median)"
    vandrel_s="$(printf '%s\n' "${vandrel_times[@]}" | median)"
    pages="$(pdfinfo "$work/vandrel.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
    awk -v n="$size" -v f="$floor_s" -v v="$vandrel_s" -v fk="$floor_kb" -v vk="$vandrel_kb" -v p="${pages:-?}" \
        'BEGIN { printf "%9d %9.2f %9.2f %7.2f %12.0f %10.1f %10.1f %6s\n", n, f, v, v / f, n / v, fk / 1024, vk / 1024, p }'
done
