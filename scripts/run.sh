#!/usr/bin/env bash
# Builds Vandrel (Release) into build/ and runs the demonstration.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vandrel_install_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDREL_BUILD_TESTS=OFF
cmake --build build --parallel 2

vandrel=build/bin/vandrel
show() { # TYPE FORMAT VALUE
    printf '%-12s %-34s %-22s → %s\n' "$1" "$2" "$3" "$("$vandrel" format --type "$1" "$2" "$3" 2>&1)"
}

echo "Display formats"
show dtDouble   '#,0.00;(#,0.00)'                 1234.5
show dtDouble   '#,0.00;(#,0.00)'                 -1234.5
show dtDouble   '0.00E+00'                        0.000123
show dtInteger  '000-00-0000'                     123456789
show dtDateTime 'dddd, mmmm d, yyyy h:nn am/pm'   '2026-12-12 14:05'
show dtDate     'yyyy-mm-dd'                      2026-02-28
show dtBoolean  'Yes;No'                          true
show dtString   '(000) 000-0000;0;_'              5551234567
echo
echo "Format options"
show dtString   "&OptPrefix 'Tel: ',&OptSpace"    '555 1234'
show dtString   '&Case U'                         'mixed Text'
show dtCurrency "&OptSuffix ' only',&CAmount"     1234.56
echo
echo "Cheque amounts"
show dtCurrency '&CAmount'                        1.00
show dtCurrency '&CAmount *,0,0,8'                1234.5
show dtCurrency '&CWords N,FU,'"''"','"''"        123.45
show dtCurrency '&CWords Y,FU,'"''"','"''"        123.45
show dtCurrency '&CWords'                         2001015
show dtCurrency '&CWords N,UC'                    -5
echo
echo "Printed reports"
mkdir -p out
# Qt wants a private runtime folder for its GUI platform and warns on every run without one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$(mktemp -d)"
fi
rm -f out/demo.db # the sample database is written anew each run; demo-db replaces no file
"$vandrel" demo-db out/demo.db
"$vandrel" print Demo/listing.rtm --db out/demo.db --out out/demo.pdf
"$vandrel" print Demo/letter.rtm --db out/demo.db --out out/letter.pdf
"$vandrel" print Demo/richletter.rtm --db out/demo.db --out out/richletter.pdf
"$vandrel" print Demo/calendar.rtm --db out/demo.db --out out/calendar.pdf
"$vandrel" print Demo/system.rtm --db out/demo.db --out out/system.pdf
"$vandrel" print Demo/invoice.rtm --db out/demo.db --out out/invoice.pdf
"$vandrel" print Demo/customers.rtm --db out/demo.db --out out/customers.pdf
"$vandrel" print Demo/orderstatus.rtm --db out/demo.db --out out/orderstatus.pdf
"$vandrel" print docs/examples/large-orders.rtm --db out/demo.db --param MinAmount=400 --out out/large-orders.pdf
echo "The orders listing is in $(pwd)/out/demo.pdf"
echo "The form letters (merge fields, display formats, amounts in words) are in $(pwd)/out/letter.pdf"
echo "The rich text letters (bold and coloured merge fields inside formatted text) are in $(pwd)/out/richletter.pdf"
echo "The calendar for November and December 2000 is in $(pwd)/out/calendar.pdf"
echo "Every field of the system pipeline, with its value, is in $(pwd)/out/system.pdf"
echo "The invoices, one per customer with its own page numbers, totals and the amount in words, are in $(pwd)/out/invoice.pdf"
echo "The customers with their orders listed by a child report are in $(pwd)/out/customers.pdf"
echo "The orders by status, codes printed as names by coded fields, are in $(pwd)/out/orderstatus.pdf"
echo "The template guide's example (docs/templates.md) is in $(pwd)/out/large-orders.pdf"

# Every template stored in the samples' database, printed from its row of qxaReports.
mkdir -p out/samples
samples_db=build/bin/qxaSamples.db
while IFS='|' read -r type name file; do
    "$vandrel" print "$name" --template-table "$samples_db:qxaReports:ReportName:Report" \
        --template-filter "Type=$type" --out "out/samples/$file.pdf"
done <<'TEMPLATES'
Standard|System Pipeline Info|system-pipeline-info
Standard|Order Invoices|order-invoices
Standard|Order Letters|order-letters
Standard|Client List|client-list
Standard|Vendor Invoices|vendor-invoices
Calendars|Calendar 8 1/2 x 14|calendar-legal
Calendars|Order Calendar|order-calendar
TEMPLATES
echo "The samples program's stored templates, printed from its database, are in $(pwd)/out/samples/"
echo "The samples program itself: build/bin/qxaSamples"
