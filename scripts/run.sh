#!/usr/bin/env bash
# Builds the Release programs and runs the main job: the headless analysis
# chain on FILE.mcd (or on the bundled example). With --workbench it starts
# the workbench instead (on the display, or under xvfb-run when there is none).
set -euo pipefail
caller_dir="$PWD"
cd "$(dirname "$0")/.."
source scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=OFF
cmake --build build/release

if [ "${1:-}" = "--workbench" ]; then
  shift
  workbench=build/release/apps/veltrixpad/veltrixpad
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$workbench" "$@"
  fi
  echo "No display: running the workbench under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$workbench" "$@"
fi

# The headless chain: read the source file, convert it for the engine in a
# fresh working folder (Linkgen, Popugen) and write its basic statistics
# (Tallyer). A relative FILE is taken from the folder run.sh was called in.
source_file="${1:-examples/backcross.mcd}"
if [ $# -ge 1 ] && [ "${source_file#/}" = "$source_file" ]; then
  source_file="$caller_dir/$source_file"
fi
exec build/release/apps/veltrix-chain/veltrix-chain "$source_file"
