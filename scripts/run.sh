#!/usr/bin/env bash
# Builds the Release programs and runs the main job: the headless analysis
# chain on FILE.mcd (or on the bundled example).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=OFF
cmake --build build/release

echo "The analysis chain arrives with the engine modules; nothing to run yet."
