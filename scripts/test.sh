#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRIX_SANITIZE=ON \
      -DVELTRIX_BUILD_TESTS=ON -DVELTRIX_BUILD_BENCH=OFF
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)"
