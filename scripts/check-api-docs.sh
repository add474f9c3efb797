#!/usr/bin/env bash
# Runs Doxygen as the docs target does, into a folder of its own, and fails on any warning but an
# undocumented member: every public class, struct and namespace of the installed headers has its brief,
# and no comment Doxygen reads is malformed. What members still lack a comment is counted by header.
#   scripts/check-api-docs.sh DOXYFILE WORK_DIR      (DOXYFILE as cmake/Docs.cmake writes it)
set -euo pipefail
doxyfile="$1"
work_dir="$2"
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
# class's line: count each member of each header once.
undocumented() {
    grep 'warning: Member .* is not documented\.$' "$log" | sed -E 's/^([^:]*):[0-9]+: warning: Member (.*) of (class|struct|namespace|file) .*/\1: \2/' | sort -u
}
members=$(undocumented | grep -c . || true)
others=$(grep -v 'warning: Member .* is not documented\.$' "$log" | grep -c . || true)
if [ "$members" -gt 0 ]; then
    echo "Members without a comment, by header:"
    undocumented | cut -d: -f1 | sort | uniq -c | sort -rn
fi
if [ "$others" -gt 0 ]; then
    echo "ERROR: $others warnings beyond undocumented members:" >&2
    grep -v 'warning: Member .* is not documented\.$' "$log" >&2
    exit 1
fi
echo "The reference documents every class; $members undocumented member warnings remain"
