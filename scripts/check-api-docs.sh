#!/usr/bin/env bash
# Runs Doxygen as the docs target does, into a folder of its own, and fails on any warning: every public
# class, struct, namespace and member of the installed headers has its comment, and no comment Doxygen
# reads is malformed. The only members let off are those docs/api-undocumented.txt lists, and a line of
# that list that no longer names an undocumented member fails too, so the list only ever shrinks.
#   scripts/check-api-docs.sh DOXYFILE WORK_DIR ALLOWED      (DOXYFILE as cmake/Docs.cmake writes it)
set -euo pipefail
doxyfile="$1"
work_dir="$2"
allowed="$3"
source_root="$(cd "$(dirname "$0")/.." && pwd)"
rm -rf "$work_dir"
mkdir -p "$work_dir"
log="$work_dir/warnings.log"
{
    cat "$doxyfile"
    echo "OUTPUT_DIRECTORY = $work_dir"
    echo "WARN_LOGFILE = $log"
} | doxygen - >/dev/null

if [ ! -f "$work_dir/html/index.html" ]; then
    echo "ERROR: Doxygen wrote no reference" >&2
    exit 1
fi
# A member a class inherits is reported once for every class that inherits it, and a property at its
# class's line: each member of each header is named once, as "Header: Class::member (kind)".
undocumented() {
    grep 'warning: Member .* is not documented\.$' "$log" |
        sed -E -e "s|^$source_root/||" \
            -e 's/^([^:]*):[0-9]+: warning: Member (.*) of (class|struct|namespace|file) (.*) is not documented\.$/\1: \4::\2/' |
        sort -u
}
listed() {
    grep -v '^#' "$allowed" | grep . | sort -u
}
status=0
others=$(grep -v 'warning: Member .* is not documented\.$' "$log" | grep -c . || true)
if [ "$others" -gt 0 ]; then
    echo "ERROR: $others warnings beyond undocumented members:" >&2
    grep -v 'warning: Member .* is not documented\.$' "$log" >&2
    status=1
fi
new=$(comm -23 <(undocumented) <(listed))
if [ -n "$new" ]; then
    echo "ERROR: members of the installed headers without a comment:" >&2
    echo "$new" >&2
    status=1
fi
stale=$(comm -13 <(undocumented) <(listed))
if [ -n "$stale" ]; then
    echo "ERROR: ${allowed#"$source_root"/} lists members that have a comment now (take them off):" >&2
    echo "$stale" >&2
    status=1
fi
[ "$status" = 0 ] && echo "The reference documents every class and member but the $(listed | grep -c . || true)" \
    "listed"
exit "$status"
