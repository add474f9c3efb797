#!/usr/bin/env bash
# Installs a build into a folder of its own, at an unusual place (a path with a blank, not a prefix the
# build knows), builds the example application examples/print-orders against that installed tree alone
# (find_package(Vandrel)), runs it on a fresh demo database and checks the two PDF files it prints. Then
# builds the template guide's example (docs/examples), which links the engine alone and loads the
# component set with the guide's ppLoadPackagesFrom(ppPackageFolders()), runs it from its build folder and
# checks that the package came from the installed tree, found beside the engine's library. The tests run
# it; it removes what it made. First the installed headers themselves: each includes installed headers
# only, no two of their unscoped enumerations share a name, and all of them together compile
# warnings-as-errors in an application (tests/installed-headers).
#   scripts/example-against-install.sh BUILD_DIR [CXX_FLAGS]
# CXX_FLAGS: the flags the build was compiled with that an application must share (the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
flags="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

prefix="$work/an unusual place/vandrel"
cmake --install "$build" --prefix "$prefix" >/dev/null
bash scripts/check-library-paths.sh "$prefix/bin" "$prefix/lib"
bash scripts/check-installed-headers.sh "$prefix/include/vandrel"
find "$prefix/include/vandrel" -name '*.h' -print0 | xargs -0 python3 scripts/check-enum-names.py
cmake -S tests/installed-headers -B "$work/headers" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/headers"
cmake -S examples/print-orders -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/build" >/dev/null

"$prefix/bin/vandrel" demo-db "$work/demo.db" >/dev/null
mkdir "$work/out"
"$work/build/print-orders" "$work/demo.db" "$(pwd)/examples/print-orders/orders.rtm" "$work/out"

status=0
expect() { # FILE TEXT
    local text
    text="$(pdftotext -layout "$1" -)"
    if [[ "$text" != *"$2"* ]]; then
        echo "ERROR: $(basename "$1") does not show: $2" >&2
        status=1
    fi
}
expect "$work/out/from-code.pdf" "Orders, built in code"
expect "$work/out/from-code.pdf" "Order 005001 for "
expect "$work/out/from-template.pdf" "Orders, read from a template"
expect "$work/out/from-template.pdf" "Order 005001 for "
# Both print every order of the database, one line each.
count() { pdftotext -layout "$1" - | grep -o 'Order [0-9]\{6\} for ' | wc -l; }
orders="$(count "$work/out/from-template.pdf")"
coded="$(count "$work/out/from-code.pdf")"
if [ "$orders" != 200 ] || [ "$coded" != 200 ]; then
    echo "ERROR: the example printed $coded and $orders orders, not the database's 200" >&2
    status=1
fi

# The guide's example: the engine linked, the component set loaded where the engine's library lies. The
# loader's own account says which file it loaded.
cmake -S docs/examples -B "$work/guide" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/guide" >/dev/null
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$work/guide/print-large-orders" docs/examples/large-orders.rtm \
    "$work/demo.db" 400 "$work/out/large-orders.pdf"
expect "$work/out/large-orders.pdf" "Large orders by city"
loaded="$(cat "$work"/loader.* | sed -n 's/.*file=\(.*libVandrelRT\.so\) .*\[0\];  generating link map/\1/p' | sort -u)"
if [ "$loaded" != "$prefix/lib/vandrel/packages/libVandrelRT.so" ]; then
    echo "ERROR: the guide's example loaded the component set from '$loaded', not from beside the engine" >&2
    status=1
fi

# The C++ guide's programs, as docs/cpp.md quotes them.
"$work/guide/print-model-orders" docs/examples/model-orders.rtm "$work/out/model-orders.pdf"
expect "$work/out/model-orders.pdf" "Ann Archer"
"$work/guide/sales-by-city" "$work/demo.db" "$work/out"
expect "$work/out/sales-by-city.pdf" "Sales by city"
expect "$work/out/sales-by-city.pdf" "Total for the city"
pages="$(pdfinfo "$work/out/sales-by-city.pdf" | sed -n 's/^Pages: *//p')"
expect "$work/out/sales-by-city.pdf" "Page $pages of $pages"
if [ ! -s "$work/out/sales-by-city-$pages.png" ] || [ -e "$work/out/sales-by-city-$((pages + 1)).png" ]; then
    echo "ERROR: sales-by-city did not write one PNG file for each of its $pages pages" >&2
    status=1
fi
"$work/guide/loan-schedule" 10000 6 12 "$work/out/loan.pdf"
expect "$work/out/loan.pdf" "Interest paid"
expect "$work/out/loan.pdf" "327.97" # 12 monthly payments of 10,000 at 6 % a year
if "$work/guide/loan-schedule" 10000 6 0 "$work/out/bad-loan.pdf" 2>/dev/null || [ -e "$work/out/bad-loan.pdf" ]; then
    echo "ERROR: loan-schedule accepted a loan of no months" >&2
    status=1
fi
shown="$("$work/guide/report-windows" examples/print-orders/orders.rtm "$work/demo.db" preview --quit-when-shown 2>/dev/null)"
[ "$shown" = "preview: page 1 of 5" ] || { echo "ERROR: the preview showed '$shown'" >&2; status=1; }
shown="$("$work/guide/report-windows" examples/print-orders/orders.rtm "$work/demo.db" design --quit-when-shown 2>/dev/null)"
[[ "$shown" == "designer: orders.rtm"* ]] || { echo "ERROR: the designer showed '$shown'" >&2; status=1; }

[ "$status" = 0 ] && echo "The examples built against the installed tree printed their reports, with the package found beside the engine"
exit "$status"
