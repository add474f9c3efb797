#!/usr/bin/env bash
# Fuzzes the template reader with libFuzzer: scripts/fuzz.sh [SECONDS] (default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
VANDREL_PACKAGES+=(clang)
vandrel_install_packages

seconds="${1:-300}"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANDREL_SANITIZE=ON -DVANDREL_BUILD_FUZZ=ON -DVANDREL_BUILD_TESTS=OFF -DVANDREL_BUILD_BENCH=OFF
cmake --build build/fuzz --target template_fuzz
mkdir -p build/fuzz/corpus
cp -n tests/fuzz/corpus/* build/fuzz/corpus/ 2>/dev/null || true
QT_QPA_PLATFORM=offscreen build/fuzz/bin/template_fuzz -max_total_time="$seconds" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/ build/fuzz/corpus
