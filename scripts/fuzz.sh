#!/usr/bin/env bash
# Fuzzes with libFuzzer: scripts/fuzz.sh [SECONDS] [template|filter|rtf|richtext|fontprobe|connection]
# (default 300 s, the template reader; "filter" fuzzes the data-set filter language, "rtf" the RTF reader,
# "richtext" rich text loaded, paginated and drawn, "fontprobe" the font-probe cache's answer files,
# "connection" the connection file reader). Findings land in build/fuzz/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
VANDREL_PACKAGES+=(clang)
vandrel_install_packages

seconds="${1:-300}"
target="${2:-template}"
case "$target" in
template | filter | rtf | richtext | fontprobe | connection) ;;
*)
    echo "ERROR: unknown fuzz target '$target' (template, filter, rtf, richtext, fontprobe or connection)" >&2
    exit 2
    ;;
esac

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANDREL_SANITIZE=ON -DVANDREL_BUILD_FUZZ=ON -DVANDREL_BUILD_TESTS=OFF -DVANDREL_BUILD_BENCH=OFF
cmake --build build/fuzz --target "${target}_fuzz"
corpus="build/fuzz/corpus/$target"
mkdir -p "$corpus" "build/fuzz/$target"
cp -n "tests/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
# The rich text target starts from the RTF reader's corpus as well as its own findings.
[ "$target" = richtext ] && cp -n tests/fuzz/corpus/rtf/* "$corpus"/ 2>/dev/null || true
# A target may bring a dictionary of its syntax, which lets the fuzzer reach past the first keyword.
dict=()
[ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
[ "$target" = richtext ] && dict=(-dict=tests/fuzz/rtf.dict)
LSAN_OPTIONS="suppressions=$(pwd)/tests/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen "build/fuzz/bin/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="build/fuzz/$target/" "${dict[@]}" "$corpus"
