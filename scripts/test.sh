#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vandrel_install_packages

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANDREL_SANITIZE=ON -DVANDREL_BUILD_BENCH=OFF
cmake --build build/asan --parallel 2
cd build/asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel 2
