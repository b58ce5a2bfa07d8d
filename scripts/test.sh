#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRIX_SANITIZE=ON \
      -DVELTRIX_BUILD_TESTS=ON -DVELTRIX_BUILD_BENCH=OFF
cmake --build build/test
(cd build/test && ctest --output-on-failure -j "$(nproc)")

# The platform layer's tests once more under ThreadSanitizer: worker threads
# and the UI thread's queue meet there (about a minute on two cores).
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRIX_SANITIZE_THREAD=ON \
      -DVELTRIX_BUILD_GUI=OFF -DVELTRIX_BUILD_TESTS=ON -DVELTRIX_BUILD_BENCH=OFF
cmake --build build/tsan --target veltrix_platform_tests veltrix_platform_ui_tests
(cd build/tsan && ctest --output-on-failure -R '^veltrix_platform_(ui_)?tests$')
