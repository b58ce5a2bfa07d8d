#!/usr/bin/env bash
# Builds the Release benchmarks and runs them; arguments go to every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=ON
cmake --build build/bench
for program in build/bench/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== ${program##*/}"
  "$program" "$@"
done
